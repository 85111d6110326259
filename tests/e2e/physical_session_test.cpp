// Sessions of the Physical Ephemeris table (F4) through the real program. The
// printed numbers are compared with tests/e2e/data/physical_reference.csv
// (ERFA on the raw DE200 by an independent road, made by
// tools/physical_reference.py --session): they must agree to the last printed
// digit, up to one unit there.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "csv_table.h"
#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::Columns;
using e2e::AtColumn;
using e2e::CountOccurrences;
using e2e::FindLine;
using e2e::LineAt;
using e2e::RunSession;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF4(e2e::kF4), kF5(e2e::kF5), kF7(e2e::kF7), kF10(e2e::kF10);
using e2e::kPauseLine;
const std::string kBefore = "Julian Date before first allowed date.";
const std::string kAfter = "Julian Date after last allowed date.";

// One row of the reference: its columns by name.
using ReferenceRow = std::map<std::string, double>;

std::map<std::pair<int, double>, ReferenceRow> LoadReference() {
  const CsvTable table = ReadCsvTable(ASTRO_E2E_DATA_DIR "/physical_reference.csv");
  std::map<std::pair<int, double>, ReferenceRow> rows;
  for (const auto& fields : table.rows) {
    ReferenceRow row;
    for (size_t k = 0; k < table.columns.size() && k < fields.size(); ++k) row[table.columns[k]] = std::stod(fields[k]);
    rows[{static_cast<int>(row["body"]), row["jd"]}] = row;
  }
  return rows;
}

const ReferenceRow& Reference(int body, double jd) {
  static const auto rows = LoadReference();
  static const ReferenceRow none;
  const auto found = rows.find({body, jd});
  EXPECT_NE(found, rows.end()) << "no reference for body " << body << " at " << jd;
  return found == rows.end() ? none : found->second;
}

// A printed number against its reference, within one unit of its last digit.
void ExpectField(const std::string& line, int first, int last, double reference, double unit) {
  const std::string text = Columns(line, first, last);
  ASSERT_FALSE(text.empty()) << line;
  EXPECT_NEAR(std::stod(text), reference, unit) << "[" << text << "] in " << line;
}

// An angle of 0 .. 360 printed, against its reference, across the full turn.
void ExpectAngle(const std::string& line, int first, int last, double reference, double unit) {
  const std::string text = Columns(line, first, last);
  ASSERT_FALSE(text.empty()) << line;
  EXPECT_LE(std::fabs(std::remainder(std::stod(text) - reference, 360.0)), unit) << "[" << text << "] in " << line;
}

// Screen text (UTF-8) as the output file holds it (code page 437).
std::string InCodePage437(std::string text) {
  for (const auto& [utf8, cp437] : {std::pair<std::string, std::string>{"°", "\xF8"}, {"│", "\xB3"}}) {
    for (size_t at = text.find(utf8); at != std::string::npos; at = text.find(utf8, at + cp437.size())) {
      text.replace(at, utf8.size(), cp437);
    }
  }
  return text;
}

std::string SetValues(const std::string& startDate, const std::string& interval, const std::string& lines) {
  return kF1 + kF1 + startDate + "\n" + kF4 + interval + "\n" + kF5 + lines + "\n" + kF7;
}

struct Body {
  int number;
  const char* typed;
  const char* title;  // "Physical Ephemeris of " and the name of the object table
};
constexpr Body kPlanets[] = {
    {1, "MERCURY", "Physical Ephemeris of MERCURY "}, {2, "venus", "Physical Ephemeris of VENUS   "},
    {4, "MARS", "Physical Ephemeris of MARS    "},    {5, "JUPITER", "Physical Ephemeris of JUPITER "},
    {6, "SATURN", "Physical Ephemeris of SATURN  "},  {7, "URANUS", "Physical Ephemeris of URANUS  "},
    {8, "NEPTUNE", "Physical Ephemeris of NEPTUNE "}, {9, "PLUTO", "Physical Ephemeris of PLUTO   "},
};
constexpr Body kMoon{10, "MOON", "Physical Ephemeris of MOON    "};

const std::string kPlanetHeading1 = AtColumn(13, "Date              Time    Light  Vis Sq\"  Diam Phase Angle Dfect");
const std::string kPlanetHeading2 =
    AtColumn(3, "Julian Date   Year Mon Da  h  m  s   Min   Mag Mag   \"            °    \"");
