// Sessions of the Positions (F3) and Sidereal Time (F5) tables through the
// real program. The printed numbers are compared with tests/e2e/data/
// report_reference.csv (ERFA on the raw DE200, made by
// tools/report_reference.py): they must agree to the last printed digit, up
// to one unit of rounding there.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_fixture.h"
#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::Columns;
using e2e::ParseSexagesimal;
using e2e::AtColumn;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::LineAt;
using e2e::WithoutTrailingBlanks;
using e2e::RunSession;
using e2e::SessionOptions;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF4(e2e::kF4), kF5(e2e::kF5),
    kF7(e2e::kF7), kF10(e2e::kF10);
using e2e::kPauseLine;
const std::string kChoiceTop = AtColumn(19, "╔════╤═════════════════════════════════════╗");

const e2e::ReferenceTable& References() {
  static const auto rows = e2e::LoadReferenceTable(ASTRO_E2E_DATA_DIR "/report_reference.csv");
  return rows;
}

// The rows of the dates that lie beyond the built-in tables
// (tools/edition_reference.py --one-run, ERFA on DE405).
const e2e::ReferenceTable& OneRunReferences() {
  static const auto rows = e2e::LoadReferenceTable(ASTRO_E2E_DATA_DIR "/one_run_reference.csv");
  return rows;
}

// The data lines that follow the title line.
std::vector<std::string> DataLines(const std::vector<std::string>& lines, int title, int count) {
  std::vector<std::string> data;
  for (int i = title + 3; i < title + 3 + count && i < static_cast<int>(lines.size()); ++i) {
    data.push_back(LineAt(lines, i));
  }
  return data;
}

std::string SetValues(const std::string& startDate, const std::string& lines) {
  return kF1 + kF1 + startDate + "\n" + kF5 + lines + "\n" + kF7;
}

// Apparent places of MARS with the defaults, the output file open: the road
// of one request.
TEST(PositionsSession, ApparentPlacesOfMars) {
  const auto session = RunSession(kF2 + "out.txt\n\n" + kF3 + kF1 + "MARS\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(28, "Apparent Places of MARS    "));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1),
            AtColumn(13, "Date              Time        RA              Dec         Dist"));
  EXPECT_EQ(LineAt(lines, title + 2),
            AtColumn(3, "Julian Date   Year Mon Da  h  m  s    h  m  s        °  '  \"        AU"));
  const auto data = DataLines(lines, title, 5);
  ASSERT_EQ(data.size(), 5u) << session.screen;
  const auto& reference = References().at("mars_apparent");
  const char* dates[] = {"2447892.50000  1990 Jan  1  0 00 00", "2447893.50000  1990 Jan  2  0 00 00",
                         "2447894.50000  1990 Jan  3  0 00 00", "2447895.50000  1990 Jan  4  0 00 00",
                         "2447896.50000  1990 Jan  5  0 00 00"};
  for (size_t k = 0; k < 5; ++k) {
    const std::string& line = data[k];
    EXPECT_EQ(Columns(line, 2, 36), dates[k]);
    EXPECT_EQ(line.size(), 77u) << line;  // record columns 2 to 78
    EXPECT_EQ(Columns(line, 37, 37), " ");
    EXPECT_EQ(Columns(line, 52, 52), " ");
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), reference[k].a, 0.0011 / 3600.0) << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 66), 3), reference[k].b, 0.011 / 3600.0) << line;
    EXPECT_NEAR(std::stod(Columns(line, 67, 78)), reference[k].c, 1.1e-7) << line;
  }
  EXPECT_EQ(LineAt(lines, title + 8), kPauseLine);

  // The same title, headings and lines in the file, in code page 437,
  // without the blanks that pad the name.
  const std::string file = session.File("out.txt");
  std::string expected = "                          Apparent Places of MARS\n";
  expected += "           Date              Time        RA              Dec         Dist\n";
  expected += " Julian Date   Year Mon Da  h  m  s    h  m  s        \xF8  '  \"        AU\n";
  for (const std::string& line : data) expected += line + "\n";
  EXPECT_EQ(file, expected);
}

