// The figures behind the charts: the days of a year in a zone, the zone
// time of an instant to the minute, the Moon's bright limb against the
// textbook formula on the two places, the CSV's rows and order.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_data.h"
#include "csv_table.h"

namespace astrotab {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMinute = 1.0 / 1440.0;
// 2027 January 1 and 2028 January 1, 0h UT.
constexpr double kFirst2027 = 2461406.5;
constexpr double kFirst2028 = 2461771.5;

std::shared_ptr<const EditionSet> Editions() { return LoadShippedEditions(ASTRO_EDITIONS_DIR); }

std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(csv);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream cells(line);
    while (std::getline(cells, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

TEST(ChartYear, DaysOfTheYearInItsZone) {
  const ChartYear common{2027, 0.0};
  EXPECT_EQ(common.Days(), 365);
  EXPECT_EQ(common.FirstJdUt(), kFirst2027);
  EXPECT_EQ(common.EndJdUt(), kFirst2028);
  const ChartYear leap{2028, 0.0};
  EXPECT_EQ(leap.Days(), 366);
  EXPECT_EQ(leap.DateOfDay(59).month, 2);
  EXPECT_EQ(leap.DateOfDay(59).day, 29);
  EXPECT_EQ(leap.DateOfDay(365).day, 31);
  // 0h of January 1 at UT+14 is 10h UT of December 31; 12h at UT-5:30 is 17:30 UT.
  const ChartYear east{2027, 14.0};
  EXPECT_DOUBLE_EQ(east.FirstJdUt(), kFirst2027 - 14.0 / 24.0);
  const ChartYear west{2027, -5.5};
  EXPECT_DOUBLE_EQ(west.DayJdUt(0, 12.0), kFirst2027 + 17.5 / 24.0);
  EXPECT_EQ(west.DateOfDay(364).month, 12);
  EXPECT_EQ(west.DateOfDay(364).day, 31);
}

TEST(ZoneTime, RoundsToTheMinuteAndCarriesIntoTheNextDay) {
  struct Case {
    double jdUt;
    double zone;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {kFirst2027 + 0.5, 0.0, "2027-01-01", "12:00"},
      {kFirst2027 + 0.5 + 29.9 / 86400.0, 0.0, "2027-01-01", "12:00"},
      {kFirst2027 + 0.5 + 30.1 / 86400.0, 0.0, "2027-01-01", "12:01"},
      {kFirst2027 - 20.0 / 86400.0, 0.0, "2027-01-01", "00:00"},          // 23:59:40 carries
      {kFirst2027 - 40.0 / 86400.0, 0.0, "2026-12-31", "23:59"},
      {kFirst2027 + 0.25, -7.0, "2026-12-31", "23:00"},                   // 6h UT at UT-7
      {kFirst2027 + 18.5 / 24.0, 5.75, "2027-01-02", "00:15"},            // 18:30 UT at UT+5:45
      {kFirst2028 - 0.5 * kMinute, 0.0, "2028-01-01", "00:00"},
  };
  for (const Case& c : cases) {
    const ZoneTime time = ZoneTimeOf(c.jdUt, c.zone);
    EXPECT_EQ(time.DateText(), c.date) << c.jdUt << " " << c.zone;
    EXPECT_EQ(time.TimeText(), c.time) << c.jdUt << " " << c.zone;
  }
  // A date that is not finite gives no garbage (and no undefined conversion).
  const ZoneTime none = ZoneTimeOf(NAN, 0.0);
  EXPECT_EQ(none.minuteOfDay, 0);
}

// The position angle of the bright limb's midpoint from the apparent places
// of the Sun and the Moon: tan chi = cos d0 sin(a0 - a) / (sin d0 cos d - cos
// d0 sin d cos(a0 - a)) (Meeus, Astronomical Algorithms, 48.5).
double BrightLimbAngle(const Place& sun, const Place& moon) {
  const double a0 = sun.raHours * kPi / 12.0, d0 = sun.decDeg * kPi / 180.0;
  const double a = moon.raHours * kPi / 12.0, d = moon.decDeg * kPi / 180.0;
  const double chi = std::atan2(std::cos(d0) * std::sin(a0 - a),
                                std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(a0 - a));
  return std::fmod(chi * 180.0 / kPi + 360.0, 360.0);
}

TEST(MoonChart, EachDaysBrightLimbAndFraction) {
  Engine engine(Editions());
  MoonChart chart;
  ASSERT_EQ(ComputeMoonChart(engine, {2027, 1.0}, chart), Status::kOk);
  ASSERT_EQ(chart.days.size(), 365u);
  EXPECT_EQ(chart.days.front().date.day, 1);
  EXPECT_EQ(chart.days.back().date.month, 12);
  EXPECT_EQ(chart.days.back().date.day, 31);
  int compared = 0;
  for (const MoonChartDay& day : chart.days) {
    EXPECT_NEAR(day.jdUt - 0.5 - std::floor(day.jdUt - 0.5), 11.0 / 24.0, 1e-9);  // 12h at UT+1
    const Result<Place> sun = engine.PlaceOf(Body::kSun, day.jdTdt);
    const Result<Place> moon = engine.PlaceOf(Body::kMoon, day.jdTdt);
    ASSERT_TRUE(sun.Ok() && moon.Ok());
    // The fraction (1 + cos i) / 2 of the Sun-Moon-Earth angle, which the
    // elongation E fixes to within the Moon's parallax of the Sun (about 9'):
    // cos i ~ -cos E.
    const double cosE = std::sin(sun.value.decDeg * kPi / 180.0) * std::sin(moon.value.decDeg * kPi / 180.0) +
                        std::cos(sun.value.decDeg * kPi / 180.0) * std::cos(moon.value.decDeg * kPi / 180.0) *
                            std::cos((sun.value.raHours - moon.value.raHours) * kPi / 12.0);
    EXPECT_NEAR(day.illuminatedFraction, 0.5 * (1.0 - cosE), 0.002) << day.date.month << "-" << day.date.day;
    // The limb's direction is lost at new and full Moon.
    if (day.illuminatedFraction < 0.01 || day.illuminatedFraction > 0.99) continue;
    const double difference = std::remainder(day.brightLimbAngleDeg - BrightLimbAngle(sun.value, moon.value), 360.0);
    EXPECT_LT(std::fabs(difference), 0.05) << day.date.month << "-" << day.date.day;
    ++compared;
  }
  EXPECT_GT(compared, 300);
}

TEST(MoonChart, TheCsvHoldsTheDaysAndThePhasesInTimeOrder) {
  Engine engine(Editions());
  MoonChart chart;
  ASSERT_EQ(ComputeMoonChart(engine, {2027, 0.0}, chart), Status::kOk);
  const auto rows = CsvRows(MoonChartCsv(chart));
  ASSERT_EQ(rows.size(), 1 + chart.days.size() + chart.phases.size());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"record", "date", "time", "jd_ut", "jd_tdt", "phase",
                                               "illuminated_fraction", "bright_limb_angle_deg"}));
  double last = 0.0;
  size_t phases = 0;
  for (size_t k = 1; k < rows.size(); ++k) {
    ASSERT_EQ(rows[k].size(), 8u) << k;
    const double jdUt = std::stod(rows[k][3]);
    EXPECT_GT(jdUt, last) << k;
    last = jdUt;
    if (rows[k][0] == "phase") {
      // Every number reads back to the instant the search found.
      EXPECT_EQ(jdUt, chart.phases[phases].jdUt);
      EXPECT_EQ(std::stod(rows[k][4]), chart.phases[phases].jdTdt);
      EXPECT_EQ(rows[k][5], MoonPhaseKey(chart.phases[phases].phase));
      ++phases;
    } else {
      EXPECT_EQ(rows[k][0], "day");
      EXPECT_EQ(rows[k][2], "12:00");
      EXPECT_TRUE(rows[k][5].empty());
    }
  }
  EXPECT_EQ(phases, chart.phases.size());
  EXPECT_GE(phases, 48u);
}

