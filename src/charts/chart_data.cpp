#include "charts/chart_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "astrotab/physical.h"
#include "format/astronomical_constants.h"
#include "format/date_text.h"
#include "format/julian_date.h"

namespace astrotab {

namespace {

constexpr int kWholeHourMinutes = 60;
constexpr int kWholeDayMinutes = 1440;

ChartDate DateOfDayStart(double jd) {
  const CalendarDate calendar = FromJulianDate(jd + 1e-6);  // just inside the day, whatever the rounding
  return {calendar.year, calendar.month, calendar.day};
}

std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    line += fields[k];
  }
  line += '\n';
  return line;
}

}  // namespace

int ChartYear::Days() const {
  return static_cast<int>(JulianDateOfCalendarDay(year + 1, 1, 1) - JulianDateOfCalendarDay(year, 1, 1));
}

double ChartYear::FirstJdUt() const { return JulianDateOfCalendarDay(year, 1, 1) - zoneHours / kHoursPerDay; }

double ChartYear::EndJdUt() const { return JulianDateOfCalendarDay(year + 1, 1, 1) - zoneHours / kHoursPerDay; }

ChartDate ChartYear::DateOfDay(int day) const { return DateOfDayStart(JulianDateOfCalendarDay(year, 1, 1) + day); }

double ChartYear::DayJdUt(int day, double hours) const {
  return JulianDateOfCalendarDay(year, 1, 1) + day + (hours - zoneHours) / kHoursPerDay;
}

std::string ZoneTime::DateText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string ZoneTime::TimeText() const {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / kWholeHourMinutes, minuteOfDay % kWholeHourMinutes);
  return text;
}

ZoneTime ZoneTimeOf(double jdUt, double zoneHours) {
  ZoneTime time;
  const double local = jdUt + zoneHours / kHoursPerDay;
  if (!std::isfinite(local)) return time;
  double dayStart = std::floor(local - 0.5) + 0.5;
  const double minutes = std::round((local - dayStart) * kMinutesPerDay);
  int minute = static_cast<int>(std::clamp(minutes, 0.0, kMinutesPerDay));
  if (minute >= kWholeDayMinutes) {
    minute -= kWholeDayMinutes;
    dayStart += 1.0;
  }
  time.date = DateOfDayStart(dayStart);
  time.minuteOfDay = minute;
  return time;
}

Status ComputeMoonChart(Engine& engine, const ChartYear& year, MoonChart& chart) {
  chart = MoonChart{};
  chart.year = year;
  const int days = year.Days();
  chart.days.reserve(static_cast<size_t>(days));
  for (int day = 0; day < days; ++day) {
    MoonChartDay moon;
    moon.jdUt = year.DayJdUt(day, kMoonChartHour);
    moon.date = year.DateOfDay(day);
    moon.jdTdt = moon.jdUt + engine.DeltaT(moon.jdUt).seconds / kSecondsPerDay;
    // The illuminated fraction and the place of the sub-solar point on the
    // disk, whose direction from the centre is the bright limb's.
    const Result<PhysicalData> data = PhysicalEphemeris(engine, moon.jdTdt, Body::kMoon);
    if (!data.Ok()) return data.status;
    moon.illuminatedFraction = data.value.illuminatedFraction;
    moon.brightLimbAngleDeg = data.value.subSolarPositionAngle;
    chart.days.push_back(moon);
  }
  return MoonPhases(engine, year.FirstJdUt(), year.EndJdUt(), chart.phases);
}

