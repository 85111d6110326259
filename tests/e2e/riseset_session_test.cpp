// Sessions of the Rise & Set Times table (F6) through the real program. The
// printed times and azimuths are compared with the exact events of
// tests/riseset/data (ERFA on the raw DE200, made by
// tools/riseset_reference.py): within the rounding of the text and a
// second.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "csv_table.h"
#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::Columns;
using e2e::AtColumn;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::RunSession;
using e2e::SessionOptions;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF5(e2e::kF5), kF6(e2e::kF6), kF7(e2e::kF7),
    kF10(e2e::kF10);
using e2e::kPauseLine;

const std::string kTwilightQuestion = "Would you like to see the times of twilight?";
const std::string kTwilightKeys = "If so, press F1.  If not, press F2...";
const std::string kMenuTop = AtColumn(12, "╔════╤═════════════════════╦════╤═════════════════════╗");

// The initial values dialog: each non-empty value typed after its key.
struct Values {
  std::string start, latitude, longitude, lines, zone;
};
std::string SetValues(const Values& v) {
  std::string keys = kF1;
  const std::pair<const std::string*, std::string> fields[] = {
      {&v.start, kF1}, {&v.latitude, kF2}, {&v.longitude, kF3}, {&v.lines, kF5}, {&v.zone, std::string(e2e::kF6)}};
  for (const auto& [value, key] : fields) {
    if (!value->empty()) keys += key + *value + "\n";
  }
  return keys + kF7;
}

std::string Title(const std::string& name) { return AtColumn(27, "Topocentric Ephemeris of " + name); }

// The screen text of the table of one session.
struct Table {
  std::vector<std::string> lines;  // the whole screen
  int title = -1;                  // index of the title line
  std::vector<std::string> days;   // the lines after the column headings, up to the next non-table line
};

Table ReadTable(const e2e::Session& session, const std::string& name) {
  Table table;
  table.lines = session.Lines();
  table.title = FindLine(table.lines, Title(name));
  if (table.title < 0) return table;
  for (size_t i = static_cast<size_t>(table.title) + 8; i < table.lines.size(); ++i) {
    const std::string& line = table.lines[i];
    // Day lines begin with the year (1960 to 2060).
    if (line.size() < 39 || (line.compare(0, 2, "19") != 0 && line.compare(0, 2, "20") != 0)) break;
    table.days.push_back(line);
  }
  return table;
}

const std::string& At(const Table& table, int offset) {
  static const std::string kNone;
  const size_t i = static_cast<size_t>(table.title + offset);
  return i < table.lines.size() ? table.lines[i] : kNone;
}

// The lines after the F1/F2 question: the twilight table.
std::vector<std::string> TwilightTable(const Table& table) {
  std::vector<std::string> rows;
  const int question = FindLine(table.lines, kTwilightKeys, table.title);
  if (question < 0) return rows;
  for (size_t i = static_cast<size_t>(question) + 1; i < table.lines.size() && table.lines[i] != kPauseLine; ++i) {
    rows.push_back(table.lines[i]);
  }
  return rows;
}

// The reference: cases and events.
struct Event {
  int kind;
  double jd, value;
};
struct Case {
  int object;
  double latitude, longitude, zone, start;
  std::vector<Event> events;
};

std::vector<std::vector<double>> ReadRows(const std::string& file) {
  std::vector<std::vector<double>> rows;
  for (const auto& fields : ReadCsvTable(std::string(ASTRO_RISESET_DATA_DIR) + "/" + file).rows) {
    std::vector<double> row;
    for (const std::string& field : fields) row.push_back(std::stod(field));
    rows.push_back(row);
  }
  return rows;
}

// The reference case of an object at a site and start date.
Case FindCase(int object, double latitude, double longitude, double start) {
  Case found{};
  int number = -1;
  for (const auto& row : ReadRows("riseset_cases.csv")) {
    if (static_cast<int>(row[1]) == object && row[2] == latitude && row[3] == longitude && row[5] == start) {
      number = static_cast<int>(row[0]);
      found = Case{object, latitude, longitude, row[4], start, {}};
    }
  }
  EXPECT_GE(number, 0) << "no reference case";
  for (const auto& row : ReadRows("riseset_events.csv")) {
    if (static_cast<int>(row[0]) == number) found.events.push_back({static_cast<int>(row[1]), row[2], row[3]});
  }
  return found;
}

