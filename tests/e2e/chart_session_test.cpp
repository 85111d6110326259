// The charts' figures against the menu's tables, face against face, through
// the real program: the planets chart's elongations and sides against the
// Daily Configuration table (F8) of the same instants, the daylight chart's
// events against the Rise & Set Times table (F6) with its twilight table of
// the same days and place, and the command's exit statuses as a shell sees
// them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::Columns;
using e2e::FindLineContaining;
using e2e::RunSession;
using e2e::SessionOptions;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF5(e2e::kF5), kF6(e2e::kF6), kF7(e2e::kF7),
    kF8(e2e::kF8), kF10(e2e::kF10);

std::vector<std::map<std::string, std::string>> ReadCsv(const std::string& text) {
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> names;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string field;
    while (std::getline(cells, field, ',')) fields.push_back(field);
    if (names.empty()) {
      names = fields;
      continue;
    }
    std::map<std::string, std::string> row;
    for (size_t k = 0; k < names.size(); ++k) row[names[k]] = k < fields.size() ? fields[k] : "";
    rows.push_back(row);
  }
  return rows;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

// The planets chart's elongation of each planet on a day is the elongation
// F8 prints for the same instant (TDT), to its whole degree, with the same
// direction letter. F8 computes at reduced accuracy (within 2" of the
// chart's full accuracy), which can move a value across a half degree only
// within 0.001 degree of it.
TEST(ChartSession, PlanetsElongationsAreTheDailyConfigurationsOfTheSameInstants) {
  SessionOptions options;
  options.arguments = {"chart", "planets", "--year", "2027", "--format", "csv"};
  const auto chart = RunSession("", options);
  ASSERT_EQ(chart.exitStatus, 0) << chart.errors;
  const auto rows = ReadCsv(chart.screen);
  ASSERT_EQ(rows.size(), 5u * 365u + 13u);

  int compared = 0;
  for (int day = 3; day < 365; day += 41) {
    std::map<std::string, const std::map<std::string, std::string>*> planets;
    std::string jdTdt;
    for (const auto& row : rows) {
      if (row.at("record") != "day") continue;
      if (std::stod(row.at("jd_ut")) != 2461406.5 + day) continue;
      planets[Upper(row.at("planet"))] = &row;
      jdTdt = row.at("jd_tdt");
    }
    ASSERT_EQ(planets.size(), 5u) << day;
    // The instant typed as F8 takes it: a Julian date of TDT, to 1e-6 day
    // (the planets move less than 1e-5 degree in it).
    char typed[32];
    std::snprintf(typed, sizeof typed, "%.6f", std::stod(jdTdt));
    const auto session = RunSession(kF1 + kF1 + typed + "\n" + kF7 + kF8 + "\n" + kF10);
    const auto lines = session.Lines();
    const int title = FindLineContaining(lines, "Geocentric Configurations for ");
    ASSERT_GE(title, 0) << typed;
    for (int k = 4; k < 13; ++k) {
      const std::string& line = lines.at(static_cast<size_t>(title + k));
      std::string name = Columns(line, 2, 9);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (planets.count(name) == 0) continue;
      SCOPED_TRACE(std::string(typed) + "\n" + line);
      const auto& row = *planets.at(name);
      const double elongation = std::stod(row.at("elongation_deg"));
      const int printed = std::stoi(Columns(line, 57, 60));
      EXPECT_NEAR(printed, std::fabs(elongation), 0.5 + 0.001);
      const std::string letter = Columns(line, 56, 56);
      if (letter != " ") {
        EXPECT_EQ(letter, row.at("side"));
      }
      ++compared;
    }
  }
  EXPECT_EQ(compared, 9 * 5);
}

// The daylight chart's CSV lines by date, body and event, and its dates in order.
struct DaylightRows {
  std::map<std::string, std::map<std::string, std::string>> byKey;  // "2027-03-10 Sun rise"
  std::vector<std::string> dates;
  std::map<std::string, size_t> dateIndex;

