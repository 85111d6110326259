// The catalog builder: a CSV table of objects (see catalog_builder.h for its
// columns) in, a catalog file of 68-byte records out, with the header count
// and identification. Every row is checked first; a bad row is reported
// with its line and nothing is written.
//   Usage: make_catalog [--id IDENTIFICATION] [--output FILE] INPUT.CSV
// The output defaults to "$USER.CAT" in the current directory, the file
// that Change Catalog opens for catalog numbers 5 and up; the identification
// to "User catalog from " and the input's file name.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "catalog_builder.h"
#include "format/record.h"

namespace astrotab {

namespace {

constexpr const char* kUsage = "usage: make_catalog [--id IDENTIFICATION] [--output FILE] INPUT.CSV\n";
constexpr const char* kDefaultOutput = "$USER.CAT";
constexpr const char* kDefaultIdentification = "User catalog from ";

struct Arguments {
  std::string input;
  std::string output = kDefaultOutput;
  std::string identification;
  bool identificationGiven = false;
};

bool ReadArguments(int argc, char** argv, Arguments& arguments) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view argument = argv[k];
    if ((argument == "--id" || argument == "--output") && k + 1 < argc) {
      if (argument == "--id") {
        arguments.identification = argv[++k];
        arguments.identificationGiven = true;
      } else {
        arguments.output = argv[++k];
      }
    } else if (!argument.empty() && argument.front() != '-' && arguments.input.empty()) {
      arguments.input = argument;
    } else {
      return false;
    }
  }
  return !arguments.input.empty() && !arguments.output.empty();
}

// "User catalog from " and the input's file name, cut to the 60 characters
// of the header.
std::string DefaultIdentification(const std::string& input) {
  std::u32string text = DecodeUtf8(kDefaultIdentification + std::filesystem::path(input).filename().string());
  if (text.size() > static_cast<size_t>(kCatalogIdentificationLength)) text.resize(kCatalogIdentificationLength);
  return EncodeUtf8(text);
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return !in.bad();
}

// Written beside the output first and renamed over it, so that a failed
// write never leaves a broken catalog where a sound one stood.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) std::remove(partial.c_str());
  return !error;
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ReadArguments(argc, argv, arguments)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!arguments.identificationGiven) arguments.identification = DefaultIdentification(arguments.input);

  std::string identification;
  const std::string identificationProblem = CheckIdentification(arguments.identification, identification);
  if (!identificationProblem.empty()) {
    std::fprintf(stderr, "make_catalog: %s\n", identificationProblem.c_str());
    return 1;
  }

  std::string text;
  if (!ReadWholeFile(arguments.input, text)) {
    std::fprintf(stderr, "make_catalog: cannot read %s\n", arguments.input.c_str());
    return 1;
  }
  const CatalogTable table = ReadCatalogCsv(text);
  if (!table.problems.empty()) {
    for (const CsvProblem& problem : table.problems) {
      if (problem.line > 0)
        std::fprintf(stderr, "%s:%d: %s\n", arguments.input.c_str(), problem.line, problem.message.c_str());
      else
        std::fprintf(stderr, "%s: %s\n", arguments.input.c_str(), problem.message.c_str());
    }
    std::fprintf(stderr, "make_catalog: %s not written\n", arguments.output.c_str());
    return 1;
  }
  if (!WriteWholeFile(arguments.output, CatalogFileBytes(identification, table.stars))) {
    std::fprintf(stderr, "make_catalog: cannot write %s\n", arguments.output.c_str());
    return 1;
  }
  std::printf("make_catalog: %s: %zu objects\n", arguments.output.c_str(), table.stars.size());
  return 0;
}