// With --utf8 the file holds the screen's own characters; two tables are
// set off from each other by one empty line.
TEST(PositionsSession, Utf8OutputFileWithTwoTables) {
  SessionOptions options;
  options.arguments = {"--utf8"};
  const auto session = RunSession(kF2 + "out.txt\n\n" + kF3 + kF1 + "MARS\n\n" + kF5 + "\n" + kF10, options);
  const auto lines = session.Lines();
  const int positions = FindLine(lines, AtColumn(28, "Apparent Places of MARS    "));
  const int sidereal = FindLineContaining(lines, "* * Sidereal Times for Longitude");
  ASSERT_GE(positions, 0) << session.screen;
  ASSERT_GT(sidereal, positions);
  std::string expected;
  for (int k = 0; k < 8; ++k) expected += WithoutTrailingBlanks(LineAt(lines, positions + k)) + "\n";
  expected += "\n";
  for (int k = 0; k < 10; ++k) expected += WithoutTrailingBlanks(LineAt(lines, sidereal + k)) + "\n";
  EXPECT_EQ(session.File("out.txt"), expected);
  EXPECT_NE(expected.find("\u00b0"), std::string::npos);  // the degree sign of the headings, in UTF-8
}

TEST(PositionsSession, RunningTheSessionTwiceAppendsTheSameTable) {
  const std::string keys = kF2 + "out.txt\n\n" + kF3 + kF1 + "MARS\n\n" + kF10;
  const auto first = RunSession(keys);
  const std::string once = first.File("out.txt");
  ASSERT_FALSE(once.empty());
  SessionOptions options;
  options.files = {{"out.txt", once}};
  const auto second = RunSession(keys, options);
  EXPECT_GE(FindLine(second.Lines(), "Output file out.txt re - opened."), 0);
  EXPECT_EQ(second.File("out.txt"), once + "\n" + once);
}

// A file that cannot grow (a full disk, as the program sees it: a device is
// no output file): one message, the file closed (F2 asks for a name again),
// the table on the screen all the same.
TEST(PositionsSession, OutputFileThatCannotGrow) {
  constexpr size_t kLimit = 1 << 20;
  SessionOptions options;
  options.files = {{"full.txt", std::string(kLimit, 'x')}};
  options.fileSizeLimit = kLimit;
  const auto session = RunSession(kF2 + "full.txt\n\n" + kF3 + kF1 + "MARS\n\n" + kF2 + "\n" + kF10, options);
  const auto lines = session.Lines();
  EXPECT_EQ(e2e::CountOccurrences(session.screen, "could not be"), 1) << session.screen;
  const int title = FindLine(lines, AtColumn(28, "Apparent Places of MARS    "));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1).find("Output file full.txt could not be written and is closed: "), 0u);
  EXPECT_EQ(DataLines(lines, title + 1, 5).size(), 5u);
  EXPECT_EQ(e2e::CountOccurrences(session.screen, "Enter name of output file:"), 2);
  EXPECT_EQ(session.screen.find("closed."), std::string::npos);
  EXPECT_EQ(session.File("full.txt"), std::string(kLimit, 'x'));
  EXPECT_EQ(session.exitStatus, 0);
}

TEST(PositionsSession, AstrometricPlacesOfAStarHaveNoDistance) {
  const auto session = RunSession(kF3 + kF2 + "sirius\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(26, "Astrometric Places of SIRIUS  "));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1), AtColumn(13, "Date              Time        RA              Dec"));
  EXPECT_EQ(LineAt(lines, title + 2),
            AtColumn(3, "Julian Date   Year Mon Da  h  m  s    h  m  s        °  '  \""));
  const auto data = DataLines(lines, title, 5);
  ASSERT_EQ(data.size(), 5u) << session.screen;
  const auto& reference = References().at("sirius_astrometric");
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(data[k].size(), 65u) << data[k];  // the record ends after the declination
    EXPECT_NEAR(ParseSexagesimal(Columns(data[k], 38, 51), 3), reference[k].a, 0.0011 / 3600.0) << data[k];
    EXPECT_NEAR(ParseSexagesimal(Columns(data[k], 53, 66), 3), reference[k].b, 0.011 / 3600.0) << data[k];
  }
}

