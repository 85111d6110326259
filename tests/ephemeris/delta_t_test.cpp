// Delta T at an instant: the compiled table against the CSV it comes from,
// and interpolated and extrapolated values worked out by hand from its rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "ephemeris/delta_t.h"

namespace astrotab {

namespace {

struct CsvRow {
  int year, month;
  double seconds;
};

std::vector<CsvRow> ReadCsv() {
  std::ifstream in(ASTRO_DELTA_T_CSV);
  std::vector<CsvRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("month", 0) == 0) continue;
    rows.push_back({std::stoi(line.substr(0, 4)), std::stoi(line.substr(5, 2)),
                    std::strtod(line.c_str() + line.find(',') + 1, nullptr)});
  }
  return rows;
}

TEST(DeltaT, TheCompiledTableIsTheCsv) {
  const auto csv = ReadCsv();
  const auto table = DeltaTTable();
  ASSERT_EQ(table.size(), csv.size());
  ASSERT_GT(csv.size(), 700u);
  for (std::size_t i = 0; i < csv.size(); ++i) {
    EXPECT_EQ(table[i].year, csv[i].year) << i;
    EXPECT_EQ(table[i].month, csv[i].month) << i;
    EXPECT_EQ(table[i].seconds, csv[i].seconds) << i;
    if (i > 0) {
      EXPECT_GT(table[i].julianDate, table[i - 1].julianDate) << i;
    }
  }
  // 0h of the first day, by hand: 1961 January 1 is JD 2437300.5, 2000
  // January 1 is 2451544.5, 2026 October 1 is 2461314.5.
  EXPECT_EQ(table.front().julianDate, 2437300.5);
  const auto y2000 = std::find_if(table.begin(), table.end(), [](const DeltaTRow& r) { return r.year == 2000; });
  ASSERT_NE(y2000, table.end());
  EXPECT_EQ(y2000->julianDate, 2451544.5);
  EXPECT_EQ(table.back().julianDate, 2461314.5);
}

struct Case {
  const char* what;
  double julianDate;
  double seconds;
  DeltaTKind kind;
  double uncertainty;
};

TEST(DeltaT, InterpolatedAtTheInstantAndExtrapolatedBeyondTheTable) {
  const std::vector<Case> cases = {
      // Rows 1990-01 56.8553 and 1990-02 56.9110.
      {"a row itself, 1990 January 1", 2447892.5, 56.8553, DeltaTKind::kObserved, 0.0},
      {"halfway through January 1990 (15.5 of 31 days)", 2447908.0, (56.8553 + 56.9110) / 2.0,
       DeltaTKind::kObserved, 0.0},
      {"a quarter into January 1990 (7.75 days)", 2447900.25, 56.8553 + (56.9110 - 56.8553) * 0.25,
       DeltaTKind::kObserved, 0.0},
      // The half-yearly rows 1961-01 33.584 and 1961-07 33.804: April 1 is 90
      // of the 181 days.
      {"1961 April 1", 2437390.5, 33.584 + 0.220 * 90.0 / 181.0, DeltaTKind::kObserved, 0.0},
      {"the last row, 2026 October 1", 2461314.5, 69.2065, DeltaTKind::kObserved, 0.0},
      // After it at the rate of the last twelve months: 2025-10 69.0909 to
      // 2026-10 69.2065 in 365 days; 2027 July 1 is 273 days on.
      {"2027 July 1", 2461587.5, 69.2065 + 0.1156 * 273.0 / 365.0, DeltaTKind::kExtrapolated,
       0.3 * 273.0 / 365.25},
      // 2045 June 1 06:00 UT (JD 2468132.75), 6818.25 days on.
      {"2045 June 1, 6h", 2468132.75, 69.2065 + 0.1156 * 6818.25 / 365.0, DeltaTKind::kExtrapolated,
       0.3 * 6818.25 / 365.25},
      // Before the first row at the rate of the first twelve months: 1961-01
      // 33.584 to 1962-01 33.9972 in 365 days; 1960 December 15 is 17 days
      // before.
      {"1960 December 15", 2437283.5, 33.584 - 0.4132 * 17.0 / 365.0, DeltaTKind::kExtrapolated,
       0.3 * 17.0 / 365.25},
  };
  for (const Case& c : cases) {
    const auto value = DeltaTAt(c.julianDate);
    ASSERT_TRUE(value.has_value()) << c.what;
    EXPECT_NEAR(value->seconds, c.seconds, 1e-9) << c.what;
    EXPECT_EQ(value->kind, c.kind) << c.what;
    EXPECT_NEAR(value->uncertainty, c.uncertainty, 1e-9) << c.what;
  }
}

TEST(DeltaT, OnlyFiniteDatesHaveAValue) {
  EXPECT_FALSE(DeltaTAt(std::nan("")).has_value());
  EXPECT_FALSE(DeltaTAt(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(DeltaTAt(-std::numeric_limits<double>::infinity()).has_value());
  for (const double jd : {1e300, -1e300, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
    const auto value = DeltaTAt(jd);
    ASSERT_TRUE(value.has_value()) << jd;
    EXPECT_TRUE(std::isfinite(value->seconds)) << jd;
    EXPECT_TRUE(std::isfinite(value->uncertainty)) << jd;
    EXPECT_EQ(value->kind, DeltaTKind::kExtrapolated) << jd;
  }
}

}  // namespace

}  // namespace astrotab
