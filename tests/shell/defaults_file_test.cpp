#include "shell/defaults_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/records.h"
#include "console/scripted_console.h"

namespace astrotab {

namespace {

std::optional<InitialValues> Read(const std::string& text) {
  std::istringstream in(text);
  return ReadDefaults(in);
}

// Columns 1-19 hold a label; the real fields are columns 20-32, the integer
// fields 24-26.
const std::string kValid =
    "Start date         2447892.5    \n"
    "Latitude           51.47700\n"
    "Longitude          -0.001\n"
    "Interval           0.25         \n"
    "Number of lines         12 trailing text is ignored\n"
    "Time zone               -5\n"
    "anything after the sixth line is ignored\n";

// The text with the first `what` replaced by `with`.
std::string Replaced(const std::string& text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  return text.substr(0, at) + with + text.substr(at + what.size());
}

TEST(DefaultsFile, ReadsTheSixFields) {
  const auto values = Read(kValid);
  ASSERT_TRUE(values);
  EXPECT_DOUBLE_EQ(values->startDate, 2447892.5);
  EXPECT_DOUBLE_EQ(values->latitude, 51.477);
  EXPECT_DOUBLE_EQ(values->longitude, -0.001);
  EXPECT_DOUBLE_EQ(values->interval, 0.25);
  EXPECT_EQ(values->lineCount, 12);
  EXPECT_EQ(values->timeZone, -5);
}

TEST(DefaultsFile, DosLineEndsAndAMissingLastNewline) {
  std::string dos;
  for (const char c : kValid) {
    if (c == '\n') dos += '\r';
    dos += c;
  }
  EXPECT_TRUE(Read(dos));
  std::string noFinalNewline = kValid.substr(0, kValid.find("anything") - 1);
  EXPECT_TRUE(Read(noFinalNewline));
}

TEST(DefaultsFile, ImpliedDecimalsWithoutAPoint) {
  const auto values = Read(Replaced(kValid, "51.47700", "      40"));  // "40" ending in column 32 of line 2
  ASSERT_TRUE(values);
  EXPECT_DOUBLE_EQ(values->latitude, 0.0004);
}

TEST(DefaultsFile, BlankFieldsReadAsZero) {
  const auto values = Read("\n\n\n\n\n\n");
  ASSERT_TRUE(values);
  EXPECT_EQ(values->startDate, 0.0);
  EXPECT_EQ(values->lineCount, 0);
}

// Text after the fields may fill a line of 4096 bytes; a longer line (a file
// without line ends) is not read to its end but taken as a read error.
TEST(DefaultsFile, LinesAreBounded) {
  const std::string firstLine = "Start date         2447892.5    ";
  const std::string rest = kValid.substr(kValid.find('\n'));
  EXPECT_TRUE(Read(firstLine + std::string(4096 - firstLine.size(), ' ') + rest));
  EXPECT_TRUE(Read(firstLine + std::string(4096 - firstLine.size(), ' ') + "\r" + rest));
  EXPECT_FALSE(Read(firstLine + std::string(4097 - firstLine.size(), ' ') + rest));
}

TEST(DefaultsFile, ReadErrors) {
  const std::string cases[] = {
      kValid.substr(0, kValid.find("Time zone")),           // only five lines
      "",                                                   // empty file
      Replaced(kValid, "0.25", "x.25"),                     // a letter in a field
      Replaced(kValid, "2447892.5", std::string(1, '\0') + "447892.5"),
      std::string(100000, '\xff'),                         // one overlong line of binary
      Replaced(kValid, "  12", " 1.2"),                     // a point in an integer field
  };
  for (const std::string& text : cases) EXPECT_FALSE(Read(text)) << text.substr(0, 60);
}

// What had reached the screen each time it was flushed.
class FlushRecorder : public std::stringbuf {
 public:
  std::vector<std::string> flushed;

 protected:
  int sync() override {
    flushed.push_back(str());
    return 0;
  }
};

// The screen written so far goes out before the defaults file is looked at,
// so that a file that holds the program up cannot hold up the title too.
// Under the name lies a FIFO that nobody writes to: it is refused at once.
TEST(DefaultsFile, TheScreenIsFlushedBeforeTheFileIsTouched) {
  namespace fs = std::filesystem;
  const fs::path previous = fs::current_path();
  std::string pattern = (fs::temp_directory_path() / "astro_defaults_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::current_path(pattern);
  ASSERT_EQ(mkfifo("EP.DFT", 0600), 0);
  FlushRecorder screen;
  std::ostream out(&screen);
  std::istringstream in;
  ScriptedConsole console(in, out, false);
  InstallConsole(&console);
  WriteScreenRecord(" TITLE");
  InitialValues values;
  LoadDefaults(values);
  InstallConsole(nullptr);
  fs::current_path(previous);
  fs::remove_all(pattern);
  ASSERT_FALSE(screen.flushed.empty());
  EXPECT_EQ(screen.flushed.front(), "\nTITLE");
  EXPECT_NE(screen.str().find("Error reading file EP.DFT!!!"), std::string::npos) << screen.str();
}

// January 1.0 of the edition's year, as the start date reads it back.
TEST(DefaultsFile, BuiltInStartDateIsJanuaryFirstOfTheEditionsYear) {
  struct Case {
    int16_t year;
    double startDate;
  };
  const Case cases[] = {
      {1990, 900101.0},   // the built-in edition, as it always was
      {1961, 610101.0},
      {2027, 270101.0},
      {2049, 490101.0},
      {2000, 2451544.5},  // 000101.0 would read as 101 days: J2000.0 - 0.5 day
      {2001, 10101.0},
      {2050, 2469807.5},  // beyond the packed form: 2451544.5 + 50 * 365 + 13 leap days
      {2059, 2473094.5},  // 2469807.5 + 9 * 365 + 2 leap days (2052, 2056)
  };
  for (const Case& c : cases) {
    double value = BuiltInStartDate(c.year);
    EXPECT_EQ(value, c.startDate) << c.year;
  }
}

}  // namespace

}  // namespace astrotab