// A right ascension of 0 h, and one a tenth of a nanohour short of 24 h that
// rounds up to it: both show as 0 h, in the catalog listing and in the table.
TEST(PositionsSession, RightAscensionOfZeroHours) {
  std::string catalog = fixture::HeaderRecord("2", "RIGHT ASCENSIONS OF 0 H");
  catalog += fixture::StarRecordBytes({"ZERO", "", "", 0.0, 0.0, 0, 0, 0, 0, 1});
  catalog += fixture::StarRecordBytes({"LAST", "", "", 23.9999999999, 10.0, 0, 0, 0, 0, 1});
  SessionOptions options;
  options.files = {{"zero.cat", catalog}};
  const auto session = RunSession(std::string(e2e::kF9) + "zero.cat\nY\n\n" + kF3 + kF2 + "ZERO\n\n" + kF3 + kF2 +
                                      "LAST\n\n" + kF10,
                                  options);
  const auto lines = session.Lines();
  for (const char* name : {"ZERO", "LAST"}) {
    const int listed = FindLineContaining(lines, std::string("   ") + name + "  ");
    ASSERT_GE(listed, 0) << session.screen;
    EXPECT_NE(LineAt(lines, listed).find("   0 00 00.0000"), std::string::npos) << LineAt(lines, listed);
    const int title = FindLine(lines, AtColumn(26, std::string("Astrometric Places of ") + name + "    "));
    ASSERT_GE(title, 0) << session.screen;
    for (const std::string& line : DataLines(lines, title, 5)) {
      EXPECT_EQ(Columns(line, 38, 51), "   0 00 00.000") << line;
    }
  }
  EXPECT_EQ(e2e::CountOccurrences(session.screen, "24 00 00"), 0);
}

void ExpectHeliocentricTable(const std::string& name, const std::string& referenceName) {
  const auto session = RunSession(kF3 + kF3 + name + "\n\n" + kF10);
  const auto lines = session.Lines();
  std::string padded = name;
  padded.resize(8, ' ');
  const int title = FindLine(lines, AtColumn(23, "Heliocentric Coordinates of " + padded));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1),
            AtColumn(13, "Date              Time        Long            Lat         Dist"));
  EXPECT_EQ(LineAt(lines, title + 2),
            AtColumn(3, "Julian Date    Year Mon Da  h  m  s     °  '  \"        °  '  \"       AU"));
  const auto data = DataLines(lines, title, 5);
  ASSERT_EQ(data.size(), 5u) << session.screen;
  const auto& reference = References().at(referenceName);
  for (size_t k = 0; k < 5; ++k) {
    const std::string& line = data[k];
    // Longitude from 0 to 360 without a sign; latitude with "+" or "-"
    // (a blank for zero) in its own column before the three-digit degrees.
    EXPECT_EQ(Columns(line, 38, 40), "   ") << line;
    EXPECT_EQ(Columns(line, 53, 54), "  ") << line;
    const std::string sign = Columns(line, 55, 55);
    EXPECT_TRUE(sign == "+" || sign == "-" || (sign == " " && Columns(line, 56, 66) == "  0 00 00.0")) << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), reference[k].a, 0.11 / 3600.0) << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 66), 3), reference[k].b, 0.11 / 3600.0) << line;
    EXPECT_NEAR(std::stod(Columns(line, 67, 78)), reference[k].c, 1.1e-7) << line;
  }
}

TEST(PositionsSession, HeliocentricCoordinatesOfTheMoonAndTheEarth) {
  ExpectHeliocentricTable("MOON", "moon_heliocentric");
  ExpectHeliocentricTable("EARTH", "earth_heliocentric");
}

