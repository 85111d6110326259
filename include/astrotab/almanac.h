#pragma once
// The daily pages of a nautical almanac, three days at a time: for every
// hour (UT) the Greenwich hour angle and declination of Aries, Venus, Mars,
// Jupiter, Saturn, the Sun and the Moon; the sidereal hour angles of the 57
// navigational stars; and the figures at the foot of the columns (v and d,
// HP and SD, magnitudes, meridian passages, the equation of time, the Moon's
// age and phase). The twilights, sunrises, sunsets, moonrises and moonsets
// at the almanac's column of latitudes come apart (ComputeAlmanacEvents).
//
// Places are the engine's apparent places at UT + Delta T (the engine's
// value at each hour), hour angles are measured from the apparent sidereal
// time at UT, as in the sight reduction of navigation.h; at full accuracy
// the figures agree to the bit with a navigation table of the same instant.
// Nothing here writes anything.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "astrotab/edition.h"
#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

inline constexpr int kAlmanacDays = 3;   // the days of one opening of the book
inline constexpr int kAlmanacHoursPerDay = 24;
inline constexpr int kAlmanacHours = kAlmanacDays * kAlmanacHoursPerDay;
inline constexpr int kAlmanacPlanetCount = 4;
inline constexpr int kAlmanacStarCount = 57;
inline constexpr int kAlmanacLatitudeCount = 31;

// The navigational planets, in the columns' order.
inline constexpr std::array<Body, kAlmanacPlanetCount> kAlmanacPlanets = {Body::kVenus, Body::kMars, Body::kJupiter,
                                                                         Body::kSaturn};

// The latitudes of the event tables, degrees, north positive, from the north.
inline constexpr std::array<double, kAlmanacLatitudeCount> kAlmanacLatitudes = {
    72.0, 70.0, 68.0, 66.0, 64.0, 62.0, 60.0, 58.0, 56.0, 54.0, 52.0, 50.0, 45.0, 40.0, 35.0, 30.0,
    20.0, 10.0, 0.0, -10.0, -20.0, -30.0, -35.0, -40.0, -45.0, -50.0, -52.0, -54.0, -56.0, -58.0, -60.0};

// The hourly rates that v is the excess over, arcminutes of hour angle per
// hour: the mean Sun's 15 00.0' for the planets, 14 19.0' for the Moon (the
// least the Moon's hour angle gains in an hour, so that its v stays positive).
inline constexpr double kPlanetHourlyRateArcmin = 900.0;
inline constexpr double kMoonHourlyRateArcmin = 859.0;

// An hour's Greenwich hour angle and declination, degrees (GHA in [0, 360)).
struct HourAngleDec {
  double gha = 0.0;
  double dec = 0.0;
};

// A meridian passage: the UT of the transit at Greenwich, hours after 0h of
// its day; none on a day the body does not cross that meridian.
using MeridianPassage = std::optional<double>;

struct AlmanacPlanet {
  Body body = Body::kVenus;
  std::array<HourAngleDec, kAlmanacHours> hours{};
  // For the page: the mean over the middle day (0h to 24h), arcminutes per
  // hour. v: the hourly GHA change less 15 00.0'; d: the hourly change of
  // declination, positive northwards.
  double v = 0.0;
  double d = 0.0;
  double magnitude = 0.0;  // visual, at 12h of the middle day
  std::array<MeridianPassage, kAlmanacDays> meridianPassage{};  // upper transits
};

struct AlmanacSun {
  std::array<HourAngleDec, kAlmanacHours> hours{};
  double d = 0.0;   // arcminutes per hour over the middle day, positive northwards
  double sd = 0.0;  // semidiameter, arcminutes, at 12h of the middle day (the limb's, as the sight reduction takes it)
  // Apparent minus mean solar time, minutes of time, at 0h and 12h of each day.
  std::array<double, kAlmanacDays> equationOfTime0h{};
  std::array<double, kAlmanacDays> equationOfTime12h{};
  std::array<MeridianPassage, kAlmanacDays> meridianPassage{};
};

struct AlmanacMoonHour {
  double gha = 0.0;  // degrees
  double dec = 0.0;  // degrees
  double v = 0.0;    // arcminutes: the GHA gained to the next hour less 14 19.0'
  double d = 0.0;    // arcminutes: the declination change to the next hour, positive northwards
  double hp = 0.0;   // equatorial horizontal parallax, arcminutes
};

struct AlmanacMoon {
  std::array<AlmanacMoonHour, kAlmanacHours> hours{};
  std::array<double, kAlmanacDays> sd{};  // geocentric semidiameter at 12h, arcminutes
  std::array<MeridianPassage, kAlmanacDays> upperPassage{};  // GHA 0
  std::array<MeridianPassage, kAlmanacDays> lowerPassage{};  // GHA 180
  // Days since the last new Moon, at 12h; NaN when that new Moon lies
  // outside the tables.
  std::array<double, kAlmanacDays> age{};
  std::array<double, kAlmanacDays> illuminatedPercent{};  // of the disk's area, at 12h
};

