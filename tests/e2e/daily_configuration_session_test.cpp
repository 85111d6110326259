// Sessions of the Daily Configuration table (F8) through the real program.
// The lines are compared with tests/e2e/data/daily_configuration_reference.csv
// (ERFA on the raw DE200, made by tools/daily_configuration_reference.py):
// the order of the bodies, the direction letters and the Moon's phase label
// exactly; every number to its last printed digit, up to one unit of
// rounding there. The table is made at reduced accuracy, within 2" of the
// full-accuracy places of the reference; that, and the hundredths the
// reference's illumination geometry may differ by, widen each bound by a
// little more than half a unit of the last digit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::Columns;
using e2e::AtColumn;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::RunSession;
using e2e::kPauseLine;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF7(e2e::kF7), kF8(e2e::kF8), kF10(e2e::kF10);

// A screen line with each text at its record column.
std::string Placed(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string line;
  for (const auto& [column, text] : texts) {
    // Columns count characters; the degree sign is two bytes of UTF-8.
    const size_t at = static_cast<size_t>(column - 2);
    size_t characters = 0;
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
    if (characters < at) line.append(at - characters, ' ');
    line += text;
  }
  return line;
}

const std::string kTitlePrefix = "Geocentric Configurations for ";
const std::string kHeading1 = Placed({{45, "Position wrt Sun"}, {64, "(Moon Phase)"}});
const std::string kHeading2 = Placed({{2, "Object "}, {15, "RA"}, {26, "Dec"}, {36, "Dist"}, {46, "HA Diff"},
                                      {56, "Elong"}, {66, "Mag"}, {71, "Dia"}, {77, "%Il"}});
const std::string kHeading3 =
    Placed({{14, "h  m  s"}, {26, "°"}, {30, "'"}, {37, "AU"}, {49, "h  m"}, {60, "°"}, {73, "\""}});

// The output file holds the screen's lines in code page 437 (the degree
// sign is byte 0xF8).
std::string InCodePage437(const std::string& text) {
  const std::string degree = "°";
  std::string bytes;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, degree.size(), degree) == 0) {
      bytes += '\xF8';
      at += degree.size() - 1;
    } else {
      bytes += text[at];
    }
  }
  return bytes;
}

struct Reference {
  std::string name;
  int rank = 0;
  double ra = 0.0, dec = 0.0, distance = 0.0, elongation = 0.0, hours = 0.0;
  std::string letter;
  double longitudeDifference = 0.0;
  std::string label;
  double magnitude = 0.0, diameter = 0.0, fraction = 0.0;
};

std::map<double, std::vector<Reference>> LoadReference() {
  std::ifstream in(ASTRO_E2E_DATA_DIR "/daily_configuration_reference.csv");
  std::map<double, std::vector<Reference>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("jd_tdt,", 0) == 0) continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) f.push_back(field);
    f.resize(14);
    Reference r;
    r.name = f[1];
    r.rank = std::stoi(f[2]);
    r.ra = std::stod(f[3]);
    r.dec = std::stod(f[4]);
    r.distance = std::stod(f[5]);
    r.elongation = std::stod(f[6]);
    r.hours = std::stod(f[7]);
    r.letter = f[8];
    r.longitudeDifference = std::stod(f[9]);
    r.label = f[10];
    r.magnitude = std::stod(f[11]);
    r.diameter = std::stod(f[12]);
    r.fraction = std::stod(f[13]);
    rows[std::stod(f[0])].push_back(r);
  }
  return rows;
}

