// The catalog builder: a CSV table of objects (see catalog_builder.h for its
// columns) in, a catalog file of 68-byte records out, with the header count
// and identification. Every row is checked first; a bad row is reported
// with its line and nothing is written.
//   Usage: make_catalog [--id IDENTIFICATION] [--output FILE] [--shared-names-expected] INPUT.CSV
// The output defaults to "$USER.CAT" in the current directory, the file
// that Change Catalog opens for catalog numbers 5 and up; the identification
// to "User catalog from " and the input's file name. Only a regular input
// file is read, and no more of it than a catalog can need; the catalog is
// written to a new temporary file beside the output and renamed over it.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "catalog_builder.h"
#include "format/record.h"
#include "format/regular_file.h"

namespace astrotab {

namespace {

constexpr const char* kUsage =
    "usage: make_catalog [--id IDENTIFICATION] [--output FILE] [--shared-names-expected] INPUT.CSV\n";
constexpr const char* kDefaultOutput = "$USER.CAT";
constexpr const char* kDefaultIdentification = "User catalog from ";
// Far more than 32767 rows of a catalog need; a larger input is refused
// rather than read until memory runs out.
constexpr size_t kLargestInput = size_t{64} << 20;
constexpr const char* kLargestInputText = "64 MiB";
// Shared names told one by one; the rest are counted.
constexpr size_t kMostSharedNamesTold = 20;

struct Arguments {
  std::string input;
  std::string output = kDefaultOutput;
  std::string identification;
  bool identificationGiven = false;
  // Names known to stand on several rows (the radio sources'): counted in
  // one line instead of listed.
  bool sharedNamesExpected = false;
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
    } else if (argument == "--shared-names-expected") {
      arguments.sharedNamesExpected = true;
    } else if (!argument.empty() && argument.front() != '-' && arguments.input.empty()) {
      arguments.input = argument;
    } else {
      return false;
    }
  }
  return !arguments.input.empty() && !arguments.output.empty();
}

// A character of a file name that the identification can hold: what is not
// UTF-8, a control character and what code page 437 lacks become "?".
char32_t IdentificationCharacter(char32_t c) {
  constexpr char32_t kReplacement = U'\uFFFD';
  if (c < 0x20 || c == 0x7F || c == kReplacement) return U'?';
  if (c >= 0x80 && Utf8ToCp437(EncodeUtf8(std::u32string(1, c))) == "?") return U'?';
  return c;
}

// "User catalog from " and the input's file name, cut to the 60 characters
// of the header.
std::string DefaultIdentification(const std::string& input) {
  std::u32string text = DecodeUtf8(kDefaultIdentification + std::filesystem::path(input).filename().string());
  for (char32_t& c : text) c = IdentificationCharacter(c);
  if (text.size() > static_cast<size_t>(kCatalogIdentificationLength)) text.resize(kCatalogIdentificationLength);
  return EncodeUtf8(text);
}

// Why a name that OpenRegularFile refused is no file to read; stat does not
// open it, so a FIFO holds nothing up.
std::string WhyNotRead(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return "it is a directory, not a file";
  if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a file";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a file";
  if (S_ISSOCK(info.st_mode)) return "it is a socket, not a file";
  return std::strerror(EACCES);
}

// The whole input, read from a regular file and bounded; the problem in
// words otherwise.
bool ReadInput(const std::string& path, std::string& text, std::string& problem) {
  std::FILE* file = OpenRegularFile(path, FileAccess::kRead);
  if (file == nullptr) {
    problem = WhyNotRead(path);
    return false;
  }
  text.clear();
  char buffer[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (text.size() + n > kLargestInput) {
      std::fclose(file);
      problem = std::string("it is larger than ") + kLargestInputText + ", more than any catalog needs";
      return false;
    }
    text.append(buffer, n);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) problem = std::strerror(error);
  return !failed;
}

void TellSharedNames(const std::string& input, const std::vector<CsvProblem>& shared, bool expected) {
  if (shared.empty()) return;
  if (expected) {
    std::printf("make_catalog: %zu names stand on more than one row; typed, each selects the lowest catalog number\n",
                shared.size());
    return;
  }
  for (size_t k = 0; k < shared.size() && k < kMostSharedNamesTold; ++k)
    std::fprintf(stderr, "%s:%d: warning: %s\n", input.c_str(), shared[k].line, shared[k].message.c_str());
  if (shared.size() > kMostSharedNamesTold)
    std::fprintf(stderr, "%s: warning: %zu more names stand on more than one row\n", input.c_str(),
                 shared.size() - kMostSharedNamesTold);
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
  std::string problem;
  if (!ReadInput(arguments.input, text, problem)) {
    std::fprintf(stderr, "make_catalog: cannot read %s: %s\n", arguments.input.c_str(), problem.c_str());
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
  TellSharedNames(arguments.input, table.sharedNames, arguments.sharedNamesExpected);
  // A failed write never leaves a broken catalog where a sound one stood.
  if (const int error = ReplaceFile(arguments.output, CatalogFileBytes(identification, table.stars)); error != 0) {
    std::fprintf(stderr, "make_catalog: cannot write %s: %s\n", arguments.output.c_str(), std::strerror(error));
    return 1;
  }
  std::printf("make_catalog: %s: %zu objects\n", arguments.output.c_str(), table.stars.size());
  return 0;
}
