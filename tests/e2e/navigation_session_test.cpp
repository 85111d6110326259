// Sessions of the Navigation table (F7) through the real program. The printed
// numbers are compared with tests/navigation/data/navigation_reference.csv
// (ERFA on the raw DE200, made by tools/navigation_reference.py): each must be
// the reference rounded to the printed digit, within one unit of rounding
// plus the engine's reduced accuracy (about an arcsecond).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_fixture.h"
#include "e2e/session.h"
#include "navigation/navigation_reference.h"

namespace astrotab {

namespace {

using e2e::Columns;
using e2e::AtColumn;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::kPauseLine;
using e2e::LineAt;
using e2e::RunSession;
using e2e::SessionOptions;
using navigation_reference::AngleDifference;
using navigation_reference::Row;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF7(e2e::kF7), kF9(e2e::kF9), kF10(e2e::kF10);

// Printed to 0.1': half a unit of rounding and the engine's error.
constexpr double kAngleTolerance = 0.06 / 60.0;  // degrees
constexpr double kZnTolerance = 0.051;           // degrees
constexpr double kCorrectionTolerance = 0.051;   // arcminutes

const std::string kNoCorrections = "    ───    ───    ───    ───";

const std::vector<Row>& References() {
  static const auto rows = navigation_reference::Read(ASTRO_NAVIGATION_DATA_DIR "/navigation_reference.csv");
  return rows;
}

const Row& Reference(const std::string& session, const std::string& name) {
  for (const Row& row : References())
    if (row.session == session && row.name == name) return row;
  ADD_FAILURE() << "no reference for " << session << " " << name;
  static const Row none;
  return none;
}

// The initial values of a session: start date, latitude and longitude.
std::string SetPosition(const std::string& startDate, const std::string& latitude = "40",
                        const std::string& longitude = "-90") {
  return kF1 + kF1 + startDate + "\n" + kF2 + latitude + "\n" + kF3 + longitude + "\n" + kF7;
}

int Characters(const std::string& line) {
  int count = 0;
  for (char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// [ddd mm.m], [n12 30.0] or [-12 30.0] back to degrees.
double NavigationAngle(const std::string& text) {
  EXPECT_EQ(text.size(), 8u) << "[" << text << "]";
  if (text.size() != 8) return NAN;
  const bool letter = text[0] == 'n' || text[0] == 's' || text[0] == '+' || text[0] == '-';
  const double sign = text[0] == 's' || text[0] == '-' ? -1.0 : 1.0;
  const int degrees = std::stoi(letter ? text.substr(1, 3) : text.substr(0, 4));
  EXPECT_EQ(text[3], ' ') << "[" << text << "]";
  return sign * (degrees + std::stod(text.substr(4)) / 60.0);
}

// The screen lines of the table: the nine heading records after the title's
// empty record, up to the Aries line or the pause.
struct Table {
  int title = -1;                  // index of the title line
  std::vector<std::string> lines;  // the object lines, then the Aries line
};

Table FindTable(const std::vector<std::string>& lines, int from = 0) {
  Table table;
  table.title = FindLineContaining(lines, "Celestial Navigation Data for ", from);
  if (table.title < 0) return table;
  for (int i = table.title + 8; i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    if (line == kPauseLine || line.rfind("Julian Date", 0) == 0) break;
    table.lines.push_back(line);
  }
  return table;
}

std::string Padded(const std::string& name) {
  std::string text = name;
  text.resize(8, ' ');
  return text;
}

// One object's line against the reference: the almanac data, and the
// corrections or the dashes in their place.
void ExpectObjectLine(const std::string& line, const Row& row) {
  SCOPED_TRACE(row.session + " " + row.name + ": [" + line + "]");
  EXPECT_EQ(Columns(line, 2, 9), Padded(row.name));
  EXPECT_EQ(Columns(line, 10, 12), "   ");
  EXPECT_NEAR(AngleDifference(NavigationAngle(Columns(line, 13, 20)), row.gha), 0.0, kAngleTolerance);
  EXPECT_NEAR(NavigationAngle(Columns(line, 24, 31)), row.dec, kAngleTolerance);
  EXPECT_NEAR(NavigationAngle(Columns(line, 35, 42)), row.hc, kAngleTolerance);
  EXPECT_NEAR(AngleDifference(std::stod(Columns(line, 46, 50)), row.zn), 0.0, kZnTolerance);
  EXPECT_EQ(Columns(line, 51, 51), " ");
  EXPECT_EQ(Characters(line), 78);  // record columns 2 to 79
  if (!row.corrected) {
    EXPECT_EQ(Columns(line, 52, 79), kNoCorrections);
    return;
  }
  EXPECT_EQ(Columns(line, 53, 53), "│");
  EXPECT_NEAR(std::stod(Columns(line, 54, 58)), row.refr, kCorrectionTolerance);
  EXPECT_NEAR(std::stod(Columns(line, 59, 65)), row.sd, kCorrectionTolerance);
  EXPECT_NEAR(std::stod(Columns(line, 66, 72)), row.pa, kCorrectionTolerance);
  EXPECT_NEAR(std::stod(Columns(line, 73, 79)), row.sum, kCorrectionTolerance);
}

void ExpectAriesLine(const std::string& line, const std::string& session) {
  const Row& aries = Reference(session, "ARIES");
  EXPECT_EQ(Columns(line, 2, 12), "ARIES      ") << line;
  EXPECT_NEAR(AngleDifference(NavigationAngle(Columns(line, 13, 20)), aries.gha), 0.0, kAngleTolerance) << line;
  EXPECT_EQ(Characters(line), 19) << line;  // nothing after the angle
}

// The names of the list a table shows: above -0.5 degrees, the Sun down to -12.
std::vector<std::string> ListedNames(const std::string& session) {
  std::vector<std::string> names;
  for (const Row& row : navigation_reference::Session(References(), session)) {
    if (row.entry == 0) continue;
    if (row.corrected || (row.name == "SUN" && row.hc >= -12.0)) names.push_back(row.name);
  }
  return names;
}

// A whole table of the list: its names in order, each line against the
// reference, the Aries line last and the pause after it.
void ExpectListTable(const e2e::Session& session, const std::string& label) {
  const auto lines = session.Lines();
  const Table table = FindTable(lines);
  ASSERT_GE(table.title, 0) << session.screen;
  const auto names = ListedNames(label);
  ASSERT_EQ(table.lines.size(), names.size() + 1) << session.screen;
  for (size_t k = 0; k < names.size(); ++k) ExpectObjectLine(table.lines[k], Reference(label, names[k]));
  ExpectAriesLine(table.lines.back(), label);
  EXPECT_EQ(LineAt(lines, table.title + 8 + static_cast<int>(table.lines.size())), kPauseLine);
}

// The bytes of the output file for screen lines: a new line each, the box
// characters and the degree sign in code page 437.
std::string FileText(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    std::string text = line;
    for (const auto& [utf8, cp437] : {std::pair<std::string, std::string>{"°", "\xF8"}, {"│", "\xB3"}, {"─", "\xC4"}}) {
      for (size_t at = text.find(utf8); at != std::string::npos; at = text.find(utf8, at + 1)) {
        text.replace(at, utf8.size(), cp437);
      }
    }
    out += text + "\n";
  }
  return out;
}

TEST(NavigationSession, TheSunAloneWithTheOutputFileOpen) {
  const auto session = RunSession(kF2 + "nav.txt\n\n" + SetPosition("900101.18") + kF7 + "SUN\n\n" + kF10);
  const auto lines = session.Lines();
  const Table table = FindTable(lines);
  ASSERT_GE(table.title, 1) << session.screen;
  // The nine heading records.
  const std::vector<std::string> heading = {
      "",
      AtColumn(10, "Celestial Navigation Data for 1990 Jan  1 at 18 00 00 UT (GMT)"),
      "",
      AtColumn(18, "For Assumed Location:  Longitude   W  90 00.0"),
      AtColumn(41, "Latitude    N  40 00.0"),
      "",
      AtColumn(22, "Almanac Data                   │    Altitude Corrections"),
      AtColumn(2, "Object       GHA        Dec         Hc       Zn    │ Refr    SD     PA     Sum"),
      AtColumn(15, "°   '      °   '      °   '       °   │   '      '      '      '"),
  };
  for (size_t k = 0; k < heading.size(); ++k)
    EXPECT_EQ(LineAt(lines, table.title - 1 + static_cast<int>(k)), heading[k]) << k;
  ASSERT_EQ(table.lines.size(), 2u) << session.screen;
  ExpectObjectLine(table.lines[0], Reference("sun_noon", "SUN"));
  ExpectAriesLine(table.lines[1], "sun_noon");
  EXPECT_EQ(LineAt(lines, table.title + 10), kPauseLine);

  // Every heading and table record in the file, in the order of the screen.
  std::vector<std::string> recorded(lines.begin() + table.title - 1, lines.begin() + table.title + 10);
  EXPECT_EQ(session.File("nav.txt"), FileText(recorded));
}

TEST(NavigationSession, TheMoonByDayThenTheSun) {
  const auto session = RunSession(SetPosition("900105.20") + kF7 + "moon\n\n" + kF10);
  const Table table = FindTable(session.Lines());
  ASSERT_EQ(table.lines.size(), 3u) << session.screen;
  const Row& moon = Reference("moon_day", "MOON");
  ASSERT_TRUE(moon.corrected && moon.pa > 50.0);  // high parallax: the substitution matters
  ExpectObjectLine(table.lines[0], moon);
  ExpectObjectLine(table.lines[1], Reference("moon_day", "SUN"));
  ExpectAriesLine(table.lines[2], "moon_day");
  EXPECT_GE(FindLine(session.Lines(), AtColumn(10, "Celestial Navigation Data for 1990 Jan  5 at 20 00 00 UT (GMT)")),
            0);
}

TEST(NavigationSession, AStarBelowTheHorizonHasItsShortLine) {
  // In twilight the Sun follows with its short line; at night (the Sun below
  // -12 degrees) it is left out.
  const struct {
    std::string startDate, label;
    bool sunListed;
  } cases[] = {{"900101.2330", "twilight", true}, {"900101.0", "night", false}};
  for (const auto& c : cases) {
    const auto session = RunSession(SetPosition(c.startDate) + kF7 + "CANOPUS\n\n" + kF10);
    const Table table = FindTable(session.Lines());
    const Row& canopus = Reference(c.label, "CANOPUS");
    ASSERT_FALSE(canopus.corrected);
    ASSERT_EQ(table.lines.size(), c.sunListed ? 3u : 2u) << session.screen;
    ExpectObjectLine(table.lines[0], canopus);
    if (c.sunListed) ExpectObjectLine(table.lines[1], Reference(c.label, "SUN"));
    ExpectAriesLine(table.lines.back(), c.label);
  }
}

TEST(NavigationSession, TheWholeListInTwilightShowsTheSun) {
  const Row& sun = Reference("twilight", "SUN");
  ASSERT_TRUE(sun.hc < -0.5 && sun.hc > -12.0);
  for (const char* answer : {"ALL", "all"}) {
    const auto session = RunSession(SetPosition("900101.2330") + kF7 + answer + "\n\n" + kF10);
    ExpectListTable(session, "twilight");
    EXPECT_EQ(FindTable(session.Lines()).lines.front().substr(0, 3), "SUN");
  }
}

TEST(NavigationSession, TheWholeListAtNightLeavesOutTheSunAndTheStarsBelow) {
  const Row& sun = Reference("night", "SUN");
  ASSERT_LT(sun.hc, -12.0);
  const auto session = RunSession(kF2 + "all.txt\n\n" + kF7 + "ALL\n\n" + kF10);
  ExpectListTable(session, "night");
  const auto lines = session.Lines();
  EXPECT_LT(FindLineContaining(lines, "SUN     "), 0);
  EXPECT_LT(FindLineContaining(lines, "CANOPUS "), 0);
  const Table table = FindTable(lines);
  std::vector<std::string> recorded(lines.begin() + table.title - 1,
                                    lines.begin() + table.title + 8 + static_cast<int>(table.lines.size()));
  EXPECT_EQ(session.File("all.txt"), FileText(recorded));
}

TEST(NavigationSession, TheWholeListFromTheSouthernHemisphere) {
  const auto session = RunSession(SetPosition("900615.12", "-33.9", "151.2") + kF7 + "ALL\n\n" + kF10);
  const auto lines = session.Lines();
  EXPECT_GE(FindLine(lines, AtColumn(18, "For Assumed Location:  Longitude   E 151 12.0")), 0) << session.screen;
  EXPECT_GE(FindLine(lines, AtColumn(41, "Latitude    S  33 54.0")), 0);
  ExpectListTable(session, "south");
}

TEST(NavigationSession, AllNeedsCatalogOne) {
  SessionOptions options;
  std::string bytes = fixture::HeaderRecord("1", "ONE STAR");
  bytes += fixture::StarRecordBytes(
      {"ALP  LYR", "VEGA", "+38 3238", 18.6156477778, 38.7836583333, 1.726, 28.61, 0.123f, -14.0f, 0.03f});
  options.files.push_back({"one.cat", bytes});
  for (const char* answer : {"ALL", "all"}) {
    const auto session = RunSession(kF9 + "one.cat\nN" + kF7 + answer + "\n\n" + kF10, options);
    const auto lines = session.Lines();
    const int message = FindLine(lines, "'ALL' option requires Catalog 1.");
    ASSERT_GE(message, 0) << session.screen;
    EXPECT_EQ(LineAt(lines, message + 1), kPauseLine);
    EXPECT_LT(FindLineContaining(lines, "Celestial Navigation Data"), 0);
    EXPECT_EQ(session.exitStatus, 0);
  }
  // A single star by name still has its table with that catalog.
  const auto session = RunSession(kF9 + "one.cat\nN" + kF7 + "VEGA\n\n" + kF10, options);
  const Table table = FindTable(session.Lines());
  ASSERT_EQ(table.lines.size(), 2u) << session.screen;  // Vega, and Aries (the Sun far below)
  ExpectObjectLine(table.lines[0], Reference("night", "VEGA"));
}

TEST(NavigationSession, CatalogOneFromAFileWithOtherNames) {
  // A STAR1.CAT of 200 stars: Vega under its own name, Capella under another
  // (both high in the sky), then numbered stars. The list finds Vega and the
  // bodies; the names it does not find (Capella's among them) have no line.
  SessionOptions options;
  std::string bytes = fixture::HeaderRecord("200", "VEGA, CAPELLA RENAMED AND NUMBERED STARS");
  bytes += fixture::StarRecordBytes(
      {"ALP  LYR", "VEGA", "+38 3238", 18.6156477778, 38.7836583333, 1.726, 28.61, 0.123f, -14.0f, 0.03f});
  bytes += fixture::StarRecordBytes(
      {"ALP  AUR", "XYZZY", "+45 1077", 5.2781536111, 45.9980277778, 0.728, -42.47, 0.073f, 30.0f, 0.08f});
  for (int n = 3; n <= 200; ++n) bytes += fixture::StarRecordBytes(fixture::NumberedStar(n));
  options.files.push_back({"STAR1.CAT", bytes});
  const auto session = RunSession(kF9 + "1\nN" + kF7 + "ALL\n\n" + kF10, options);
  const auto lines = session.Lines();
  ASSERT_GE(FindLine(lines, "Data for 200 objects now in memory."), 0) << session.screen;
  const Table table = FindTable(lines);
  std::vector<std::string> expected;
  for (const std::string& name : ListedNames("night")) {
    if (name == "MOON" || name == "VENUS" || name == "JUPITER" || name == "VEGA") expected.push_back(name);
  }
  ASSERT_EQ(expected.size(), 4u);
  ASSERT_TRUE(Reference("night", "CAPELLA").corrected);
  ASSERT_EQ(table.lines.size(), expected.size() + 1) << session.screen;
  for (size_t k = 0; k < expected.size(); ++k) ExpectObjectLine(table.lines[k], Reference("night", expected[k]));
  ExpectAriesLine(table.lines.back(), "night");
}

TEST(NavigationSession, NameNotFoundAskAgain) {
  // "All" in mixed case is an ordinary name, and no object has it.
  const auto session = RunSession(kF7 + "All\n\nXYZZY\n\nSIRIUS\n\n" + kF10);
  const auto lines = session.Lines();
  const int first = FindLine(lines, "Name not found. Try again.");
  ASSERT_GE(first, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, first + 1), kPauseLine);
  const int second = FindLine(lines, "Name not found. Try again.", first + 1);
  ASSERT_GT(second, first);
  EXPECT_GE(FindLineContaining(lines, "Enter object name: SIRIUS", second), 0);
  const Table table = FindTable(lines, second);
  ASSERT_EQ(table.lines.size(), 2u) << session.screen;
  ExpectObjectLine(table.lines[0], Reference("night", "SIRIUS"));
}

TEST(NavigationSession, TheEarthHasNoLineAndTheTableGoesOn) {
  // The observer's own planet has no place in the sky; the Sun and Aries follow.
  const auto session = RunSession(SetPosition("900101.18") + kF7 + "EARTH\n\n" + kF10);
  const Table table = FindTable(session.Lines());
  ASSERT_EQ(table.lines.size(), 2u) << session.screen;
  ExpectObjectLine(table.lines[0], Reference("sun_noon", "SUN"));
  ExpectAriesLine(table.lines[1], "sun_noon");
}

TEST(NavigationSession, ABlankNameGoesBackToTheMenu) {
  const auto session = RunSession(kF7 + "   \n" + kF10);
  EXPECT_EQ(session.screen.find("Pause - "), std::string::npos) << session.screen;
  EXPECT_EQ(session.screen.find("Celestial Navigation"), std::string::npos);
  EXPECT_EQ(session.exitStatus, 0);
}

TEST(NavigationSession, OutsideTheTablesTheTableStopsAfterItsHeading) {
  const struct {
    std::string startDate, answer, message;
  } cases[] = {{"601201.0", "MARS", "Julian Date before first allowed date."},
               {"601201.0", "ALL", "Julian Date before first allowed date."},
               {"1e300", "VEGA", "Julian Date after last allowed date."},
               // The last date of the tables, 2060 January 19.0, in UT is
               // Delta T too late in TDT.
               {"2473477.5", "SUN", "Julian Date after last allowed date."}};
  for (const auto& c : cases) {
    const auto session = RunSession(SetPosition(c.startDate) + kF7 + c.answer + "\n\n" + kF10);
    const auto lines = session.Lines();
    const Table table = FindTable(lines);
    ASSERT_GE(table.title, 0) << session.screen;
    const int message = table.title + 8;
    EXPECT_EQ(LineAt(lines, message), c.message) << c.startDate << "\n" << session.screen;
    EXPECT_EQ(FindLine(lines, kPauseLine, message), message + 2);
    EXPECT_LT(FindLineContaining(lines, "ARIES"), 0);
    EXPECT_EQ(session.exitStatus, 0);
  }
}

}  // namespace

}  // namespace astrotab