const std::vector<Reference>& ReferenceAt(double jd) {
  static const auto rows = LoadReference();
  static const std::vector<Reference> none;
  const auto found = rows.find(jd);
  EXPECT_NE(found, rows.end()) << "no reference rows for " << jd;
  return found == rows.end() ? none : found->second;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string SetStartDate(const std::string& date) { return kF1 + kF1 + date + "\n" + kF7; }

// The table of one instant: the title, the headings and the nine lines
// against the reference, in the reference's order.
void ExpectTable(const std::vector<std::string>& lines, int title, const std::string& titleText, double jd) {
  ASSERT_GE(title, 0);
  ASSERT_GT(lines.size(), static_cast<size_t>(title) + 13);
  const auto at = [&](int k) -> const std::string& { return lines[static_cast<size_t>(title + k)]; };
  EXPECT_EQ(at(0), AtColumn(12, kTitlePrefix + titleText + " TDT"));
  EXPECT_EQ(at(1), kHeading1);
  EXPECT_EQ(at(2), kHeading2);
  EXPECT_EQ(at(3), kHeading3);
  EXPECT_EQ(at(13), kPauseLine);

  std::vector<Reference> reference = ReferenceAt(jd);
  ASSERT_EQ(reference.size(), 9u);
  std::sort(reference.begin(), reference.end(), [](const Reference& a, const Reference& b) { return a.rank < b.rank; });
  for (size_t k = 0; k < reference.size(); ++k) {
    const Reference& r = reference[k];
    const std::string& line = at(static_cast<int>(k) + 4);
    SCOPED_TRACE(std::to_string(jd) + " " + r.name + "\n" + line);
    std::string name = r.name;
    name.resize(8, ' ');
    ASSERT_EQ(Columns(line, 2, 9), name);
    EXPECT_EQ(Columns(line, 10, 12), "   ");
    // Whole seconds of time, tenths of a minute of arc, 4 decimals of AU.
    EXPECT_NEAR(e2e::ParseSexagesimal(Columns(line, 13, 20)), r.ra, (0.5 + 0.14) / 3600.0);
    EXPECT_NEAR(e2e::ParseSexagesimal(Columns(line, 24, 31)), r.dec, (0.05 + 0.04) / 60.0);
    EXPECT_NEAR(std::stod(Columns(line, 35, 41)), r.distance, 0.5e-4 + 1e-7);
    if (r.name == "SUN") {
      EXPECT_EQ(line.size(), 40u);  // the Sun's line ends after the distance
      continue;
    }
    EXPECT_EQ(line.size(), 78u);
    // Whole minutes of the hour-angle difference, with its sign.
    const std::string hours = Columns(line, 45, 52);
    if (std::fabs(r.hours) * 60.0 > 0.51) {
      EXPECT_NE(hours.find(r.hours < 0.0 ? '-' : '+'), std::string::npos);
    }
    EXPECT_NEAR(e2e::ParseSexagesimal(hours), r.hours, (0.5 + 0.01) / 60.0);
    const int elongation = std::stoi(Columns(line, 57, 60));
    EXPECT_NEAR(elongation, std::fabs(r.elongation), 0.5 + 0.001);
    EXPECT_EQ(Columns(line, 56, 56), elongation >= 1 && elongation <= 179 ? r.letter : " ");
    EXPECT_NEAR(std::stoi(Columns(line, 77, 79)), 100.0 * r.fraction, 0.5 + 0.01);
    if (r.name == "MOON") {
      EXPECT_EQ(Trimmed(Columns(line, 63, 73)), "(" + r.label + ")");
      EXPECT_EQ(Columns(line, 63, 73).size(), 11u);
    } else {
      EXPECT_NEAR(std::stod(Columns(line, 65, 68)), r.magnitude, 0.05 + 0.01);
      EXPECT_NEAR(std::stoi(Columns(line, 72, 73)), r.diameter, 0.5 + 0.02);
    }
  }
}

// The instants of the reference; the title's date and time were worked out
// separately from each Julian date.
struct Instant {
  const char* typed;  // the start date as typed
  double jd;
  const char* title;
};

TEST(DailyConfigurationSession, InstantsAcrossTheWindow) {
  const Instant instants[] = {
      {"2447910.38765", 2447910.38765, "1990 Jan 18 AT 21 18 13"},  // last quarter; Venus N
      {"2447918.25", 2447918.25, "1990 Jan 26 AT 18 00 00"},        // new Moon, S
      {"2447925.27317", 2447925.27317, "1990 Feb  2 AT 18 33 22"},  // 90 deg east: first quarter
      {"2447925.42493", 2447925.42493, "1990 Feb  2 AT 22 11 54"},  // 92 deg east: first quarter
      {"2447925.57673", 2447925.57673, "1990 Feb  3 AT  1 50 29"},  // 94 deg east: gibbous
      {"2447932.30325", 2447932.30325, "1990 Feb  9 AT 19 16 41"},  // full Moon at 180: no letter
      {"900317.0", 2447967.5, "1990 Mar 17 AT  0 00 00"},           // Mercury S
      {"2448006.9", 2448006.9, "1990 Apr 25 AT  9 36 00"},          // crescent Moon N
      {"900715.0", 2448087.5, "1990 Jul 15 AT  0 00 00"},           // Jupiter at 0, Saturn at 180
      {"901019.0", 2448183.5, "1990 Oct 19 AT  0 00 00"},           // Mercury N, Moon S
      {"910116.0", 2448272.5, "1991 Jan 16 AT  0 00 00"},           // new Moon at 0: no letter
  };
  for (const Instant& instant : instants) {
    const auto session = RunSession(SetStartDate(instant.typed) + kF8 + "\n" + kF10);
    const auto lines = session.Lines();
    ExpectTable(lines, FindLineContaining(lines, kTitlePrefix), instant.title, instant.jd);
    EXPECT_EQ(session.exitStatus, 0);
  }
}

// The default start date, 1990 January 1 0h TDT, with the output file open:
// from west to east of the Sun Mars, Uranus, the Sun, Neptune, Saturn,
// Mercury, Venus, the Moon (crescent) and Jupiter; the file receives the
// same records in the same order.
TEST(DailyConfigurationSession, DefaultInstantWithTheOutputFileOpen) {
  const auto session = RunSession(kF2 + "day.txt\n\n" + kF8 + "\n" + kF10);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(12, kTitlePrefix + "1990 Jan  1 AT  0 00 00 TDT"));
  ASSERT_GE(title, 0) << session.screen;
  ExpectTable(lines, title, "1990 Jan  1 AT  0 00 00", 2447892.5);
  const char* order[] = {"MARS", "URANUS", "SUN", "NEPTUNE", "SATURN", "MERCURY", "VENUS", "MOON", "JUPITER"};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(Trimmed(Columns(lines[static_cast<size_t>(title + 4 + k)], 2, 9)), order[k]);
  EXPECT_EQ(Trimmed(Columns(lines[static_cast<size_t>(title + 11)], 63, 73)), "(CRESCENT)");

  std::string expected;
  for (int k = 0; k < 13; ++k) expected += InCodePage437(lines[static_cast<size_t>(title + k)]) + "\n";
  EXPECT_EQ(session.File("day.txt"), expected);
}