const Event* Nearest(const Case& c, int kind, double jd) {
  const Event* best = nullptr;
  for (const auto& e : c.events) {
    if (e.kind == kind && (best == nullptr || std::fabs(e.jd - jd) < std::fabs(best->jd - jd))) best = &e;
  }
  return best;
}

// Minutes after local midnight of a printed [hh mm] with its day mark.
double PrintedMinutes(char mark, const std::string& hhmm) {
  const double minutes = std::stod(hhmm.substr(0, 2)) * 60.0 + std::stod(hhmm.substr(3, 2));
  if (mark == 'p') return minutes - 1440.0;
  if (mark == 'f') return minutes + 1440.0;
  return minutes;
}

double Seconds(const std::string& hhmmss) {
  std::istringstream in(hhmmss);
  double h = 0.0, m = 0.0, s = 0.0;
  in >> h >> m >> s;
  return h * 3600.0 + m * 60.0 + s;
}

// Checks every printed line against the exact events: the Greenwich transit
// to its printed 0.1 s, the local events to the minute (half a minute of
// rounding and a second), azimuths to the degree (half a degree plus 0.2),
// the altitude at transit when it is high enough that refraction does not
// matter: the reference's is geocentric, the table's topocentric, lower by
// the parallax in altitude, parallax times the cosine of the altitude (the
// Moon's horizontal parallax is 0.95 degrees, give or take 0.07).
constexpr double kSecondMinutes = 1.0 / 60.0;
constexpr double kMoonParallax = 0.95;
constexpr double kMoonParallaxChange = 0.07;
void ExpectLinesAgreeWithReference(const std::vector<std::string>& days, const Case& reference) {
  const bool moon = reference.object == 10;
  const double parallax = moon ? kMoonParallax : 0.0;
  const double altitudeSlack = moon ? kMoonParallaxChange : 0.0;
  int compared = 0;
  for (const std::string& line : days) {
    const double shownTransit = std::stod(Columns(line, 15, 28));
    const Event* greenwich = Nearest(reference, 1, shownTransit);
    ASSERT_NE(greenwich, nullptr);
    EXPECT_NEAR(shownTransit, greenwich->jd, 7e-7) << line;
    const double dayStart = std::floor(greenwich->jd - 0.5) + 0.5;
    EXPECT_NEAR(Seconds(Columns(line, 31, 40)), (greenwich->jd - dayStart) * 86400.0, 0.1) << line;

    const double localMidnight = std::trunc(shownTransit - 0.5) - reference.zone / 24.0 + 0.5;
    const auto expectEvent = [&](int kind, int markColumn, int azimuthColumn) {
      const std::string text = Columns(line, markColumn + 1, markColumn + 5);
      if (text == "** **" || text == "-- --") return;
      const double printed = PrintedMinutes(Columns(line, markColumn, markColumn)[0], text);
      const Event* exact = Nearest(reference, kind, localMidnight + printed / 1440.0);
      ASSERT_NE(exact, nullptr);
      EXPECT_NEAR(printed, (exact->jd - localMidnight) * 1440.0, 0.5 + kSecondMinutes) << kind << " " << line;
      if (azimuthColumn > 0) {
        EXPECT_NEAR(std::stod(Columns(line, azimuthColumn, azimuthColumn + 2)), exact->value, 0.7) << line;
      } else if (exact->value > 30.0) {
        const double topocentric = exact->value - parallax * std::cos(exact->value * std::numbers::pi / 180.0);
        EXPECT_NEAR(std::stod(Columns(line, 65, 66)), topocentric, 0.51 + altitudeSlack) << line;
      }
      ++compared;
    };
    expectEvent(3, 43, 51);
    expectEvent(2, 56, 0);
    expectEvent(4, 69, 77);
  }
  EXPECT_GE(compared, static_cast<int>(days.size()) * 3 - 2);
}

// Code page 437 for the texts of the headings, as the output file holds them.
std::string Cp437(std::string text) {
  const std::pair<std::string, std::string> codes[] = {{"│", "\xB3"}, {"°", "\xF8"}};
  for (const auto& [utf8, byte] : codes) {
    for (size_t at = text.find(utf8); at != std::string::npos; at = text.find(utf8, at + 1)) {
      text.replace(at, utf8.size(), byte);
    }
  }
  return text;
}

