// The charts' figures against the menu's tables, face against face, through
// the real program: the planets chart's elongations and sides against the
// Daily Configuration table (F8) of the same instants, and the command's
// exit statuses as a shell sees them.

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

const std::string kF1(e2e::kF1), kF7(e2e::kF7), kF8(e2e::kF8), kF10(e2e::kF10);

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