// Instants whose places lie outside the window of the tables: the title
// and headings, the engine's message once, no line, the pause, the menu.
TEST(DailyConfigurationSession, InstantsOutsideTheWindow) {
  struct Case {
    const char* typed;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      // The first allowed TDB date of the editions, 1960 December 15.0, is a
      // little after this TDT instant.
      {"2437283.5", "1960 Dec 15 AT  0 00 00", "Julian Date before first allowed date."},
      // Neptune's light left it four hours earlier, before the tables begin.
      {"2437283.6", "1960 Dec 15 AT  2 24 00", "Julian Date before first allowed date."},
      // TDB is 0.40 ms ahead of this TDT instant, just past the last date,
      // 2060 January 19.0.
      {"2473477.5", "2060 Jan 19 AT  0 00 00", "Julian Date after last allowed date."},
      {"500101.0", "1950 Jan  1 AT  0 00 00", "Julian Date before first allowed date."},
      {"1e300", "**** *** ** AT ******** TDT", "Julian Date after last allowed date."},
  };
  for (const Case& c : cases) {
    const auto session = RunSession(SetStartDate(c.typed) + kF8 + "\n" + kF10);
    const auto lines = session.Lines();
    const int title = FindLineContaining(lines, kTitlePrefix);
    ASSERT_GE(title, 0) << c.typed << "\n" << session.screen;
    std::string titleText = c.title;
    if (titleText.find("TDT") == std::string::npos) titleText += " TDT";
    EXPECT_EQ(lines[static_cast<size_t>(title)], AtColumn(12, kTitlePrefix + titleText)) << c.typed;
    EXPECT_EQ(lines[static_cast<size_t>(title + 3)], kHeading3);
    EXPECT_EQ(lines[static_cast<size_t>(title + 4)], c.message) << c.typed;
    EXPECT_EQ(lines[static_cast<size_t>(title + 5)], "");
    EXPECT_EQ(lines[static_cast<size_t>(title + 6)], kPauseLine);
    EXPECT_EQ(e2e::CountOccurrences(session.screen, "allowed date."), 1) << c.typed;
    EXPECT_GE(FindLineContaining(lines, "║ F8 │ Daily Configuration ║", title), 0);
    EXPECT_EQ(session.exitStatus, 0);
  }
}

// Each run computes every entry anew: a failed run before, or a full-accuracy
// table of another command, leaves no trace in the next table.
TEST(DailyConfigurationSession, RepeatedRunsGiveTheSameTable) {
  const auto table = [](const e2e::Session& session, int from) {
    const auto lines = session.Lines();
    const int title = FindLineContaining(lines, kTitlePrefix + "1990 Jan  1", from);
    std::vector<std::string> rows;
    for (int k = 0; title >= 0 && k < 13 && static_cast<size_t>(title + k) < lines.size(); ++k) {
      rows.push_back(lines[static_cast<size_t>(title + k)]);
    }
    return rows;
  };
  const auto alone = RunSession(kF8 + "\n" + kF10);
  const auto once = table(alone, 0);
  ASSERT_EQ(once.size(), 13u) << alone.screen;
  const auto again = RunSession(SetStartDate("2448275.5") + kF8 + "\n" + kF3 + kF1 + "MOON\n\n" +
                                SetStartDate("900101.0") + kF8 + "\n" + kF8 + "\n" + kF10);
  const auto lines = again.Lines();
  const int first = FindLineContaining(lines, kTitlePrefix + "1990 Jan  1");
  ASSERT_GE(first, 0) << again.screen;
  EXPECT_EQ(table(again, 0), once);
  EXPECT_EQ(table(again, first + 1), once);
}

}  // namespace

}  // namespace astrotab