  // The kind of an event on the dates before and after a date agrees with
  // the date's: no transition between the table's span and the date's.
  bool SteadyAround(const std::string& date, const std::string& bodyEvent) const {
    const size_t k = dateIndex.at(date);
    if (k == 0 || k + 1 >= dates.size()) return false;
    const std::string& kind = byKey.at(date + " " + bodyEvent).at("kind");
    return byKey.at(dates[k - 1] + " " + bodyEvent).at("kind") == kind &&
           byKey.at(dates[k + 1] + " " + bodyEvent).at("kind") == kind;
  }
};
DaylightRows DaylightChartRows(const std::vector<std::string>& arguments) {
  SessionOptions options;
  options.arguments = arguments;
  const auto chart = RunSession("", options);
  EXPECT_EQ(chart.exitStatus, 0) << chart.errors;
  DaylightRows rows;
  for (const auto& row : ReadCsv(chart.screen)) {
    rows.byKey[row.at("date") + " " + row.at("body") + " " + row.at("event")] = row;
    if (rows.dateIndex.count(row.at("date")) == 0) {
      rows.dateIndex[row.at("date")] = rows.dates.size();
      rows.dates.push_back(row.at("date"));
    }
  }
  EXPECT_EQ(rows.dates.size(), 365u);
  return rows;
}

// "2027 Mar 10" as the CSV writes it, "2027-03-10".
std::string IsoDate(const std::string& shown) {
  static const std::string kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char text[16];
  std::snprintf(text, sizeof text, "%s-%02d-%02d", shown.substr(0, 4).c_str(),
                static_cast<int>(kMonths.find(shown.substr(5, 3)) / 3 + 1), std::stoi(shown.substr(9, 2)));
  return text;
}

// The F6 text of an event as the chart's CSV gives it: the time "hh mm"
// (hours without a leading zero) or the table's mark of its kind.
std::string AsTableText(const std::map<std::string, std::string>& row, bool twilight) {
  const std::string& kind = row.at("kind");
  if (kind == "occurs") {
    const int hours = std::stoi(row.at("time").substr(0, 2));
    char text[8];
    std::snprintf(text, sizeof text, "%2d %s", hours, row.at("time").substr(3, 2).c_str());
    return text;
  }
  if (kind == "always_up") return "** **";
  if (twilight && kind == "all_night") return "// //";
  if (twilight && kind == "above_depression") return "-- --";
  if (twilight && kind == "below_depression") return "## ##";
  if (!twilight && kind == "never_up") return "-- --";
  return "?" + kind;
}

struct DaylightCase {
  const char* latitude;
  const char* longitude;
  const char* zone;
  const char* start;
  const char* body;
};