TEST(PlanetsChart, TheDaysAndTheEventsOfTheYear) {
  Engine engine(Editions());
  PlanetsChart chart;
  ASSERT_EQ(ComputePlanetsChart(engine, {2027, 0.0}, chart), Status::kOk);
  ASSERT_EQ(chart.days.size(), 365u);
  for (size_t k = 1; k < chart.events.size(); ++k) EXPECT_LE(chart.events[k - 1].jdUt, chart.events[k].jdUt);
  for (const PlanetEvent& event : chart.events) {
    EXPECT_GE(event.jdUt, kFirst2027);
    EXPECT_LT(event.jdUt, kFirst2028);
  }
  // The planets of the chart, each day, in their order, with the side of
  // their sign (N and S near the Sun).
  for (const PlanetsChartDay& day : chart.days) {
    for (size_t p = 0; p < kChartPlanets.size(); ++p) {
      const BodyConfiguration& planet = day.planets[p];
      EXPECT_EQ(planet.body, kChartPlanets[p]);
      if (planet.side == SunSide::kWest) {
        EXPECT_GT(planet.elongationDeg, 0.0);
      } else if (planet.side == SunSide::kEast) {
        EXPECT_LT(planet.elongationDeg, 0.0);
      } else {
        EXPECT_LT(std::fabs(planet.elongationDeg), 10.0);
      }
    }
  }
  const auto rows = CsvRows(PlanetsChartCsv(chart));
  EXPECT_EQ(rows.size(), 1 + 5 * chart.days.size() + chart.events.size());
}

TEST(Charts, AYearOutsideTheEditionsGivesTheWindowStatus) {
  Engine engine(Editions());
  MoonChart moon;
  PlanetsChart planets;
  EXPECT_EQ(ComputeMoonChart(engine, {2100, 0.0}, moon), Status::kAfterWindow);
  EXPECT_EQ(ComputeMoonChart(engine, {1900, 0.0}, moon), Status::kBeforeWindow);
  EXPECT_EQ(ComputePlanetsChart(engine, {2060, 0.0}, planets), Status::kAfterWindow);
  // 1961 at UT-12 starts at 12h UT of January 1, inside the first edition.
  EXPECT_EQ(ComputeMoonChart(engine, {1961, -12.0}, moon), Status::kOk);
}

}  // namespace

}  // namespace astrotab