// The Sun with the defaults, the output file open, and its twilight table.
TEST(RiseSetSession, SunWithTheDefaultsAndTwilight) {
  const auto session = RunSession(kF2 + "out.txt\n\n" + kF6 + "sun\n" + kF1 + "\n" + kF10);
  const Table table = ReadTable(session, "SUN     ");
  ASSERT_GE(table.title, 0) << session.screen;
  EXPECT_EQ(table.lines[static_cast<size_t>(table.title) - 1], "Enter object name: sun");
  const std::vector<std::string> headings = {
      "",
      AtColumn(13, "│   for Greenwich Meridian  │   for location:  Longitude W  90 00.0"),
      AtColumn(13, "│                           │                  Latitude  N  40 00.0"),
      AtColumn(13, "│                           │                  Time Zone   UT -6"),
      AtColumn(13, "│      Ephemeris Transit    │"),
      "   Date    │    TDT JD       TDT Time  │  Rise (Azm)  Trans (Alt)   Set  (Azm)",
      AtColumn(32, "h  m  s      h  m    °    h  m    °    h  m    °"),
  };
  for (size_t k = 0; k < headings.size(); ++k) EXPECT_EQ(At(table, static_cast<int>(k) + 1), headings[k]) << k;

  ASSERT_EQ(table.days.size(), 5u);
  const char* dates[] = {"1990 Jan  1", "1990 Jan  2", "1990 Jan  3", "1990 Jan  4", "1990 Jan  5"};
  for (size_t k = 0; k < 5; ++k) {
    const std::string& line = table.days[k];
    EXPECT_EQ(Columns(line, 2, 12), dates[k]);
    EXPECT_EQ(line.size(), 79u) << line;  // record columns 2 to 80
    EXPECT_EQ(Columns(line, 49, 50), " (");
    EXPECT_EQ(Columns(line, 54, 54), ")");
    EXPECT_EQ(Columns(line, 62, 64), " (s");
    EXPECT_EQ(Columns(line, 67, 67), ")");
    EXPECT_EQ(Columns(line, 75, 76), " (");
    EXPECT_EQ(Columns(line, 80, 80), ")");
  }
  ExpectLinesAgreeWithReference(table.days, FindCase(0, 40.0, -90.0, 2447892.5));

  // The offer, then the table whose title overprints the F1/F2 line.
  const int offer = FindLine(table.lines, kTwilightQuestion);
  ASSERT_EQ(offer, table.title + 8 + 5);
  EXPECT_EQ(table.lines[static_cast<size_t>(offer) + 1], kTwilightKeys);
  const auto twilight = TwilightTable(table);
  ASSERT_EQ(twilight.size(), 13u) << session.screen;
  EXPECT_EQ(twilight[0], AtColumn(33, "Times of Twilight"));
  EXPECT_EQ(twilight[1], AtColumn(40, "for"));
  EXPECT_EQ(twilight[2], "Longitude:W  90 00.0         Latitude:N  40 00.0        Time Zone: UT -6");
  EXPECT_EQ(twilight[3], "");
  EXPECT_EQ(twilight[4], AtColumn(24, "Civil              Nautical          Astronomical"));
  EXPECT_EQ(twilight[5], AtColumn(5, "Date         Morning   Evening   Morning   Evening   Morning   Evening"));
  EXPECT_EQ(twilight[6], AtColumn(20, "h  m      h  m      h  m      h  m      h  m      h  m"));
  for (size_t k = 0; k < 5; ++k) {
    const std::string& row = twilight[7 + k];
    EXPECT_EQ(Columns(row, 2, 12), dates[k]);
    EXPECT_EQ(row.size(), 73u) << row;  // six fields of ten, the last blank included
    // Morning before evening, civil nearest the rise.
    const double civilMorning = PrintedMinutes(' ', Columns(row, 19, 23));
    const double nauticalMorning = PrintedMinutes(' ', Columns(row, 39, 43));
    const double astronomicalMorning = PrintedMinutes(' ', Columns(row, 59, 63));
    EXPECT_LT(astronomicalMorning, nauticalMorning);
    EXPECT_LT(nauticalMorning, civilMorning);
    EXPECT_LT(civilMorning, PrintedMinutes(' ', Columns(table.days[k], 44, 48)));
    EXPECT_LT(PrintedMinutes(' ', Columns(table.days[k], 70, 74)), PrintedMinutes(' ', Columns(row, 29, 33)));
  }
  EXPECT_EQ(twilight[12], "");
  EXPECT_EQ(table.lines[static_cast<size_t>(offer) + 15], kPauseLine);

  // The file: headings, lines, then the whole twilight table, as on the
  // screen without trailing blanks.
  std::string expected;
  for (int k = 0; k <= 7; ++k) expected += e2e::WithoutTrailingBlanks(Cp437(At(table, k))) + "\n";
  for (const std::string& line : table.days) expected += e2e::WithoutTrailingBlanks(line) + "\n";
  for (const std::string& line : twilight) expected += e2e::WithoutTrailingBlanks(line) + "\n";
  EXPECT_EQ(session.File("out.txt"), expected);
}