const std::string kMoonHeading1 = AtColumn(13, "Date               Time      Diam    Phase  Angle  Defect");
const std::string kMoonHeading2 = AtColumn(3, "Julian Date   Year Mon Da   h  m  s       \"              °       \"");
const std::string kRotationHeading2 = AtColumn(31, "│   Sub-Earth │      Sub-Solar         │North Pole");
const std::string kRotationHeading3 =
    AtColumn(13, "Date        Time  │ Long.   Lat.│ Long.   Lat.  Dist.  PA│ Dist.  PA");
const std::string kRotationHeading4 =
    AtColumn(3, "Julian Date  Mon Da  h  m  s│   °      °  │   °      °      \"     °│   \"     °");
// The Moon's: latitudes a column narrower, distances of 1000" and more with one decimal.
const std::string kMoonRotationHeading2 = AtColumn(31, "│  Sub-Earth │      Sub-Solar         │North Pole");
const std::string kMoonRotationHeading3 =
    AtColumn(13, "Date        Time  │ Long.  Lat.│ Long.  Lat.   Dist.  PA│  Dist.  PA");
const std::string kMoonRotationHeading4 =
    AtColumn(3, "Julian Date  Mon Da  h  m  s│   °     °  │   °     °        \"    °│     \"    °");

// The record columns of the rotation line's numbers.
struct RotationColumns {
  int earthLongitude, earthLatitude, sunLongitude, sunLatitude, sunDistance, sunAngle, poleDistance, poleAngle, end;
};
constexpr RotationColumns kPlanetRotation{31, 38, 45, 52, 59, 66, 70, 77, 81};
constexpr RotationColumns kMoonRotation{31, 38, 44, 51, 57, 65, 69, 77, 81};

// Every number of a rotation line against the reference, each to one unit
// of its last digit (the Moon's distances to 0.1": half of it, and 0.01" for
// the reduced lunar series).
void ExpectRotationLine(const std::string& line, const ReferenceRow& reference, bool moon) {
  const RotationColumns& c = moon ? kMoonRotation : kPlanetRotation;
  const double distanceUnit = moon ? 0.06 : 0.01;
  ExpectAngle(line, c.earthLongitude, c.earthLatitude - 1, reference.at("earth_longitude"), 0.01);
  ExpectField(line, c.earthLatitude, c.sunLongitude - 1, reference.at("earth_latitude"), 0.01);
  ExpectAngle(line, c.sunLongitude, c.sunLatitude - 1, reference.at("sun_longitude"), 0.01);
  ExpectField(line, c.sunLatitude, c.sunDistance - 1, reference.at("sun_latitude"), 0.01);
  ExpectField(line, c.sunDistance, c.sunAngle - 1, reference.at("sun_distance"), distanceUnit);
  ExpectField(line, c.poleDistance, c.poleAngle - 1, reference.at("pole_distance"), distanceUnit);
  ExpectAngle(line, c.poleAngle, c.end - 1, reference.at("pole_position_angle"), 1.0);
  // A blank begins every field: no two numbers touch.
  for (int column : {c.earthLatitude, c.sunLongitude, c.sunLatitude, c.sunDistance, c.sunAngle, c.poleDistance,
                     c.poleAngle}) {
    EXPECT_EQ(Columns(line, column, column), " ") << "column " << column << " of " << line;
  }
  EXPECT_EQ(line.find('*'), std::string::npos) << line;
}

const char* const kDefaultDates[] = {"2447892.50000  1990 Jan  1  0 00 00", "2447893.50000  1990 Jan  2  0 00 00",
                                     "2447894.50000  1990 Jan  3  0 00 00", "2447895.50000  1990 Jan  4  0 00 00",
                                     "2447896.50000  1990 Jan  5  0 00 00"};