Status ComputePlanetsChart(Engine& engine, const ChartYear& year, PlanetsChart& chart) {
  chart = PlanetsChart{};
  chart.year = year;
  const int days = year.Days();
  chart.days.reserve(static_cast<size_t>(days));
  for (int day = 0; day < days; ++day) {
    PlanetsChartDay row;
    row.jdUt = year.DayJdUt(day, 0.0);
    row.date = year.DateOfDay(day);
    row.jdTdt = row.jdUt + engine.DeltaT(row.jdUt).seconds / kSecondsPerDay;
    const Result<Place> sun = engine.PlaceOf(Body::kSun, row.jdTdt, PlaceKind::kApparent);
    if (!sun.Ok()) return sun.status;
    for (size_t p = 0; p < kChartPlanets.size(); ++p) {
      const Result<BodyConfiguration> planet = ConfigurationOf(engine, kChartPlanets[p], row.jdTdt, sun.value);
      if (!planet.Ok()) return planet.status;
      if (planet.value.illuminationStatus != Status::kOk) return planet.value.illuminationStatus;
      row.planets[p] = planet.value;
    }
    chart.days.push_back(row);
  }
  for (const Body body : kChartPlanets) {
    std::vector<PlanetEvent> events;
    const Status status = PlanetEvents(engine, body, year.FirstJdUt(), year.EndJdUt(), events);
    if (status != Status::kOk) return status;
    chart.events.insert(chart.events.end(), events.begin(), events.end());
  }
  std::stable_sort(chart.events.begin(), chart.events.end(),
                   [](const PlanetEvent& a, const PlanetEvent& b) { return a.jdUt < b.jdUt; });
  return Status::kOk;
}

std::string CsvNumber(double value) {
  if (!std::isfinite(value)) return "";
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return "";
  return std::string(text, end);
}

std::string MoonChartCsv(const MoonChart& chart) {
  std::string csv = Joined({"record", "date", "time", "jd_ut", "jd_tdt", "phase", "illuminated_fraction",
                            "bright_limb_angle_deg"});
  // The days and the phases in time order.
  size_t next = 0;
  const auto phasesBefore = [&](double jdUt) {
    while (next < chart.phases.size() && chart.phases[next].jdUt < jdUt) {
      const MoonPhaseEvent& phase = chart.phases[next++];
      const ZoneTime time = ZoneTimeOf(phase.jdUt, chart.year.zoneHours);
      csv += Joined({"phase", time.DateText(), time.TimeText(), CsvNumber(phase.jdUt), CsvNumber(phase.jdTdt),
                     std::string(MoonPhaseKey(phase.phase)), "", ""});
    }
  };
  for (const MoonChartDay& day : chart.days) {
    phasesBefore(day.jdUt);
    const ZoneTime time = ZoneTimeOf(day.jdUt, chart.year.zoneHours);
    csv += Joined({"day", time.DateText(), time.TimeText(), CsvNumber(day.jdUt), CsvNumber(day.jdTdt), "",
                   CsvNumber(day.illuminatedFraction), CsvNumber(day.brightLimbAngleDeg)});
  }
  phasesBefore(INFINITY);
  return csv;
}

std::string PlanetsChartCsv(const PlanetsChart& chart) {
  std::string csv = Joined({"record", "date", "time", "jd_ut", "jd_tdt", "planet", "elongation_deg", "side",
                            "magnitude", "event"});
  size_t next = 0;
  const auto eventsBefore = [&](double jdUt) {
    while (next < chart.events.size() && chart.events[next].jdUt < jdUt) {
      const PlanetEvent& event = chart.events[next++];
      const ZoneTime time = ZoneTimeOf(event.jdUt, chart.year.zoneHours);
      csv += Joined({"event", time.DateText(), time.TimeText(), CsvNumber(event.jdUt), CsvNumber(event.jdTdt),
                     std::string(BodyName(event.body)), CsvNumber(event.elongationDeg), "", "",
                     std::string(PlanetEventKey(event.kind))});
    }
  };
  for (const PlanetsChartDay& day : chart.days) {
    eventsBefore(day.jdUt);
    const ZoneTime time = ZoneTimeOf(day.jdUt, chart.year.zoneHours);
    for (const BodyConfiguration& planet : day.planets) {
      csv += Joined({"day", time.DateText(), time.TimeText(), CsvNumber(day.jdUt), CsvNumber(day.jdTdt),
                     std::string(BodyName(planet.body)), CsvNumber(planet.elongationDeg),
                     std::string(1, SunSideLetter(planet.side)), CsvNumber(planet.magnitude), ""});
    }
  }
  eventsBefore(INFINITY);
  return csv;
}

}  // namespace astrotab