TEST(RiseSetSession, MoonInMarch) {
  const auto session = RunSession(SetValues({"900301", "", "", "", ""}) + kF6 + "MOON\n\n" + kF10);
  const Table table = ReadTable(session, "MOON    ");
  ASSERT_GE(table.title, 0) << session.screen;
  ASSERT_EQ(table.days.size(), 5u) << session.screen;
  ExpectLinesAgreeWithReference(table.days, FindCase(10, 40.0, -90.0, 2447951.5));
  // Not the Sun: no twilight offer, the pause right after the lines.
  EXPECT_EQ(At(table, 8 + 5), kPauseLine);
  EXPECT_EQ(FindLineContaining(table.lines, kTwilightQuestion), -1);
}

TEST(RiseSetSession, SiriusAtSixtyNorth) {
  const auto session =
      RunSession(SetValues({"900301", "60", "", "5", ""}) + kF6 + "SIRIUS\n\n" + kF10);
  const Table table = ReadTable(session, "SIRIUS  ");
  ASSERT_EQ(table.days.size(), 5u) << session.screen;
  ExpectLinesAgreeWithReference(table.days, FindCase(-18, 60.0, -90.0, 2447951.5));
  // Declination -16.7 degrees: 13.3 degrees high, 13.4 with refraction.
  for (const auto& line : table.days) EXPECT_EQ(Columns(line, 62, 67), " (s13)") << line;
}

TEST(RiseSetSession, CircumpolarAndNeverRisingStars) {
  const auto polaris = RunSession(kF6 + "POLARIS\n\n" + kF10);
  Table table = ReadTable(polaris, "POLARIS ");
  ASSERT_EQ(table.days.size(), 5u) << polaris.screen;
  for (const auto& line : table.days) {
    EXPECT_EQ(Columns(line, 43, 54), " ** ** (***)") << line;
    // Apparent declination about 89.22 degrees: 40.8 degrees above the north point.
    EXPECT_EQ(Columns(line, 62, 67), " (n41)") << line;
    EXPECT_EQ(Columns(line, 69, 80), " ** ** (***)") << line;
  }
  const auto achernar = RunSession(kF6 + "ACHERNAR\n\n" + kF10);
  table = ReadTable(achernar, "ACHERNAR");
  ASSERT_EQ(table.days.size(), 5u) << achernar.screen;
  for (const auto& line : table.days) {
    EXPECT_EQ(Columns(line, 43, 54), " -- -- (---)") << line;
    EXPECT_EQ(Columns(line, 62, 80), " (s--)  -- -- (---)") << line;
  }
}

TEST(RiseSetSession, SixtyNorthInJuneHasNoNauticalNight) {
  const auto session = RunSession(SetValues({"900621", "60", "", "3", ""}) + kF6 + "SUN\n" + kF1 + "\n" + kF10);
  const Table table = ReadTable(session, "SUN     ");
  ASSERT_EQ(table.days.size(), 3u) << session.screen;
  const auto twilight = TwilightTable(table);
  ASSERT_EQ(twilight.size(), 11u) << session.screen;
  for (size_t k = 7; k < 10; ++k) {
    const std::string& row = twilight[k];
    EXPECT_NE(Columns(row, 19, 23), "// //") << row;
    EXPECT_NE(Columns(row, 29, 33), "// //") << row;
    EXPECT_EQ(Columns(row, 35, 74), "    // //     // //     // //     // // ") << row;
  }
}