// One of the 57 navigational stars: the built-in catalog's star of that name.
struct AlmanacStar {
  std::string_view name;  // as the almanacs print it ("Rigil Kentaurus")
  int16_t slot = 0;       // its slot in the built-in catalog (1 .. 57)
  double sha = 0.0;       // sidereal hour angle, 360 - 15 ra, degrees, [0, 360)
  double dec = 0.0;       // degrees
  double magnitude = 0.0;
};

// The stars of the page, alphabetical: their names and built-in catalog slots.
struct AlmanacStarName {
  std::string_view name;
  int16_t slot;
};
extern const std::array<AlmanacStarName, kAlmanacStarCount> kAlmanacStarNames;

struct AlmanacPage {
  double firstDay = 0.0;  // Julian date of 0h UT of the first day
  std::array<double, kAlmanacHours> ariesGha{};  // degrees, 15 times the apparent sidereal time
  std::array<MeridianPassage, kAlmanacDays> ariesPassage{};
  std::array<AlmanacPlanet, kAlmanacPlanetCount> planets{};
  // At 12h of the middle day, alphabetical.
  std::array<AlmanacStar, kAlmanacStarCount> stars{};
  AlmanacSun sun;
  AlmanacMoon moon;
  DeltaTValue deltaT;  // at 12h of the middle day
  int16_t editionYear = 0;     // of the edition that serves the middle day
  std::array<char, 8> editionSource{};  // "DE200" or "DE405", NUL-padded
};

// The first day of a page: 0h UT of the calendar day that holds jdUt.
double AlmanacDayStart(double jdUt);

// The hourly places and the page's figures.
//   Given:    firstDayJdUt  Julian date of 0h UT of the first day (another
//                           instant is taken to 0h of its day)
//   Returned: page          every member (unspecified when the status is not kOk)
//   Status:   kOk; the window status when an hour of the three days (or 0h
//             of the day after, for the last hour's v and d) lies outside the
//             tables; kAfterWindow for a date that is not finite.
// Notes:
// - The meridian passages come from the hourly hour angles, interpolated
//   linearly within the hour of the crossing (the second difference of an
//   hour's GHA moves them by well under a second); the first passage of a
//   UT day is given.
// - The equation of time at 0h is the Sun's GHA less 180 degrees, at 12h its
//   GHA, brought into +-180 degrees and given in minutes of time (4 minutes a
//   degree).
// - The Moon's age: the last instant before 12h at which the Moon's and the
//   Sun's apparent ecliptic longitudes of date (true obliquity) agree, found
//   from the mean synodic rate and refined by the secant method on the
//   difference of longitudes (MoonPhaseInstant of moon_phases.h).
Status ComputeAlmanacPage(Engine& engine, double firstDayJdUt, AlmanacPage& page);

// ---- Events at the almanac's latitudes ----

// What an event column holds for one day and latitude.
enum class AlmanacEventKind : int16_t {
  kAt,                // the event happens, at `hours`
  kAboveAllDay,       // the body stays above the horizon (the Sun: above the twilight's depression as well)
  kBelowAllDay,       // the body stays below the horizon (twilight: the Sun stays below its depression)
  kTwilightAllNight,  // the Sun sets but never sinks to the twilight's depression
  kNoneThisDay,       // the Moon rises (or sets) on the days around, not on this UT day
  kNotComputed,       // no events were computed
};

struct AlmanacEvent {
  AlmanacEventKind kind = AlmanacEventKind::kNotComputed;
  double hours = 0.0;  // kAt: UT hours after 0h of the day at longitude 0 (local mean time anywhere)
};

struct AlmanacLatitudeEvents {
  double latitude = 0.0;
  // The middle day: morning nautical and civil twilight, sunrise, then
  // sunset, evening civil and nautical twilight.
  AlmanacEvent nauticalDawn, civilDawn, sunrise, sunset, civilDusk, nauticalDusk;
  std::array<AlmanacEvent, kAlmanacDays> moonrise{};
  std::array<AlmanacEvent, kAlmanacDays> moonset{};
};

struct AlmanacEvents {
  std::array<AlmanacLatitudeEvents, kAlmanacLatitudeCount> latitudes{};
};

// The events of a page at kAlmanacLatitudes, at longitude 0.
//   Given:    firstDayJdUt  as ComputeAlmanacPage
//   Returned: events        every row (latitudes filled in)
//   Status:   kOk, or the status of the first event that could not be had.
// Notes: the exact events of riseset.h on the UT days (EventsForLatitudes);
//   a twilight whose depression the Sun does not reach on a day on which it
//   neither rises nor sets counts as above all day.
Status ComputeAlmanacEvents(Engine& engine, double firstDayJdUt, AlmanacEvents& events);

}  // namespace astrotab