// The illumination tables of the eight planets with the defaults (five days
// from 1990 January 1), the output file open: every title, heading and line
// also in the file, in the same order.
TEST(PhysicalSession, IlluminationOfThePlanets) {
  std::string keys = kF2 + "out.txt\n\n";
  for (const Body& body : kPlanets) keys += kF4 + body.typed + "\nI\n\n";
  const auto session = RunSession(keys + kF10);
  ASSERT_EQ(session.exitStatus, 0);
  const auto lines = session.Lines();
  std::string expectedFile;
  int from = 0;
  for (const Body& body : kPlanets) {
    const int title = FindLine(lines, AtColumn(25, body.title), from);
    ASSERT_GE(title, 0) << body.typed << "\n" << session.screen;
    from = title + 1;
    if (!expectedFile.empty()) expectedFile += "\n";  // one empty line between tables
    EXPECT_EQ(LineAt(lines, title - 1), AtColumn(2, "Choose: Illumination or Rotation: I"));
    EXPECT_EQ(LineAt(lines, title + 1), kPlanetHeading1);
    EXPECT_EQ(LineAt(lines, title + 2), kPlanetHeading2);
    for (int k = 0; k < 3; ++k) expectedFile += e2e::WithoutTrailingBlanks(InCodePage437(LineAt(lines, title + k))) + "\n";
    for (int k = 0; k < 5; ++k) {
      const std::string& line = LineAt(lines, title + 3 + k);
      expectedFile += e2e::WithoutTrailingBlanks(line) + "\n";
      const ReferenceRow& reference = Reference(body.number, 2447892.5 + k);
      EXPECT_EQ(line.size(), 75u) << line;  // record columns 2 to 76
      EXPECT_EQ(Columns(line, 2, 36), kDefaultDates[k]);
      ExpectField(line, 37, 43, reference.at("light_time"), 0.01);
      ExpectField(line, 44, 48, reference.at("magnitude"), 0.1);
      ExpectField(line, 49, 52, reference.at("surface_brightness"), 0.1);
      ExpectField(line, 53, 58, reference.at("diameter"), 0.01);
      ExpectField(line, 59, 64, reference.at("fraction"), 0.001);
      ExpectField(line, 65, 70, reference.at("phase"), 0.1);
      // Mercury and Venus are spheres: the defect is the unlit share of the diameter.
      if (body.number <= 2) {
        ExpectField(line, 71, 76, (1.0 - reference.at("fraction")) * reference.at("diameter"), 0.01);
      }
    }
    EXPECT_EQ(LineAt(lines, title + 8), kPauseLine);
  }
  EXPECT_EQ(session.File("out.txt"), expectedFile);
}