TEST(PositionsSession, BarycentricCoordinatesOfJupiter) {
  const auto session = RunSession(kF3 + kF4 + "JUPITER\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(23, "Barycentric Coordinates of JUPITER "));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1),
            AtColumn(13, "Date              Time           X             Y             Z"));
  EXPECT_EQ(LineAt(lines, title + 2),
            AtColumn(3, "Julian Date   Year Mon Da  h  m  s         au            au            au"));
  const auto data = DataLines(lines, title, 5);
  ASSERT_EQ(data.size(), 5u) << session.screen;
  const auto& reference = References().at("jupiter_barycentric");
  for (size_t k = 0; k < 5; ++k) {
    const std::string& line = data[k];
    EXPECT_NEAR(std::stod(Columns(line, 37, 50)), reference[k].a, 1.1e-7) << line;
    EXPECT_NEAR(std::stod(Columns(line, 51, 64)), reference[k].b, 1.1e-7) << line;
    EXPECT_NEAR(std::stod(Columns(line, 65, 78)), reference[k].c, 1.1e-7) << line;
  }
}

TEST(PositionsSession, ImpossibleCombinationsGoBackToTheChoiceBox) {
  struct Case {
    std::string choice;
    std::string name;
    std::string message;
  };
  const Case cases[] = {{kF1, "EARTH", "Impossible coordinate request!  Try again."},
                        {kF2, "EARTH", "Impossible coordinate request!  Try again."},
                        {kF3, "SUN", "Impossible coordinate request!  Try again."},
                        {kF3, "SIRIUS", "Choice is for solar system objects only."},
                        {kF4, "18", "Choice is for solar system objects only."}};
  for (const Case& c : cases) {
    // After the message and the pause the choice box comes again; F5 leaves.
    const auto session = RunSession(kF3 + c.choice + c.name + "\n\n" + kF5 + kF10);
    const auto lines = session.Lines();
    const int message = FindLine(lines, c.message);
    ASSERT_GE(message, 0) << c.name << "\n" << session.screen;
    EXPECT_EQ(LineAt(lines, message + 1), kPauseLine);
    EXPECT_EQ(LineAt(lines, message + 2), kChoiceTop);
    EXPECT_LT(FindLineContaining(lines, "Places of"), 0);
    EXPECT_LT(FindLineContaining(lines, "Coordinates of"), 0);
  }
}

TEST(PositionsSession, NameNotFoundThenFound) {
  const auto session = RunSession(kF3 + kF1 + "XYZZY\n\nMARS\n\n" + kF10);
  const auto lines = session.Lines();
  const int missing = FindLine(lines, "Name not found.  Try again.");
  ASSERT_GE(missing, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, missing + 1), kPauseLine);
  const int again = FindLineContaining(lines, "Enter object name: MARS", missing);
  EXPECT_GT(again, missing);
  EXPECT_GE(FindLine(lines, AtColumn(28, "Apparent Places of MARS    "), again), 0);
}

TEST(PositionsSession, LeavingWithoutATable) {
  // F5 in the choice box, and a blank name, return to the menu without a pause.
  for (const std::string& keys : {kF3 + kF5 + kF10, kF3 + kF1 + "  \n" + kF10}) {
    const auto session = RunSession(keys);
    EXPECT_EQ(session.screen.find("Pause - "), std::string::npos) << session.screen;
    EXPECT_EQ(session.exitStatus, 0);
  }
}

