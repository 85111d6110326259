// astrotab almanac: the options, the text, the CSV and a whole year's PDF
// read back by poppler (pdfinfo, pdftoppm).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/almanac_command.h"
#include "almanac/almanac_layout.h"

namespace astrotab {
namespace {

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadStream(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

CommandRun Almanac(const std::vector<std::string>& arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandRun run;
  run.status = RunAlmanacCommand(arguments, out, err);
  run.out = ReadStream(out);
  run.err = ReadStream(err);
  return run;
}

std::string TemporaryPath(const std::string& name) {
  return ::testing::TempDir() + "almanac_" + std::to_string(::getpid()) + "_" + name;
}

std::string ShellOutput(const std::string& command) {
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(AlmanacCommand, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--days", "4"},       {"--days", "0"},        {"--days", "x"},          {"--days", "3663"},
      {"--year", "1960"},    {"--year", "2060"},     {"--format", "html"},     {"--paper", "a3"},
      {"--from", "someday"}, {"--from", "5"},        {"--from"},               {"--bogus"},
      {"--year", "1990", "--days", "3"},             {"--output", ""},         {"--days=-3"},
  };
  for (const auto& arguments : cases) {
    const CommandRun run = Almanac(arguments);
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_NE(run.err.find("astrotab almanac: "), std::string::npos) << arguments[0];
    EXPECT_TRUE(run.out.empty()) << arguments[0];
  }
  const CommandRun help = Almanac({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: astrotab almanac", 0), 0u);
}

TEST(AlmanacCommand, DatesOutsideTheEditions) {
  for (const std::string from : {"2070-01-01", "1e300", "1900-06-01"}) {
    const CommandRun run = Almanac({"--from", from});
    EXPECT_EQ(run.status, 1) << from;
    EXPECT_NE(run.err.find("the page of"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(AlmanacCommand, TextPagesOneAfterAnother) {
  const CommandRun run = Almanac({"--from", "1990-01-01T23:30-02:00", "--days", "6"});
  ASSERT_EQ(run.status, 0) << run.err;
  // 23:30 at two hours behind UT is January 2, 01:30 UT: the pages begin then.
  EXPECT_EQ(run.out.rfind("1990 January 2, 3, 4  (Tuesday", 0), 0u) << run.out.substr(0, 80);
  EXPECT_NE(run.out.find("\f\n1990 January 5, 6, 7"), std::string::npos);
  int pages = 1;
  for (const std::string& line : Lines(run.out)) {
    if (line == "\f") {
      ++pages;
      continue;
    }
    EXPECT_LE(DisplayWidth(line), kLeftPageWidth) << line;
  }
  EXPECT_EQ(pages, 4);
}

TEST(AlmanacCommand, HourlyCsv) {
  const std::string path = TemporaryPath("hours.csv");
  const CommandRun run = Almanac({"--from", "1990-03-19", "--format=csv", "--output", path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<std::string> lines = Lines(text.str());
  ASSERT_EQ(lines.size(), 1u + 7u * 72u);
  EXPECT_EQ(lines[0], "date,hour_ut,object,gha_deg,dec_deg,v_arcmin,d_arcmin,hp_arcmin");
  EXPECT_EQ(lines[1].rfind("1990-03-19,0,Aries,", 0), 0u);
  EXPECT_EQ(lines.back().rfind("1990-03-21,23,Saturn,", 0), 0u);
  std::remove(path.c_str());
}

TEST(AlmanacCommand, UnwritableOutput) {
  const CommandRun run = Almanac({"--from", "1990-01-01", "--output", ::testing::TempDir()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

bool HavePoppler() { return std::system("command -v pdfinfo >/dev/null && command -v pdftoppm >/dev/null") == 0; }

// A year is 122 page pairs: a left and a right PDF page each, every one
// readable and rendered.
TEST(AlmanacCommand, YearOfPdfPages) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) not installed";
  const std::string path = TemporaryPath("1990.pdf");
  const CommandRun run = Almanac({"--year", "1990", "--format", "pdf", "--output", path});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string info = ShellOutput("pdfinfo '" + path + "' 2>&1");
  EXPECT_NE(info.find("Pages:           244"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  const std::string png = TemporaryPath("page");
  for (const int page : {1, 2, 243, 244}) {
    const std::string command = "pdftoppm -png -r 40 -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                " -singlefile '" + path + "' '" + png + "' 2>&1";
    EXPECT_EQ(ShellOutput(command), "") << page;
    std::ifstream image(png + ".png", std::ios::binary);
    char signature[8] = {};
    image.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << page;
    std::remove((png + ".png").c_str());
  }
  std::remove(path.c_str());

  const CommandRun letter = Almanac({"--from", "1990-07-01", "--format", "pdf", "--paper", "letter", "--output", path});
  ASSERT_EQ(letter.status, 0) << letter.err;
  const std::string letterInfo = ShellOutput("pdfinfo '" + path + "' 2>&1");
  EXPECT_NE(letterInfo.find("Pages:           2"), std::string::npos) << letterInfo;
  EXPECT_NE(letterInfo.find("612 x 792 pts (letter)"), std::string::npos) << letterInfo;
  std::remove(path.c_str());
}

}  // namespace
}  // namespace astrotab
