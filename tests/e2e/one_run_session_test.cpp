// One run through the years, started without options: the shipped editions
// serve every date from 1960 December 15 to 2060 January 19; dates typed as
// people write them ("2031-12-30", "2045-06-01 06:00", "now"), shown in the
// initial values as typed and kept in EP.DFT as Julian dates; the title
// names the year of the start date; Delta T of the date under the
// navigation title. The references: tools/edition_reference.py --one-run
// (ERFA on the raw DE405; Delta T from tools/data/delta_t.csv).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::AtColumn;
using e2e::Columns;
using e2e::CountOccurrences;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::LineAt;
using e2e::ParseSexagesimal;
using e2e::RunSession;
using e2e::SessionOptions;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF4(e2e::kF4), kF5(e2e::kF5), kF6(e2e::kF6),
    kF7(e2e::kF7), kF8(e2e::kF8), kF10(e2e::kF10);
using e2e::kPauseLine;

const std::string kInvalidInput = "Invalid character in input!  Try again.";
const std::string kSaveQuestion = "Save these values in EP.DFT? (Y/N) ";

// A printed angle or time may differ from the exact value by half its last
// digit, and the tables from the reference by this much more.
constexpr double kTableToleranceArcsec = 0.002;

const e2e::ReferenceTable& References() {
  static const auto rows = e2e::LoadReferenceTable(ASTRO_E2E_DATA_DIR "/one_run_reference.csv");
  return rows;
}

std::string BoxLine(const std::string& text) { return AtColumn(20, text); }

std::string TitleOfYear(const std::string& year) {
  return AtColumn(24, "║ Astrotabulator for the year " + year + " ║");
}

// The start date, the interval and the number of lines through F1, the
// save question answered no.
std::string SetValues(const std::string& start, const std::string& interval, const std::string& lines) {
  std::string keys = kF1 + kF1 + start + "\n";
  if (!interval.empty()) keys += kF4 + interval + "\n";
  if (!lines.empty()) keys += kF5 + lines + "\n";
  return keys + kF7 + "N";
}

// The lines of the title box's year after each command: the last one drawn.
std::string LastTitleYear(const std::vector<std::string>& lines) {
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const std::size_t at = it->find("Astrotabulator for the year ");
    if (at != std::string::npos) return it->substr(at + 28, 4);
  }
  return {};
}

// The Moon from 2031 December 30 every 12 hours, six lines, into 2032: the
// 2031 edition, then the 2032 one, each line as ERFA gives it on DE405 to the
// printed digit; no seam, no window message.
TEST(OneRunSession, TheMoonAcrossTheYearsEnd) {
  const auto session = RunSession(SetValues("2031-12-30", "0.5", "6") + kF3 + kF1 + "MOON\n\n" + kF10);
  ASSERT_EQ(session.exitStatus, 0) << session.errors;
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(28, "Apparent Places of MOON    "));
  ASSERT_GE(title, 0) << session.screen;
  const auto& reference = References().at("moon_2031");
  ASSERT_EQ(reference.size(), 6u);
  const char* dates[] = {"2463230.50000  2031 Dec 30  0 00 00", "2463231.00000  2031 Dec 30 12 00 00",
                         "2463231.50000  2031 Dec 31  0 00 00", "2463232.00000  2031 Dec 31 12 00 00",
                         "2463232.50000  2032 Jan  1  0 00 00", "2463233.00000  2032 Jan  1 12 00 00"};
  for (int k = 0; k < 6; ++k) {
    const std::string& line = LineAt(lines, title + 3 + k);
    const e2e::ReferenceRow& row = reference[static_cast<std::size_t>(k)];
    EXPECT_EQ(Columns(line, 2, 36), dates[k]);
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), row.a, (0.0005 + kTableToleranceArcsec / 15.0) / 3600.0)
        << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 66), 3), row.b, (0.005 + kTableToleranceArcsec) / 3600.0) << line;
    EXPECT_NEAR(std::stod(Columns(line, 67, 78)), row.c, 0.6e-7) << line;
  }
  EXPECT_EQ(LineAt(lines, title + 9), kPauseLine);
  EXPECT_EQ(session.screen.find("allowed date"), std::string::npos);
  EXPECT_EQ(LastTitleYear(lines), "2031");
}