TEST(PhysicalSession, IlluminationOfTheMoonHasNoLightTimeNorMagnitudes) {
  const auto session = RunSession(kF2 + "out.txt\n\n" + kF4 + "MOON\ni\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(25, kMoon.title));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1), kMoonHeading1);
  EXPECT_EQ(LineAt(lines, title + 2), kMoonHeading2);
  std::string expectedFile;
  for (int k = 0; k < 3; ++k) expectedFile += e2e::WithoutTrailingBlanks(InCodePage437(LineAt(lines, title + k))) + "\n";
  for (int k = 0; k < 5; ++k) {
    const std::string& line = LineAt(lines, title + 3 + k);
    expectedFile += e2e::WithoutTrailingBlanks(line) + "\n";
    const ReferenceRow& reference = Reference(10, 2447892.5 + k);
    EXPECT_EQ(line.size(), 69u) << line;  // record columns 2 to 70
    // The time of day one column further right than in the planets' table.
    const std::string date = kDefaultDates[k];
    EXPECT_EQ(Columns(line, 2, 37), date.substr(0, 26) + " " + date.substr(26));
    ExpectField(line, 38, 47, reference.at("diameter"), 0.01);
    ExpectField(line, 48, 54, reference.at("fraction"), 0.001);
    ExpectField(line, 55, 61, reference.at("phase"), 0.1);
    ExpectField(line, 62, 70, (1.0 - reference.at("fraction")) * reference.at("diameter"), 0.01);
  }
  EXPECT_EQ(LineAt(lines, title + 8), kPauseLine);
  EXPECT_EQ(session.File("out.txt"), expectedFile);
}

// The rotation tables of the planets and the Moon (any answer but I: here R,
// x and a blank line), the output file open.
TEST(PhysicalSession, RotationOfThePlanetsAndTheMoon) {
  std::vector<Body> bodies(std::begin(kPlanets), std::end(kPlanets));
  bodies.push_back(kMoon);
  const char* answers[] = {"R", "x", ""};
  std::string keys = kF2 + "out.txt\n\n";
  for (size_t b = 0; b < bodies.size(); ++b) keys += kF4 + bodies[b].typed + "\n" + answers[b % 3] + "\n\n";
  const auto session = RunSession(keys + kF10);
  const auto lines = session.Lines();
  std::string expectedFile;
  int from = 0;
  for (const Body& body : bodies) {
    const int title = FindLine(lines, AtColumn(25, body.title), from);
    ASSERT_GE(title, 0) << body.typed << "\n" << session.screen;
    from = title + 1;
    if (!expectedFile.empty()) expectedFile += "\n";  // one empty line between tables
    const bool moon = body.number == kMoon.number;
    EXPECT_EQ(LineAt(lines, title + 1), "");
    EXPECT_EQ(LineAt(lines, title + 2), moon ? kMoonRotationHeading2 : kRotationHeading2);
    EXPECT_EQ(LineAt(lines, title + 3), moon ? kMoonRotationHeading3 : kRotationHeading3);
    EXPECT_EQ(LineAt(lines, title + 4), moon ? kMoonRotationHeading4 : kRotationHeading4);
    for (int k = 0; k < 5; ++k) expectedFile += e2e::WithoutTrailingBlanks(InCodePage437(LineAt(lines, title + k))) + "\n";
    for (int k = 0; k < 5; ++k) {
      const std::string& line = LineAt(lines, title + 5 + k);
      expectedFile += e2e::WithoutTrailingBlanks(line) + "\n";
      const ReferenceRow& reference = Reference(body.number, 2447892.5 + k);
      EXPECT_EQ(line.size(), 79u) << line;  // record columns 2 to 80
      // No year in this table.
      const std::string date = kDefaultDates[k];
      EXPECT_EQ(Columns(line, 2, 30), date.substr(0, 13) + date.substr(19));
      ExpectRotationLine(line, reference, moon);
    }
    EXPECT_EQ(LineAt(lines, title + 10), kPauseLine);
  }
  EXPECT_EQ(session.File("out.txt"), expectedFile);
}

// The Moon's north pole 1000" from the centre of the disk (1990 December 2
// and 3): every number of the line shown, a blank before each.
TEST(PhysicalSession, MoonsPoleAThousandSecondsFromTheCentre) {
  const auto session = RunSession(SetValues("2448227.5", "1.0", "2") + kF4 + "MOON\nR\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(25, kMoon.title));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 2), kMoonRotationHeading2);
  for (int k = 0; k < 2; ++k) {
    const std::string& line = LineAt(lines, title + 5 + k);
    EXPECT_EQ(line.size(), 79u) << line;
    ExpectRotationLine(line, Reference(kMoon.number, 2448227.5 + k), true);
  }
  ASSERT_LT(Reference(kMoon.number, 2448228.5).at("pole_distance"), -1000.0);
  EXPECT_EQ(LineAt(lines, title + 7), kPauseLine);
}

TEST(PhysicalSession, PositionAngleFrom359AndAHalfShowsAs360) {
  // Mercury's pole on 1990 January 24 and 25 stands at 359.8 and 359.6 degrees.
  const auto session = RunSession(SetValues("2447915.5", "1.0", "2") + kF4 + "ME\nR\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(25, "Physical Ephemeris of MERCURY "));
  ASSERT_GE(title, 0) << session.screen;
  for (int k = 0; k < 2; ++k) {
    const std::string& line = LineAt(lines, title + 5 + k);
    ASSERT_GE(Reference(1, 2447915.5 + k).at("pole_position_angle"), 359.5);
    EXPECT_EQ(Columns(line, 77, 80), " 360") << line;
  }
  EXPECT_EQ(LineAt(lines, title + 7), kPauseLine);
}

TEST(PhysicalSession, SunStarsEarthAndUnknownNamesAreAskedAgain) {
  const auto session = RunSession(kF4 + "SUN\n\nSIRIUS\n\nEARTH\n\nVULCAN\n\nMARS\nI\n\n" + kF10);
  const auto lines = session.Lines();
  const struct {
    const char* typed;
    const char* message;
  } answers[] = {{"SUN", "Object must be a planet."},
                 {"SIRIUS", "Object must be a planet."},
                 {"EARTH", "Cannot compute Physical Ephemeris of Earth."},
                 {"VULCAN", "Name not found.  Try again."}};
  int from = 0;
  for (const auto& answer : answers) {
    const int asked = FindLine(lines, std::string("Enter object name: ") + answer.typed, from);
    ASSERT_GE(asked, 2) << answer.typed << "\n" << session.screen;
    EXPECT_EQ(LineAt(lines, asked - 2), "");
    EXPECT_EQ(LineAt(lines, asked - 1), "");
    EXPECT_EQ(LineAt(lines, asked + 1), answer.message);
    EXPECT_EQ(LineAt(lines, asked + 2), kPauseLine);
    from = asked + 1;
  }
  EXPECT_GE(FindLine(lines, AtColumn(25, "Physical Ephemeris of MARS    "), from), 0) << session.screen;
}

TEST(PhysicalSession, BlankNameReturnsToTheMenuWithoutAPause) {
  const auto session = RunSession(kF4 + "   \n" + kF10);
  EXPECT_EQ(session.exitStatus, 0);
  EXPECT_EQ(session.screen.find("Pause - "), std::string::npos) << session.screen;
  EXPECT_EQ(session.screen.find("Choose:"), std::string::npos) << session.screen;
}

TEST(PhysicalSession, NoLinesGivesTitleHeadingsAndThePause) {
  auto session = RunSession(SetValues("900101.0", "1.0", "0") + kF4 + "JUPITER\nI\n\n" + kF10);
  auto lines = session.Lines();
  int title = FindLine(lines, AtColumn(25, "Physical Ephemeris of JUPITER "));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 2), kPlanetHeading2);
  EXPECT_EQ(LineAt(lines, title + 3), kPauseLine);
  session = RunSession(SetValues("900101.0", "1.0", "0") + kF4 + "MOON\nR\n\n" + kF10);
  lines = session.Lines();
  title = FindLine(lines, AtColumn(25, kMoon.title));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 4), kMoonRotationHeading4);
  EXPECT_EQ(LineAt(lines, title + 5), kPauseLine);
}