// Every event of the F6 table on its line's date (unmarked) is the chart's
// event of that date, to the printed minute, or the same mark; an event F6
// shows on another date ("p" or "f" before it) is the other date's business.
TEST(ChartSession, DaylightEventsAreTheRiseAndSetTablesOfTheSameDays) {
  const DaylightCase cases[] = {
      {"52.5", "13.4", "1", "2027-03-10", "SUN"},    // Berlin, the equinox near
      {"52.5", "13.4", "1", "2027-06-08", "SUN"},    // twilight all night
      {"52.5", "13.4", "1", "2027-03-10", "MOON"},
      {"69.65", "18.96", "1", "2027-05-08", "SUN"},  // Tromso: the midnight sun begins
      {"69.65", "18.96", "1", "2027-11-18", "SUN"},  // the polar night begins
      {"-33.9", "151.2", "10", "2027-12-20", "MOON"},  // Sydney
  };
  constexpr int kDays = 25;
  std::map<std::string, DaylightRows> charts;
  int compared = 0;
  int marks = 0;
  for (const DaylightCase& c : cases) {
    const std::string site = std::string(c.latitude) + " " + c.longitude + " " + c.zone;
    if (charts.count(site) == 0) {
      charts[site] = DaylightChartRows({"chart", "daylight", "--year", "2027", "--lat", c.latitude, "--lon",
                                        c.longitude, "--zone", c.zone, "--format", "csv"});
    }
    const DaylightRows& rows = charts[site];
    const bool sun = std::string(c.body) == "SUN";
    const std::string keys = kF1 + kF1 + c.start + "\n" + kF2 + c.latitude + "\n" + kF3 + c.longitude + "\n" + kF5 +
                             std::to_string(kDays) + "\n" + kF6 + c.zone + "\n" + kF7 + kF6 + c.body + "\n" +
                             (sun ? kF1 : std::string()) + "\n" + kF10;
    const auto session = RunSession(keys);
    const auto lines = session.Lines();
    const int title = FindLineContaining(lines, std::string("Topocentric Ephemeris of ") + c.body);
    ASSERT_GE(title, 0) << site << " " << c.start;
    const auto expect = [&](const std::string& line, const std::string& event, int markColumn, bool twilight) {
      const std::string date = IsoDate(Columns(line, 2, 12));
      const std::string bodyEvent = std::string(sun ? "Sun" : "Moon") + " " + event;
      const std::string key = date + " " + bodyEvent;
      if (rows.byKey.count(key) == 0) return;
      const std::string mark = Columns(line, markColumn, markColumn);
      const std::string text = Columns(line, markColumn + 1, markColumn + 5);
      SCOPED_TRACE(site + " " + key + "\n" + line);
      if (mark != " ") return;  // an event of another date
      const std::string expected = AsTableText(rows.byKey.at(key), twilight);
      if (text.find_first_of("0123456789") == std::string::npos) {
        // A mark: the chart's kind of the date where it holds on the dates
        // around too. On the day it changes the two may differ: the table's
        // line spans from one lower transit to the next, the chart's date
        // from midnight to midnight (the Sun that sets for a moment after
        // midnight sets on the date, not within the line).
        if (rows.SteadyAround(date, bodyEvent)) {
          EXPECT_EQ(text, expected);
          ++marks;
        }
        return;
      }
      EXPECT_EQ(text, expected);
      ++compared;
    };
    for (int k = title + 8; k < static_cast<int>(lines.size()); ++k) {
      const std::string& line = lines[static_cast<size_t>(k)];
      if (line.size() < 75 || line.compare(0, 2, "20") != 0) break;
      expect(line, "rise", 43, false);
      expect(line, "set", 69, false);
    }
    if (!sun) continue;
    const int twilight = FindLineContaining(lines, "Times of Twilight", title);
    ASSERT_GE(twilight, 0);
    const char* events[] = {"civil_dawn", "civil_dusk", "nautical_dawn", "nautical_dusk", "astronomical_dawn",
                            "astronomical_dusk"};
    for (int k = twilight + 7; k < static_cast<int>(lines.size()); ++k) {
      const std::string& line = lines[static_cast<size_t>(k)];
      if (line.size() < 70 || line.compare(0, 2, "20") != 0) break;
      for (int e = 0; e < 6; ++e) expect(line, events[e], 18 + 10 * e, true);
    }
  }
  std::printf("daylight against F6: %d times and %d marks compared\n", compared, marks);
  EXPECT_GE(compared, 380);
  EXPECT_GE(marks, 150);
}

TEST(ChartSession, ExitStatusesAsAShellSeesThem) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {{"chart", "--help"}, 0},
      {{"chart", "moon", "--year", "2027", "--format", "csv"}, 0},
      {{"chart", "moon", "--year", "2070", "--format", "csv"}, 1},
      {{"chart", "moon", "--year", "2027", "--output", "no/such/folder/moon.svg"}, 1},
      {{"chart", "moon", "--year", "2027"}, 2},
      {{"chart", "tides", "--format", "csv"}, 2},
  };
  for (const Case& c : cases) {
    SessionOptions options;
    options.arguments = c.arguments;
    const auto session = RunSession("", options);
    std::string shown;
    for (const std::string& word : c.arguments) shown += word + " ";
    EXPECT_EQ(session.exitStatus, c.status) << shown << session.errors;
    if (c.status != 0) {
      EXPECT_EQ(std::count(session.errors.begin(), session.errors.end(), '\n'), 1) << shown << session.errors;
      EXPECT_TRUE(session.screen.empty()) << shown;
    }
  }
}

}  // namespace

}  // namespace astrotab
