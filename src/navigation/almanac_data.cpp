#include "astrotab/almanac.h"

#include <cmath>

#include "astrotab/moon_phases.h"
#include "astrotab/navigation.h"
#include "astrotab/physical.h"
#include "catalog/star_catalog.h"
#include "ephemeris/time_scales.h"
#include "format/astronomical_constants.h"
#include "navigation/altitude_corrections.h"
#include "navigation/sight_geometry.h"

namespace astrotab {

const std::array<AlmanacStarName, kAlmanacStarCount> kAlmanacStarNames = {{
    {"Acamar", 7},          {"Achernar", 5},   {"Acrux", 30},     {"Adhara", 19},       {"Aldebaran", 10},
    {"Alioth", 32},         {"Alkaid", 34},    {"Al Na'ir", 55},  {"Alnilam", 15},      {"Alphard", 25},
    {"Alphecca", 41},       {"Alpheratz", 1},  {"Altair", 51},    {"Ankaa", 2},         {"Antares", 42},
    {"Arcturus", 37},       {"Atria", 43},     {"Avior", 22},     {"Bellatrix", 13},    {"Betelgeuse", 16},
    {"Canopus", 17},        {"Capella", 12},   {"Deneb", 53},     {"Denebola", 28},     {"Diphda", 4},
    {"Dubhe", 27},          {"Elnath", 14},    {"Eltanin", 47},   {"Enif", 54},         {"Fomalhaut", 56},
    {"Gacrux", 31},         {"Gienah", 29},    {"Hadar", 35},     {"Hamal", 6},         {"Kaus Australis", 48},
    {"Kochab", 40},         {"Markab", 57},    {"Menkar", 8},     {"Menkent", 36},      {"Miaplacidus", 24},
    {"Mirfak", 9},          {"Nunki", 50},     {"Peacock", 52},   {"Pollux", 21},       {"Procyon", 20},
    {"Rasalhague", 46},     {"Regulus", 26},   {"Rigel", 11},     {"Rigil Kentaurus", 38}, {"Sabik", 44},
    {"Schedar", 3},         {"Shaula", 45},    {"Sirius", 18},    {"Spica", 33},        {"Suhail", 23},
    {"Vega", 49},           {"Zubenelgenubi", 39},
}};

namespace {

// Minutes of time in which the Earth turns one degree.
constexpr double kTimeMinutesPerDegree = 4.0;
constexpr double kPercent = 100.0;

// The hours of a page and the one after it (0h of the fourth day), which the
// last hour's changes and the third day's passages need.
constexpr int kHourSamples = kAlmanacHours + 1;
constexpr int kMiddleDayStart = kAlmanacHoursPerDay;
constexpr int kMiddleDayEnd = 2 * kAlmanacHoursPerDay;
constexpr int kNoon = 12;
constexpr int kPageMiddle = kMiddleDayStart + kNoon;

// The Moon gains a turn on the Sun in a mean synodic month.
constexpr double kMeanElongationRate = kFullTurnDegrees / kSynodicMonthDays;  // degrees per day

// The bodies computed each hour, with their rows in HourlyWork.
constexpr std::array<Body, 6> kHourlyBodies = {Body::kSun,  Body::kMoon,    Body::kVenus,
                                               Body::kMars, Body::kJupiter, Body::kSaturn};
constexpr int kSunRow = 0;
constexpr int kMoonRow = 1;
constexpr int kFirstPlanetRow = 2;

using HourSeries = std::array<double, kHourSamples>;

struct HourlyWork {
  std::array<HourSeries, kHourlyBodies.size()> gha{};
  std::array<HourSeries, kHourlyBodies.size()> dec{};
  HourSeries aries{};
  HourSeries moonParallax{};      // arcseconds
  HourSeries moonSemidiameter{};  // arcseconds
  HourSeries sunSemidiameter{};   // arcseconds
  std::array<double, kHourSamples> jdTdt{};
};

// An angle brought into [-180, 180).
double WrapHalfTurn(double degrees) {
  const double wrapped = std::fmod(degrees + kHalfTurnDegrees, kFullTurnDegrees);
  return (wrapped < 0.0 ? wrapped + kFullTurnDegrees : wrapped) - kHalfTurnDegrees;
}

// An angle brought into [0, 360).
double WrapTurn(double degrees) {
  const double wrapped = std::fmod(degrees, kFullTurnDegrees);
  return wrapped < 0.0 ? wrapped + kFullTurnDegrees : wrapped;
}

double HourJd(double firstDay, int hour) { return firstDay + hour / kHoursPerDay; }

double TdbOf(double jdTdt) {
  double shifted = 0.0, deltaSeconds = 0.0;
  TdbMinusTdt(jdTdt, shifted, deltaSeconds);
  return jdTdt + deltaSeconds / kSecondsPerDay;
}

Status ComputeHours(Engine& engine, double firstDay, HourlyWork& work) {
  for (int hour = 0; hour < kHourSamples; ++hour) {
    NavigationInstant instant;
    PrepareNavigationInstant(engine, HourJd(firstDay, hour), 0.0, 0.0, instant);
    if (!std::isfinite(instant.jdTdt)) return Status::kAfterWindow;
    const auto h = static_cast<size_t>(hour);
    work.aries[h] = instant.ghaAries;
    work.jdTdt[h] = instant.jdTdt;
    for (size_t row = 0; row < kHourlyBodies.size(); ++row) {
      const Result<Place> place = engine.PlaceOf(kHourlyBodies[row], instant.jdTdt);
      if (!place.Ok()) return place.status;
      work.gha[row][h] = GreenwichHourAngle(instant.gst, place.value.raHours);
      work.dec[row][h] = place.value.decDeg;
      if (row == kMoonRow) {
        work.moonParallax[h] = place.value.horizontalParallaxArcsec;
        work.moonSemidiameter[h] = place.value.semidiameterArcsec;
      } else if (row == kSunRow) {
        work.sunSemidiameter[h] = place.value.semidiameterArcsec;
      }
    }
  }
  return Status::kOk;
}

// The UT (hours after 0h of the day) at which the hour angle passes
// `angle` on the given day of the page, interpolated within the hour.
MeridianPassage Passage(const HourSeries& gha, int day, double angle) {
  const int first = day * kAlmanacHoursPerDay;
  for (int hour = first; hour < first + kAlmanacHoursPerDay; ++hour) {
    const double before = WrapHalfTurn(gha[static_cast<size_t>(hour)] - angle);
    const double after = WrapHalfTurn(gha[static_cast<size_t>(hour) + 1] - angle);
    if (before <= 0.0 && after > 0.0) return (hour - first) + (-before) / (after - before);
  }
  return std::nullopt;
}

std::array<MeridianPassage, kAlmanacDays> Passages(const HourSeries& gha, double angle) {
  std::array<MeridianPassage, kAlmanacDays> passages{};
  for (int day = 0; day < kAlmanacDays; ++day) passages[static_cast<size_t>(day)] = Passage(gha, day, angle);
  return passages;
}

// Mean hourly changes over the middle day, arcminutes.
double MiddleDayV(const HourSeries& gha) {
  const double gained = WrapHalfTurn(gha[kMiddleDayEnd] - gha[kMiddleDayStart]);
  return gained * kArcminutesPerDegree / kAlmanacHoursPerDay;
}
double MiddleDayD(const HourSeries& dec) {
  return (dec[kMiddleDayEnd] - dec[kMiddleDayStart]) * kArcminutesPerDegree / kAlmanacHoursPerDay;
}

// Days since the last new Moon at a TDT date; NaN when it cannot be found
// in the tables.
double MoonAge(Engine& engine, double jdTdt) {
  const Result<double> now = MoonSunLongitudeDifference(engine, jdTdt);
  if (!now.Ok()) return NAN;
  // The mean rate puts the last new Moon within a day of the guess.
  const Result<double> newMoon = MoonPhaseInstant(engine, MoonPhase::kNew, jdTdt - now.value / kMeanElongationRate);
  if (!newMoon.Ok()) return NAN;
  return std::fmax(0.0, jdTdt - newMoon.value);
}

void FillPlanets(Engine& engine, const HourlyWork& work, AlmanacPage& page) {
  const double middleTdb = TdbOf(work.jdTdt[kPageMiddle]);
  for (size_t p = 0; p < kAlmanacPlanets.size(); ++p) {
    AlmanacPlanet& planet = page.planets[p];
    const size_t row = kFirstPlanetRow + p;
    planet.body = kAlmanacPlanets[p];
    for (size_t h = 0; h < kAlmanacHours; ++h) planet.hours[h] = {work.gha[row][h], work.dec[row][h]};
    planet.v = MiddleDayV(work.gha[row]);
    planet.d = MiddleDayD(work.dec[row]);
    const Result<PhysicalData> physical = PhysicalEphemeris(engine, middleTdb, planet.body);
    planet.magnitude = physical.Ok() ? physical.value.magnitude : kNoMagnitude;
    planet.meridianPassage = Passages(work.gha[row], 0.0);
  }
}

void FillSun(const HourlyWork& work, AlmanacSun& sun) {
  const HourSeries& gha = work.gha[kSunRow];
  for (size_t h = 0; h < kAlmanacHours; ++h) sun.hours[h] = {gha[h], work.dec[kSunRow][h]};
  sun.d = MiddleDayD(work.dec[kSunRow]);
  sun.sd = LimbSemidiameterArcmin(SightBodyKind::kSun, work.sunSemidiameter[kPageMiddle]);
  for (size_t day = 0; day < kAlmanacDays; ++day) {
    const size_t midnight = day * kAlmanacHoursPerDay;
    // The mean Sun stands at GHA 180 at 0h and at 0 at 12h.
    sun.equationOfTime0h[day] = WrapHalfTurn(gha[midnight] - kHalfTurnDegrees) * kTimeMinutesPerDegree;
    sun.equationOfTime12h[day] = WrapHalfTurn(gha[midnight + kNoon]) * kTimeMinutesPerDegree;
  }
  sun.meridianPassage = Passages(gha, 0.0);
}

void FillMoon(Engine& engine, const HourlyWork& work, AlmanacMoon& moon) {
  const HourSeries& gha = work.gha[kMoonRow];
  const HourSeries& dec = work.dec[kMoonRow];
  for (size_t h = 0; h < kAlmanacHours; ++h) {
    AlmanacMoonHour& hour = moon.hours[h];
    hour.gha = gha[h];
    hour.dec = dec[h];
    hour.v = WrapTurn(gha[h + 1] - gha[h]) * kArcminutesPerDegree - kMoonHourlyRateArcmin;
    hour.d = (dec[h + 1] - dec[h]) * kArcminutesPerDegree;
    hour.hp = work.moonParallax[h] / kArcsecondsPerArcminute;
  }
  moon.upperPassage = Passages(gha, 0.0);
  moon.lowerPassage = Passages(gha, kHalfTurnDegrees);
  for (size_t day = 0; day < kAlmanacDays; ++day) {
    const size_t noon = day * kAlmanacHoursPerDay + kNoon;
    moon.sd[day] = work.moonSemidiameter[noon] / kArcsecondsPerArcminute;
    moon.age[day] = MoonAge(engine, work.jdTdt[noon]);
    const Result<PhysicalData> physical = PhysicalEphemeris(engine, TdbOf(work.jdTdt[noon]), Body::kMoon);
    moon.illuminatedPercent[day] = physical.Ok() ? kPercent * physical.value.illuminatedFraction : NAN;
  }
}

Status FillStars(Engine& engine, const HourlyWork& work, AlmanacPage& page) {
  const double jdTdt = work.jdTdt[kPageMiddle];
  for (size_t k = 0; k < kAlmanacStarNames.size(); ++k) {
    const AlmanacStarName& entry = kAlmanacStarNames[k];
    const StarRecord& record = kBuiltInStars[static_cast<size_t>(entry.slot - 1)];
    const Result<Place> place = engine.PlaceOf(StarOf(record), jdTdt);
    if (!place.Ok()) return place.status;
    AlmanacStar& star = page.stars[k];
    star.name = entry.name;
    star.slot = entry.slot;
    star.sha = WrapTurn(kFullTurnDegrees - kDegreesPerHour * place.value.raHours);
    star.dec = place.value.decDeg;
    star.magnitude = record.magnitude;
  }
  return Status::kOk;
}

}  // namespace

double AlmanacDayStart(double jdUt) {
  if (!std::isfinite(jdUt)) return NAN;
  return std::floor(jdUt - 0.5) + 0.5;
}

Status ComputeAlmanacPage(Engine& engine, double firstDayJdUt, AlmanacPage& page) {
  const double firstDay = AlmanacDayStart(firstDayJdUt);
  if (!std::isfinite(firstDay)) return Status::kAfterWindow;
  HourlyWork work;
  const Status status = ComputeHours(engine, firstDay, work);
  if (status != Status::kOk) return status;
  page.firstDay = firstDay;
  for (size_t h = 0; h < kAlmanacHours; ++h) page.ariesGha[h] = work.aries[h];
  page.ariesPassage = Passages(work.aries, 0.0);
  FillPlanets(engine, work, page);
  FillSun(work, page.sun);
  FillMoon(engine, work, page.moon);
  const Status stars = FillStars(engine, work, page);
  if (stars != Status::kOk) return stars;
  const double middleUt = HourJd(firstDay, kPageMiddle);
  page.deltaT = engine.DeltaT(middleUt);
  const Edition* edition = engine.Editions().For(TdbOf(work.jdTdt[kPageMiddle]));
  page.editionYear = edition != nullptr ? edition->year : int16_t{0};
  page.editionSource = edition != nullptr ? edition->source : std::array<char, 8>{};
  return Status::kOk;
}

}  // namespace astrotab