// A quarter of an hour after the first allowed date the light now arriving
// from Jupiter left it (some 35 minutes earlier) before the tables begin:
// the table ends at that line with the window message, written once.
// The first date of the shipped editions, 1960 December 15.0 TDB: Jupiter's
// light, 50 minutes on its way, left it before.
TEST(PhysicalSession, StartJustAfterTheFirstAllowedDate) {
  auto session = RunSession(SetValues("2437283.51", "0.01", "5") + kF4 + "JUPITER\nI\n\n" + kF10);
  auto lines = session.Lines();
  int title = FindLine(lines, AtColumn(25, "Physical Ephemeris of JUPITER "));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 3), kBefore);
  EXPECT_EQ(LineAt(lines, title + 4), "");
  EXPECT_EQ(LineAt(lines, title + 5), kPauseLine);
  EXPECT_EQ(CountOccurrences(session.screen, kBefore), 1);

  // The Moon's light takes 1.3 seconds: the same instants all have their lines.
  session = RunSession(SetValues("2437283.51", "0.01", "5") + kF4 + "MOON\nI\n\n" + kF10);
  lines = session.Lines();
  title = FindLine(lines, AtColumn(25, kMoon.title));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(Columns(LineAt(lines, title + 3), 2, 14), "2437283.51000");
  EXPECT_EQ(Columns(LineAt(lines, title + 7), 2, 14), "2437283.55000");
  EXPECT_EQ(LineAt(lines, title + 8), kPauseLine);
  EXPECT_EQ(session.screen.find("allowed date"), std::string::npos);
}

// The last date of the shipped editions, 2060 January 19.0.
TEST(PhysicalSession, TableEndsAfterTheLastAllowedDate) {
  const auto session = RunSession(SetValues("2473476.5", "1.0", "5") + kF4 + "SATURN\nR\n\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(25, "Physical Ephemeris of SATURN  "));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(Columns(LineAt(lines, title + 5), 2, 14), "2473476.50000");
  EXPECT_EQ(Columns(LineAt(lines, title + 6), 2, 14), "2473477.50000");  // the last allowed date itself
  EXPECT_EQ(LineAt(lines, title + 7), kAfter);
  EXPECT_EQ(LineAt(lines, title + 9), kPauseLine);
  EXPECT_EQ(CountOccurrences(session.screen, kAfter), 1);
}

TEST(PhysicalSession, AbsurdStartDatesAndLineCountsEndAtOnce) {
  for (const char* start : {"1e300", "-1e300", "2430000.5"}) {  // the last: 1941, before the editions
    const auto session = RunSession(SetValues(start, "1.0", "32767") + kF4 + "VENUS\nI\n\n" + kF10);
    const auto lines = session.Lines();
    EXPECT_EQ(session.exitStatus, 0) << start;
    const int title = FindLine(lines, AtColumn(25, "Physical Ephemeris of VENUS   "));
    ASSERT_GE(title, 0) << session.screen;
    EXPECT_EQ(LineAt(lines, title + 3).find("Julian Date "), 0u) << start;
    EXPECT_EQ(LineAt(lines, title + 5), kPauseLine) << start;
  }
}

}  // namespace

}  // namespace astrotab