TEST(RiseSetSession, PolarDayAndPolarNightAtSeventyFiveNorth) {
  auto session = RunSession(SetValues({"900621", "75", "", "3", ""}) + kF6 + "SUN\n" + kF1 + "\n" + kF10);
  Table table = ReadTable(session, "SUN     ");
  ASSERT_EQ(table.days.size(), 3u) << session.screen;
  for (const auto& line : table.days) {
    EXPECT_EQ(Columns(line, 43, 54), " ** ** (***)") << line;
    EXPECT_EQ(Columns(line, 69, 80), " ** ** (***)") << line;
  }
  auto twilight = TwilightTable(table);
  ASSERT_EQ(twilight.size(), 11u);
  for (size_t k = 7; k < 10; ++k) {
    EXPECT_EQ(Columns(twilight[k], 15, 74),
              "    ** **     ** **     ** **     ** **     ** **     ** ** ");
  }

  session = RunSession(SetValues({"901221", "75", "", "3", ""}) + kF6 + "SUN\n" + kF1 + "\n" + kF10);
  table = ReadTable(session, "SUN     ");
  ASSERT_EQ(table.days.size(), 3u) << session.screen;
  for (const auto& line : table.days) {
    EXPECT_EQ(Columns(line, 43, 54), " -- -- (---)") << line;
    EXPECT_EQ(Columns(line, 62, 80), " (s--)  -- -- (---)") << line;
  }
  twilight = TwilightTable(table);
  ASSERT_EQ(twilight.size(), 11u);
  for (size_t k = 7; k < 10; ++k) {
    EXPECT_EQ(Columns(twilight[k], 15, 34), "    ## ##     ## ## ") << twilight[k];
    EXPECT_NE(Columns(twilight[k], 39, 43), "## ##") << twilight[k];
    EXPECT_NE(Columns(twilight[k], 59, 63), "## ##") << twilight[k];
  }
}

TEST(RiseSetSession, EastLongitudeOpensWithTheTransitBefore) {
  const auto session = RunSession(SetValues({"900301", "", "120", "4", "8"}) + kF6 + "MOON\n\n" + kF10);
  const Table table = ReadTable(session, "MOON    ");
  ASSERT_EQ(table.days.size(), 5u) << session.screen;
  EXPECT_EQ(At(table, 2), AtColumn(13, "│   for Greenwich Meridian  │   for location:  Longitude E 120 00.0"));
  EXPECT_EQ(At(table, 4), AtColumn(13, "│                           │                  Time Zone   UT +8"));
  // The short line: date, Julian date and time of the transit before the first reported one.
  const std::string& first = table.days[0];
  EXPECT_EQ(first.size(), 39u) << first;
  EXPECT_EQ(Columns(first, 2, 12), "1990 Feb 28");
  const Case reference = FindCase(10, 40.0, 120.0, 2447951.5);
  const double jd = std::stod(Columns(first, 15, 28));
  EXPECT_NEAR(jd, Nearest(reference, 1, jd)->jd, 7e-7);
  EXPECT_LT(std::stod(Columns(table.days[1], 15, 28)) - jd, 1.1);
  EXPECT_EQ(Columns(table.days[1], 2, 12), "1990 Mar  1");
  const std::vector<std::string> lines(table.days.begin() + 1, table.days.end());
  ExpectLinesAgreeWithReference(lines, reference);
}

TEST(RiseSetSession, TimeZoneZeroAndNoLines) {
  const auto session = RunSession(SetValues({"", "", "0", "0", "0"}) + kF6 + "SUN\n" + kF1 + "\n" + kF10);
  const Table table = ReadTable(session, "SUN     ");
  ASSERT_GE(table.title, 0) << session.screen;
  EXPECT_EQ(At(table, 4), AtColumn(13, "│                           │                  Time Zone   UT"));
  EXPECT_TRUE(table.days.empty());
  EXPECT_EQ(At(table, 8), kTwilightQuestion);
  const auto twilight = TwilightTable(table);
  ASSERT_EQ(twilight.size(), 8u) << session.screen;
  EXPECT_EQ(twilight[2], "Longitude:    0 00.0         Latitude:N  40 00.0        Time Zone: UT  0");
  EXPECT_EQ(twilight[7], "");
}