TEST(PositionsSession, NoLinesGivesHeadingsAndThePause) {
  const auto session = RunSession(SetValues("900101.0", "0") + kF3 + kF1 + "MARS\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(28, "Apparent Places of MARS    "));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 3), kPauseLine);
}

// Past the built-in tables (DE200, to 1991 January 19.0 TDB) the DE405
// edition of 1991 goes on: 1991 January 19.0 TDT is 0.44 ms of TDB beyond
// them. Each line against ERFA on its own ephemeris.
TEST(PositionsSession, TableGoesOnPastTheBuiltInTables) {
  const auto session = RunSession(SetValues("2448274.5", "3") + kF3 + kF1 + "MARS\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(28, "Apparent Places of MARS    "));
  ASSERT_GE(title, 0) << session.screen;
  const std::string& first = LineAt(lines, title + 3);
  EXPECT_EQ(Columns(first, 2, 36), "2448274.50000  1991 Jan 18  0 00 00");
  EXPECT_NEAR(ParseSexagesimal(Columns(first, 38, 51), 3), References().at("mars_last_days")[0].a, 0.0011 / 3600.0);
  const auto& after = OneRunReferences().at("mars_after_1990");
  ASSERT_EQ(after.size(), 2u);
  const char* dates[] = {"2448275.50000  1991 Jan 19  0 00 00", "2448276.50000  1991 Jan 20  0 00 00"};
  for (size_t k = 0; k < 2; ++k) {
    const std::string& line = LineAt(lines, title + 4 + static_cast<int>(k));
    EXPECT_EQ(Columns(line, 2, 36), dates[k]);
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), after[k].a, 0.0011 / 3600.0) << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 66), 3), after[k].b, 0.011 / 3600.0) << line;
  }
  EXPECT_EQ(LineAt(lines, title + 6), kPauseLine);
  EXPECT_EQ(session.screen.find("allowed date"), std::string::npos);
}

// The last date of the shipped editions, 2060 January 19.0 TDB.
TEST(PositionsSession, TableEndsAtTheLastAllowedDate) {
  // Apparent places are asked for at TDT; 2060 January 19.0 TDT is 0.40 ms
  // of TDB beyond the tables, so the table stops after January 18.
  auto session = RunSession(SetValues("2473476.5", "3") + kF3 + kF1 + "MARS\n\n" + kF10);
  auto lines = session.Lines();
  int title = FindLine(lines, AtColumn(28, "Apparent Places of MARS    "));
  ASSERT_GE(title, 0) << session.screen;
  const std::string& last = LineAt(lines, title + 3);
  EXPECT_EQ(Columns(last, 2, 36), "2473476.50000  2060 Jan 18  0 00 00");
  EXPECT_NEAR(ParseSexagesimal(Columns(last, 38, 51), 3), OneRunReferences().at("mars_span_end")[0].a,
              0.0011 / 3600.0);
  EXPECT_EQ(LineAt(lines, title + 4), "Julian Date after last allowed date.");
  EXPECT_EQ(LineAt(lines, title + 5), "");
  EXPECT_EQ(LineAt(lines, title + 6), kPauseLine);

  // Heliocentric coordinates are asked for at TDB: the last allowed date
  // itself has its line.
  session = RunSession(SetValues("2473476.5", "3") + kF3 + kF3 + "EARTH\n\n" + kF10);
  lines = session.Lines();
  title = FindLine(lines, AtColumn(23, "Heliocentric Coordinates of EARTH   "));
  ASSERT_GE(title, 0) << session.screen;
  const auto& reference = OneRunReferences().at("earth_heliocentric_span_end");
  for (size_t k = 0; k < 2; ++k) {
    const std::string& line = LineAt(lines, title + 3 + k);
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), reference[k].a, 0.11 / 3600.0) << line;
  }
  EXPECT_EQ(Columns(LineAt(lines, title + 4), 2, 36), "2473477.50000  2060 Jan 19  0 00 00");
  EXPECT_EQ(LineAt(lines, title + 5), "Julian Date after last allowed date.");
  EXPECT_EQ(LineAt(lines, title + 7), kPauseLine);
}

