#pragma once
// The figures behind the charts, a year at a time, from the library: the
// Moon of every day with the year's phases, the planets' elongations with
// their conjunctions and oppositions; and the CSV that gives them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "astrotab/configuration.h"
#include "astrotab/engine.h"
#include "astrotab/moon_phases.h"

namespace astrotab {

// A calendar day of zone time.
struct ChartDate {
  int16_t year = 0;
  int16_t month = 0;  // 1 .. 12
  int16_t day = 0;    // 1 .. 31
};

// A year of days in a time zone.
struct ChartYear {
  int year = 0;
  double zoneHours = 0.0;  // zone time minus UT

  int Days() const;                      // 365 or 366
  double FirstJdUt() const;              // 0h zone time of January 1
  double EndJdUt() const;                // 0h zone time of the next January 1
  double DayJdUt(int day, double hours) const;  // day 0 .. Days()-1, hours of zone time
  ChartDate DateOfDay(int day) const;
};

// The zone's date and time of a UT instant, to the minute ("2027-03-15",
// "18:30"; 23:59.5 and later carry into the next day).
struct ZoneTime {
  ChartDate date;
  int minuteOfDay = 0;  // 0 .. 1439
  std::string DateText() const;
  std::string TimeText() const;
};
ZoneTime ZoneTimeOf(double jdUt, double zoneHours);

// The Moon at 12h zone time of each day, and the phases of the year.
inline constexpr double kMoonChartHour = 12.0;
struct MoonChartDay {
  ChartDate date;
  double jdUt = 0.0;
  double jdTdt = 0.0;
  double illuminatedFraction = 0.0;  // of the disk, 0 .. 1
  double brightLimbAngleDeg = 0.0;   // position angle of the bright limb's midpoint, from north through east
};
struct MoonChart {
  ChartYear year;
  std::vector<MoonChartDay> days;
  std::vector<MoonPhaseEvent> phases;  // from 0h zone time of January 1 to the next
};
// Returns: kOk, or the status of the first figure that failed.
Status ComputeMoonChart(Engine& engine, const ChartYear& year, MoonChart& chart);

// The planets of the chart: those seen with the eye.
inline constexpr int kChartPlanetCount = 5;
inline constexpr std::array<Body, kChartPlanetCount> kChartPlanets = {Body::kMercury, Body::kVenus, Body::kMars,
                                                                      Body::kJupiter, Body::kSaturn};

// The planets at 0h zone time of each day, and their conjunctions and
// oppositions in the year.
struct PlanetsChartDay {
  ChartDate date;
  double jdUt = 0.0;
  double jdTdt = 0.0;
  std::array<BodyConfiguration, kChartPlanetCount> planets{};  // kChartPlanets' order
};
struct PlanetsChart {
  ChartYear year;
  std::vector<PlanetsChartDay> days;
  std::vector<PlanetEvent> events;  // every planet's, in time order
};
Status ComputePlanetsChart(Engine& engine, const ChartYear& year, PlanetsChart& chart);

// The CSV of a chart: a header line of column names, then one line per
// figure, numbers with the digits that read back to the same double.
//   moon:    record (day or phase), date, time (zone time), jd_ut, jd_tdt,
//            phase (new, first_quarter, full, last_quarter: phase lines),
//            illuminated_fraction, bright_limb_angle_deg (day lines)
//   planets: record (day or event), date, time (zone time), jd_ut, jd_tdt,
//            planet, elongation_deg (negative east of the Sun), side (W, E,
//            N or S), magnitude (day lines), event (conjunction,
//            inferior_conjunction, superior_conjunction, opposition: event
//            lines)
std::string MoonChartCsv(const MoonChart& chart);
std::string PlanetsChartCsv(const PlanetsChart& chart);

// The shortest text that reads back to the value; empty when not finite.
std::string CsvNumber(double value);

}  // namespace astrotab