TEST(RiseSetSession, F2DeclinesTheTwilightTableWithoutAPause) {
  const auto session = RunSession(kF2 + "out.txt\n\n" + kF6 + "SUN\n" + kF2 + kF10);
  const Table table = ReadTable(session, "SUN     ");
  ASSERT_EQ(table.days.size(), 5u) << session.screen;
  const int keys = FindLine(table.lines, kTwilightKeys);
  ASSERT_GE(keys, 0);
  EXPECT_EQ(FindLine(table.lines, kPauseLine, keys), -1);
  EXPECT_GE(FindLine(table.lines, kMenuTop, keys), 0);
  EXPECT_EQ(session.File("out.txt").find("Twilight"), std::string::npos);
  EXPECT_NE(session.File("out.txt").find("Topocentric"), std::string::npos);
}

TEST(RiseSetSession, StartTooCloseToTheFirstDateOfTheTables) {
  // 1960 December 16: the search looks two days back, before December 15,
  // the first date of the editions.
  const auto session = RunSession(SetValues({"601216", "", "", "", ""}) + kF6 + "SUN\n\n" + kF10);
  const Table table = ReadTable(session, "SUN     ");
  ASSERT_GE(table.title, 0) << session.screen;
  EXPECT_EQ(At(table, 8), "Julian Date before first allowed date.");
  EXPECT_EQ(At(table, 9), "");
  EXPECT_EQ(At(table, 10), kPauseLine);
  EXPECT_EQ(FindLineContaining(table.lines, kTwilightQuestion), -1);
  // Two days later the first line is there.
  const auto later = RunSession(SetValues({"601218", "", "", "1", ""}) + kF6 + "SUN\n" + kF2 + kF10);
  EXPECT_EQ(ReadTable(later, "SUN     ").days.size(), 1u) << later.screen;
}

// The table stops at the line whose events the search cannot reach before
// the last date of the tables, 2060 January 19 (at 40 degrees north, and
// with Venus at 75 degrees south): the message, then the pause.
TEST(RiseSetSession, TableEndsAtTheLastDateOfTheTables) {
  for (const Values& values : {Values{"2060-01-15", "", "", "10", ""}, Values{"2060-01-10", "-75", "-60", "10", "0"}}) {
    const auto session = RunSession(SetValues(values) + kF6 + "VENUS\n\n" + kF10);
    const Table table = ReadTable(session, "VENUS   ");
    ASSERT_GE(table.title, 0) << session.screen;
    ASSERT_FALSE(table.days.empty());
    EXPECT_LT(table.days.size(), 10u);
    const size_t after = static_cast<size_t>(table.title) + 8 + table.days.size();
    EXPECT_EQ(table.lines[after], "Julian Date after last allowed date.") << session.screen;
    EXPECT_EQ(table.lines[after + 1], "");
    EXPECT_EQ(table.lines[after + 2], kPauseLine);
  }
}

TEST(RiseSetSession, NamesNotFoundBlankAndTheEarth) {
  auto session = RunSession(kF6 + "XYZZY\n\nMARS\n\n" + kF10);
  auto lines = session.Lines();
  const int miss = FindLine(lines, "Name not found.  Try again.");
  ASSERT_GE(miss, 0) << session.screen;
  EXPECT_EQ(lines[static_cast<size_t>(miss) + 1], kPauseLine);
  EXPECT_EQ(ReadTable(session, "MARS    ").days.size(), 5u);

  session = RunSession(kF6 + "   \n" + kF10);
  EXPECT_EQ(FindLineContaining(session.Lines(), "Topocentric"), -1);
  EXPECT_EQ(FindLine(session.Lines(), kPauseLine), -1);

  session = RunSession(kF6 + "EARTH\n\n" + kF10);
  const Table table = ReadTable(session, "EARTH   ");
  ASSERT_GE(table.title, 0) << session.screen;
  EXPECT_EQ(At(table, 8), "No place can be formed for this object.");
  EXPECT_EQ(At(table, 9), kPauseLine);
}

TEST(RiseSetSession, LargestLineCountEndsAtTheWindow) {
  const auto session = RunSession(SetValues({"2059-01-01", "", "", "32767", ""}) + kF6 + "SIRIUS\n\n" + kF10);
  const Table table = ReadTable(session, "SIRIUS  ");
  // From 2059 January 1 to the last date of the editions, 2060 January 19:
  // about 384 sidereal days.
  EXPECT_GE(table.days.size(), 380u);
  EXPECT_LE(table.days.size(), 386u);
  EXPECT_GE(FindLine(table.lines, "Julian Date after last allowed date."), 0);
}

}  // namespace

}  // namespace astrotab