TEST(PositionsSession, DatesFarOutsideTheWindowEndAtOnce) {
  // 1941 and 1950: before the first edition.
  for (const char* start : {"1e300", "2430000.5", "500101.0"}) {
    const auto session = RunSession(SetValues(start, "32767") + kF3 + kF1 + "SIRIUS\n\n" + kF10);
    const auto lines = session.Lines();
    EXPECT_EQ(session.exitStatus, 0);
    const int title = FindLine(lines, AtColumn(28, "Apparent Places of SIRIUS  "));
    ASSERT_GE(title, 0) << session.screen;
    EXPECT_EQ(LineAt(lines, title + 3).find("Julian Date "), 0u) << start;
    EXPECT_EQ(LineAt(lines, title + 5), kPauseLine);
  }
}

void ExpectSiderealTimes(const e2e::Session& session) {
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(18, "* * Sidereal Times for Longitude W  90 00.0 * *"));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1), "");
  EXPECT_EQ(LineAt(lines, title + 2), AtColumn(41, "Greenwich Sidereal Times  Local Apparent"));
  EXPECT_EQ(LineAt(lines, title + 3),
            AtColumn(13, "Date              Time       Apparent      Mean        Sidereal Time"));
  EXPECT_EQ(LineAt(lines, title + 4),
            AtColumn(3, "Julian Date   Year Mon Da  h  m  s   h  m  s       h  m  s        h  m  s"));
  const auto& reference = References().at("sidereal");
  for (size_t k = 0; k < 5; ++k) {
    const std::string& line = LineAt(lines, title + 5 + k);
    EXPECT_EQ(line.size(), 79u) << line;
    const double apparent = ParseSexagesimal(Columns(line, 38, 51), 3);
    EXPECT_NEAR(apparent, reference[k].a, 0.00011 / 3600.0) << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 65), 3), reference[k].b, 0.00011 / 3600.0) << line;
    // Six hours behind Greenwich at 90 degrees west, brought into the day.
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 67, 80), 3), std::fmod(reference[k].a - 6.0 + 24.0, 24.0), 0.00011 / 3600.0);
  }
  EXPECT_EQ(Columns(LineAt(lines, title + 5), 2, 36), "2447892.50000  1990 Jan  1  0 00 00");
  EXPECT_EQ(LineAt(lines, title + 10), kPauseLine);
}

TEST(SiderealTimeSession, DefaultsWithTheOutputFileOpen) {
  const auto session = RunSession(kF2 + "st.txt\n\n" + kF5 + "\n" + kF10);
  ExpectSiderealTimes(session);
  const auto lines = session.Lines();
  const int title = FindLineContaining(lines, "* * Sidereal Times for Longitude");
  std::string expected;
  for (int k = 0; k < 10; ++k) expected += LineAt(lines, title + k) + "\n";
  EXPECT_EQ(session.File("st.txt"), expected);
}

TEST(SiderealTimeSession, LongitudeBeyond180IsWrittenBack) {
  // 270 east is 90 west: the title says so, the local time is the same, and
  // the initial values hold -90 afterwards.
  const auto session = RunSession(kF1 + kF3 + "270\n" + kF7 + kF5 + "\n" + kF1 + kF7 + kF10);
  ExpectSiderealTimes(session);
  const auto lines = session.Lines();
  const int table = FindLineContaining(lines, "* * Sidereal Times for Longitude");
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F3 Longitude          │    -90.00      ║"), table), 0);
}

TEST(SiderealTimeSession, NoLinesAndDatesOutsideTheWindow) {
  auto session = RunSession(SetValues("900101.0", "0") + kF5 + "\n" + kF10);
  auto lines = session.Lines();
  const int title = FindLineContaining(lines, "* * Sidereal Times for Longitude");
  ASSERT_GE(title, 0);
  EXPECT_EQ(LineAt(lines, title + 5), kPauseLine);
  // Sidereal time has no window: a date of 1950 is tabulated like any other.
  session = RunSession(SetValues("500101.0", "2") + kF5 + "\n" + kF10);
  lines = session.Lines();
  EXPECT_GE(FindLineContaining(lines, "2433282.50000  1950 Jan  1  0 00 00"), 0) << session.screen;
}

}  // namespace

}  // namespace astrotab