// Delta T under the navigation title: that of the instant, extrapolated
// after the last measurement with its uncertainty.
TEST(OneRunSession, NavigationIn2045ShowsTheDeltaTOfItsDate) {
  const auto session = RunSession(SetValues("2045-06-01 06:00", "", "") + kF7 + "SUN\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(10, "Celestial Navigation Data for 2045 Jun  1 at  6 00 00 UT (GMT)"));
  ASSERT_GE(title, 0) << session.screen;
  const e2e::ReferenceRow* reference = nullptr;
  for (const auto& row : References().at("delta_t")) {
    if (row.jd == 2468132.75) reference = &row;
  }
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(reference->c, 2.0);  // extrapolated
  char expected[96];
  std::snprintf(expected, sizeof expected, "Delta T (TT - UT) %6.2f s, extrapolated ± %.1f s", reference->a,
                reference->b);
  EXPECT_EQ(LineAt(lines, title + 1), AtColumn(18, expected));
  EXPECT_EQ(LineAt(lines, title + 1), AtColumn(18, "Delta T (TT - UT)  71.37 s, extrapolated ± 5.6 s"));
  EXPECT_GE(FindLineContaining(lines, "ARIES", title), 0);
  EXPECT_EQ(session.screen.find("allowed date"), std::string::npos);
}

// At the far end of the editions the uncertainty has two digits before its
// point, and the heading shows them.
TEST(OneRunSession, DeltaTAtTheLastDateOfTheEditions) {
  const auto session = RunSession(SetValues("2473477.5", "", "") + kF7 + "SUN\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLineContaining(lines, "Celestial Navigation Data for 2060 Jan 19");
  ASSERT_GE(title, 0) << session.screen;
  const e2e::ReferenceRow& reference = References().at("delta_t").back();
  ASSERT_EQ(reference.jd, 2473477.5);
  char expected[96];
  std::snprintf(expected, sizeof expected, "Delta T (TT - UT) %6.2f s, extrapolated ± %.1f s", reference.a,
                reference.b);
  EXPECT_EQ(LineAt(lines, title + 1), AtColumn(18, expected));
  EXPECT_EQ(LineAt(lines, title + 1).find('*'), std::string::npos);
}

struct Shown {
  const char* typed;
  const char* cell;  // the right-hand cell of the F1 line, 16 characters
  const char* firstLine;  // the first line's Julian date and calendar date in F3
};

// The dialog shows the start date in the form it was typed: a number in its
// field, a date in full as written (at most the cell's 16 columns; a longer
// one to the minute when that is exact, the zone taken off, else as its
// Julian date). The table starts at that instant.
TEST(OneRunSession, TheDialogShowsTheStartDateAsTyped) {
  const Shown cases[] = {
      {"2027-03-15", "     2027-03-15 ", "2461479.50000  2027 Mar 15  0 00 00"},
      {"  2027-03-15  ", "     2027-03-15 ", "2461479.50000  2027 Mar 15  0 00 00"},
      {"2027-03-15 18:30", "2027-03-15 18:30", "2461480.27083  2027 Mar 15 18 30 00"},
      {"2027-03-15T18:30", "2027-03-15T18:30", "2461480.27083  2027 Mar 15 18 30 00"},
      {"2027-03-15T18:30:00", "2027-03-15 18:30", "2461480.27083  2027 Mar 15 18 30 00"},
      // 18 h 30 m 5 s = 66605 s = 0.770891204 day after 0h (2461479.5).
      {"2027-03-15T18:30:05", " 2461480.270891 ", "2461480.27089  2027 Mar 15 18 30 05"},
      {"2027-03-15 18:30+05:30", "2027-03-15 13:00", "2461480.04167  2027 Mar 15 13 00 00"},
      {"2027-03-15T01:00Z", "2027-03-15 01:00", "2461479.54167  2027 Mar 15  1 00 00"},
      {"900101.12", "  900101.120000 ", "2447893.00000  1990 Jan  1 12 00 00"},
      {"2447892.5", " 2447892.500000 ", "2447892.50000  1990 Jan  1  0 00 00"},
  };
  for (const Shown& c : cases) {
    const auto session = RunSession(kF1 + kF1 + c.typed + "\n" + kF7 + "N" + kF3 + kF1 + "SUN\n\n" + kF10);
    const auto lines = session.Lines();
    EXPECT_GE(FindLine(lines, BoxLine(std::string("║ F1 Date               │") + c.cell + "║")), 0)
        << c.typed << "\n" << session.screen;
    const int title = FindLine(lines, AtColumn(28, "Apparent Places of SUN     "));
    ASSERT_GE(title, 0) << c.typed;
    EXPECT_EQ(Columns(LineAt(lines, title + 3), 2, 36), c.firstLine) << c.typed;
    EXPECT_EQ(CountOccurrences(session.screen, kInvalidInput), 0) << c.typed;
  }
}

// "now" is the current UTC instant, read anew by every table; the dialog
// shows the word.
TEST(OneRunSession, NowIsTheCurrentInstant) {
  const auto clock = [] {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() / 86400.0 +
           2440587.5;
  };
  const double before = clock();
  const auto session = RunSession(kF1 + kF1 + "now\n" + kF7 + "N" + kF5 + "\n" + kF10);
  const double after = clock();
  const auto lines = session.Lines();
  EXPECT_GE(FindLine(lines, BoxLine("║ F1 Date               │            now ║")), 0) << session.screen;
  const int title = FindLineContaining(lines, "* * Sidereal Times for Longitude");
  ASSERT_GE(title, 0) << session.screen;
  const double shown = std::stod(Columns(LineAt(lines, title + 5), 2, 14));
  // The Julian date has five decimals (0.86 s).
  EXPECT_GE(shown, before - 1e-5);
  EXPECT_LE(shown, after + 1e-5);
}

// Answers that are no date: the message and the question again; the start
// date stays as it was.
TEST(OneRunSession, AnswersThatAreNoDateAreAskedAgain) {
  for (const char* typed : {"2027-02-29", "2027-13-01", "2027-03-32", "2027-03-15 24:00", "2027-03-15 18:60",
                            "2027-03-15 18", "2027-3-15", "15.03.2027", "now please", "tomorrow", "2027-03-15+25:00",
                            "0000-01-01", "nan", "inf"}) {
    // The answer, the blank line of the pause, an empty answer (the value
    // kept), then F7.
    const auto session = RunSession(kF1 + kF1 + typed + "\n\n\n" + kF7 + kF3 + kF1 + "SUN\n\n" + kF10);
    const auto lines = session.Lines();
    EXPECT_EQ(CountOccurrences(session.screen, kInvalidInput), 1) << typed << "\n" << session.screen;
    EXPECT_EQ(CountOccurrences(session.screen, "Enter starting date [JD or yymmdd.hhmmss]: "), 2) << typed;
    const int title = FindLine(lines, AtColumn(28, "Apparent Places of SUN     "));
    ASSERT_GE(title, 0) << typed;
    EXPECT_EQ(Columns(LineAt(lines, title + 3), 2, 36), "2447892.50000  1990 Jan  1  0 00 00") << typed;
    EXPECT_EQ(session.exitStatus, 0);
  }
}

// Dates in full far outside the editions: a sound end of the table, the year
// in the title, no asterisks in the navigation heading, and no file left.
TEST(OneRunSession, DatesInFullFarOutsideTheEditions) {
  struct Case {
    const char* typed;
    const char* message;
    const char* year;
  };
  const Case cases[] = {{"0001-01-01", "Julian Date before first allowed date.", "   1"},
                        {"1960-12-14 23:59", "Julian Date before first allowed date.", "1960"},
                        {"9999-12-31 23:59", "Julian Date after last allowed date.", "9999"},
                        // In a double this is 0h of the year 10000, which four
                        // digits cannot name: the run's year.
                        {"9999-12-31 23:59:59.999999999", "Julian Date after last allowed date.", "1990"}};
  for (const Case& c : cases) {
    const auto session = RunSession(SetValues(c.typed, "", "32767") + kF3 + kF1 + "MARS\n\n" + kF4 + "MOON\nI\n\n" +
                                    kF6 + "SUN\n\n" + kF7 + "ALL\n\n" + kF8 + "\n" + kF10);
    const auto lines = session.Lines();
    EXPECT_EQ(session.exitStatus, 0) << c.typed;
    EXPECT_EQ(CountOccurrences(session.screen, c.message), 5) << c.typed << "\n" << session.screen;
    EXPECT_EQ(LastTitleYear(lines), c.year) << c.typed;
    const int navigation = FindLineContaining(lines, "Celestial Navigation Data for ");
    ASSERT_GE(navigation, 0) << c.typed;
    EXPECT_EQ(LineAt(lines, navigation + 1).find('*'), std::string::npos) << c.typed;
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(session.directory)) {
      left.insert(entry.path().filename().string());
    }
    EXPECT_TRUE(left.empty()) << c.typed << ": " << *left.begin();
  }
}

// The title names the year of the start date in use: the built-in one of
// --year, EP.DFT's from the first screen on, and whatever F1 sets.
TEST(OneRunSession, TheTitleNamesTheYearOfTheStartDate) {
  auto session = RunSession(SetValues("2031-12-30", "", "") + SetValues("1975-06-01 12:00", "", "") +
                            SetValues("2447892.5", "", "") + SetValues("101", "", "") + kF10);
  auto lines = session.Lines();
  std::vector<std::string> years;
  for (const std::string& line : lines) {
    const std::size_t at = line.find("Astrotabulator for the year ");
    if (at != std::string::npos) years.push_back(line.substr(at + 28, 4));
  }
  // The start, then after each F1; a number of days names no year: the
  // run's own.
  EXPECT_EQ(years, (std::vector<std::string>{"1990", "2031", "1975", "1990", "1990"}));

  SessionOptions year;
  year.arguments = {"--year", "2045"};
  session = RunSession(kF1 + kF7 + SetValues("2044-12-31 23:59", "", "") + kF10, year);
  lines = session.Lines();
  EXPECT_EQ(LineAt(lines, 5), TitleOfYear("2045")) << session.screen;
  EXPECT_GE(FindLine(lines, BoxLine("║ F1 Date               │  450101.000000 ║")), 0);
  EXPECT_EQ(LastTitleYear(lines), "2044");
  // --year 2045 starts on January 1 of it and knows 1990 as well as ever.
  session = RunSession(kF3 + kF1 + "MARS\n\n" + SetValues("900101.0", "", "") + kF3 + kF1 + "MARS\n\n" + kF10, year);
  EXPECT_GE(FindLineContaining(session.Lines(), "2467981.50000  2045 Jan  1  0 00 00"), 0) << session.screen;
  EXPECT_GE(FindLineContaining(session.Lines(), "2447892.50000  1990 Jan  1  0 00 00   16 31 55.474"), 0);

  SessionOptions file;
  file.files = {{"EP.DFT", "Start date          2461406.5\nLatitude                 40.0\n"
                           "Longitude               -90.0\nInterval                  1.0\n"
                           "Number of lines         5\nTime zone              -6\n"}};
  session = RunSession(kF10, file);
  EXPECT_EQ(LineAt(session.Lines(), 5), TitleOfYear("2027")) << session.screen;
}

// EP.DFT holds numbers: a start date written in full is saved as its
// Julian date (after which the interval is plain days, as after the date
// in full), which the program says; the next start reads it.
TEST(OneRunSession, ADateInFullIsSavedAsItsJulianDate) {
  struct Case {
    const char* typed;
    const char* note;
    const char* field;  // columns 20 to 32
    const char* cell;
  };
  const Case cases[] = {
      {"2027-03-15", "EP.DFT line 1: 2027-03-15 written as the Julian date 2461479.5", "    2461479.5",
       " 2461479.500000 "},
      {"2027-03-15 18:30",
       "EP.DFT line 1: 2027-03-15 18:30 written as the Julian date 2461480.27083 (rounded to the 13 columns)",
       "2461480.27083", " 2461480.270830 "},
  };
  for (const Case& c : cases) {
    const auto first = RunSession(kF1 + kF1 + c.typed + "\n" + kF4 + "0.25\n" + kF7 + "Y" + kF10);
    const auto lines = first.Lines();
    EXPECT_GE(FindLine(lines, c.note), 0) << first.screen;
    EXPECT_GE(FindLine(lines, "The values have been saved in EP.DFT; the next start reads them."), 0);
    ASSERT_TRUE(first.HasFile("EP.DFT"));
    const std::string text = first.File("EP.DFT");
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.substr(19, 13), c.field) << text;

    SessionOptions options;
    options.files = {{"EP.DFT", text}};
    const auto second = RunSession(kF1 + kF7 + kF3 + kF1 + "SUN\n\n" + kF10, options);
    const auto again = second.Lines();
    EXPECT_GE(FindLine(again, BoxLine(std::string("║ F1 Date               │") + c.cell + "║")), 0) << second.screen;
    EXPECT_EQ(CountOccurrences(second.screen, kSaveQuestion), 0);
    // The interval of 0.25 is six hours after the Julian date as after the date in full.
    const int title = FindLine(again, AtColumn(28, "Apparent Places of SUN     "));
    ASSERT_GE(title, 0);
    const double start = std::stod(Columns(LineAt(again, title + 3), 2, 14));
    EXPECT_NEAR(std::stod(Columns(LineAt(again, title + 4), 2, 14)) - start, 0.25, 1e-9);
  }
  // Accepted again unchanged after the save, a date in full is the start the
  // file gives: no question.
  const auto session = RunSession(kF1 + kF1 + "2027-03-15\n" + kF7 + "Y" + kF1 + kF7 + kF10);
  EXPECT_EQ(CountOccurrences(session.screen, kSaveQuestion), 1) << session.screen;
}

}  // namespace

}  // namespace astrotab
