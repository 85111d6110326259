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

// A real value without a decimal point is read as the format says, and the
// user is told which line and what was taken.
TEST(DefaultsFile, ValuesWithoutADecimalPointAreNamed) {
  std::istringstream in(Replaced(Replaced(kValid, "Latitude           51.47700", "Latitude            40"),
                                 "Start date         2447892.5", "Start date         2447892"));
  const auto read = ReadDefaultsFile(in);
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->values.latitude, 0.0004);
  EXPECT_DOUBLE_EQ(read->values.startDate, 24.47892);
  ASSERT_EQ(read->notes.size(), 2u);
  EXPECT_EQ(ImpliedDecimalsMessage(read->notes[1]),
            " EP.DFT line 2: '40' read as 0.00040 (no decimal point: five implied decimals)");
  EXPECT_EQ(ImpliedDecimalsMessage(read->notes[0]),
            " EP.DFT line 1: '2447892' read as 24.47892 (no decimal point: five implied decimals)");

  // A point, a blank field or a zero: nothing to tell.
  std::istringstream plain(Replaced(Replaced(kValid, "Latitude           51.47700", "Latitude           0"),
                                    "Longitude          -0.001", "Longitude"));
  const auto quiet = ReadDefaultsFile(plain);
  ASSERT_TRUE(quiet);
  EXPECT_TRUE(quiet->notes.empty());
  // An exponent without a point: the value is told with its digits.
  std::istringstream exponent(Replaced(kValid, "Longitude          -0.001", "Longitude          -4E1"));
  const auto read3 = ReadDefaultsFile(exponent);
  ASSERT_TRUE(read3);
  ASSERT_EQ(read3->notes.size(), 1u);
  EXPECT_EQ(ImpliedDecimalsMessage(read3->notes[0]),
            " EP.DFT line 3: '-4E1' read as -0.0004 (no decimal point: five implied decimals)");
}

// The file the F1 dialog writes: labels, then each value right-aligned in
// its columns (reals 20-32 with a decimal point, integers 24-26).
TEST(DefaultsFile, WrittenInTheColumnsTheReaderExpects) {
  const DefaultsFileText file = FormatDefaultsFile(kBuiltInDefaults);
  ASSERT_TRUE(file.text);
  EXPECT_TRUE(file.notes.empty());
  //                     1        10        20        30
  //                     |........|.........|.........|..
  const std::string expected =
      "Start date              900101.0\n"
      "Latitude                    40.0\n"
      "Longitude                  -90.0\n"
      "Interval                     1.0\n"
      "Number of lines          5\n"
      "Time zone               -6\n";
  EXPECT_EQ(file.text->substr(0, expected.size()), expected);
  // Anything after the sixth line is not read.
  std::istringstream in(*file.text);
  const auto read = ReadDefaultsFile(in);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->notes.empty());
}

TEST(DefaultsFile, WhatIsWrittenReadsBackTheSame) {
  const InitialValues cases[] = {
      {2447892.5, 51.477, -0.001, 0.25, 12, -5, {}},
      {900315.12, -33.9, 151.2, 0.1, 366, 10, {}},
      {1e300, -1e-300, 5e-324, -0.0, 999, -99, {}},
      {123456.789012, 89.999999, -179.99999, 1.000001, 0, 0, {}},
      {-2447892.5, 1e15, -123456789.0, 1.5e-7, -99, 12, {}},
  };
  for (const InitialValues& values : cases) {
    const DefaultsFileText file = FormatDefaultsFile(values);
    ASSERT_TRUE(file.text) << values.startDate;
    EXPECT_TRUE(file.notes.empty()) << file.notes.front();
    std::istringstream in(*file.text);
    const auto read = ReadDefaultsFile(in);
    ASSERT_TRUE(read) << *file.text;
    EXPECT_TRUE(read->notes.empty());
    EXPECT_EQ(read->values.startDate, values.startDate);
    EXPECT_EQ(read->values.latitude, values.latitude);
    EXPECT_EQ(read->values.longitude, values.longitude);
    EXPECT_EQ(read->values.interval, values.interval);
    EXPECT_EQ(read->values.lineCount, values.lineCount);
    EXPECT_EQ(read->values.timeZone, values.timeZone);
  }
}

// 13 columns cannot hold every double: a longer value is rounded to fit and
// the user told; a whole number wider than 3 columns is not written at all.
TEST(DefaultsFile, ValuesThatDoNotFitTheirColumns) {
  InitialValues values = kBuiltInDefaults;
  values.startDate = 2447892.123456789;
  DefaultsFileText file = FormatDefaultsFile(values);
  ASSERT_TRUE(file.text);
  ASSERT_EQ(file.notes.size(), 1u);
  EXPECT_EQ(file.notes[0], " EP.DFT line 1: 2447892.123456789 written as 2447892.12346 (the field has 13 columns)");
  std::istringstream in(*file.text);
  EXPECT_EQ(ReadDefaults(in)->startDate, 2447892.12346);

  values = kBuiltInDefaults;
  values.lineCount = 1000;
  values.timeZone = -100;
  file = FormatDefaultsFile(values);
  EXPECT_FALSE(file.text);
  ASSERT_EQ(file.notes.size(), 2u);
  EXPECT_EQ(file.notes[0], " EP.DFT line 5: 1000 does not fit the 3 columns of its field.");
  EXPECT_EQ(file.notes[1], " EP.DFT line 6: -100 does not fit the 3 columns of its field.");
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
