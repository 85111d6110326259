#pragma once
// Day-by-day transit, rise and set of an object, and the Sun's twilight, in
// the manner of a printed ephemeris: each Greenwich transit is found by
// iteration, the local transit is interpolated between two of them by the
// observer's longitude, and the rise and set follow from the semi-diurnal
// arc at a standard altitude in one refinement step. Rates and the state of
// the object at the end of the day carry from one day to the next, so the
// days are computed in order.
//
// One Julian-date number serves as the TDT instant of the places and,
// unchanged, as the UT instant of sidereal time; events are given as that
// number, their texts in zone time. Nothing here writes to the screen.

#include <array>
#include <cstdint>
#include <string>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

// Revolutions of a fixed star's hour angle per day: mean solar day over mean
// sidereal day (IAU 1982 sidereal time).
inline constexpr double kSiderealRate = 1.002737909350795;

// A Greenwich transit that does not settle within this many passes of its
// iteration gives Status::kNotConverged; real objects settle in two to four.
inline constexpr int kTransitPassLimit = 50;

// The twilights, by the Sun's depression below the horizon.
inline constexpr int kTwilightKinds = 3;  // civil, nautical, astronomical
inline constexpr std::array<double, kTwilightKinds> kTwilightDepressions = {-6.0, -12.0, -18.0};  // degrees

// A twilight text: hours and minutes (or a mark) and one blank.
using TwilightText = std::array<char, 6>;

// Set once per run.
struct RiseSetConstants {
  Target target = Body::kSun;
  int16_t bodyNumber = -1;         // the body's number; -1 for a star
  double startInstant = 0.0;       // JD, two sidereal days before the start date
  double latitude = 0.0;           // degrees, north positive
  double sinLatitude = 0.0;
  double cosLatitude = 1.0;
  double longitude = 0.0;          // degrees east, brought once towards -180 .. 180
  double longitudeFraction = 0.0;  // f: how far the local meridian trails Greenwich, days
  double zone = 0.0;               // hours, zone time minus UT
  double tolerance = 1e-4;         // days, the transit iteration's last correction
  bool fastBody = false;           // places at the event estimates instead of interpolation
  bool twilight = false;           // the Sun: twilight times too
  std::array<double, kTwilightKinds> depressionSines{};
};

// Carried from one day to the next.
struct RiseSetRun {
  double previousTransit = 0.0;  // JD of the previous Greenwich transit
  double previousRa = 0.0;       // hours, at that transit
  double previousDec = 0.0;      // degrees, at that transit
  double raRate = 0.0;           // hours per day between the last two transits
  double decRate = 0.0;          // degrees per day between the last two transits
  double hourAngleRate = kSiderealRate;  // revolutions of the hour angle per day
  double dayRate = kSiderealRate;        // the transit-derived hourAngleRate
  bool bodyUp = false;           // above the horizon at the end of the day
  double lastSet = 0.0;          // JD of the last set (or the end of its day)
  std::string lastSetAzimuthText = "   ";
  int32_t dayCount = 0;          // days begun
};

// One day's results. Instants are Julian dates; texts are those of the table.
struct RiseSetDay {
  double transit = 0.0;        // Greenwich transit
  double shownTransit = 0.0;   // the transit the day's line reports
  double localMidnight = 0.0;  // 0 h zone time of the reported date
  double localTransit = 0.0;
  char transitMark = ' ';
  std::string transitText;     // [hh mm]
  double altitude = 0.0;       // degrees at the local transit, refraction added at 30 and below
  std::string altitudeText;    // two characters
  char altitudeSide = 's';     // 's' south of the zenith, 'n' north

  double rise = 0.0;
  char riseMark = ' ';
  std::string riseText;         // [hh mm] or a mark
  std::string riseAzimuthText;  // three characters
  double riseAzimuth = 0.0;     // degrees; NaN unless the rise was computed this day

  double set = 0.0;
  char setMark = ' ';
  std::string setText;
  std::string setAzimuthText;
  double setAzimuth = 0.0;      // degrees; NaN unless the set was computed this day

  // Morning civil, nautical, astronomical, then evening civil, nautical,
  // astronomical (the Sun only).
  std::array<TwilightText, 2 * kTwilightKinds> twilight{};
};

// The run constants and the first state of a run.
//   Given:    target      a body or a star
//             startJd     the start date as a Julian date
//             latitude, longitude  degrees, north and east positive
//             timeZone    hours, zone time minus UT
void StartRiseSetRun(const Target& target, double startJd, double latitude, double longitude, int16_t timeZone,
                     RiseSetConstants& constants, RiseSetRun& run);

// One day: the Greenwich transit and (from the second day on) the local
// transit, rise, set and, for the Sun, twilight.
//   Returned: day     the day's results (the first day: the transit only)
//             run     advanced to the next day
//   Status:   kOk; a window status when a place of the day lies outside the
//             tables; kNoPlace for an object without one; kNotConverged
//             when the transit does not settle. A failure ends the run: when
//             the transit fails, run is left as it was apart from dayCount;
//             when a later place of a fast body fails (near the ends of the
//             tables), day holds the transit and run is part-way through the
//             day.
Status ComputeRiseSetDay(Engine& engine, const RiseSetConstants& constants, RiseSetRun& run, RiseSetDay& day);

// The apparent place the day step uses.
struct EventPlace {
  double ra = 0.0;             // hours
  double dec = 0.0;            // degrees
  double horizParallax = 0.0;  // seconds of arc
  double semidiameter = 0.0;   // seconds of arc
};

// The Greenwich transit nearest a first guess: the instant at which the
// object's Greenwich apparent hour angle is zero.
//   Given:    target, firstGuess (JD), hourAngleRate (revolutions per
//             day), tolerance (days)
//   Returned: transit  JD, after the first correction of at most tolerance
//             place    the apparent place of the last pass (before that
//                      correction)
//   Status:   that of the place, or kNotConverged.
Status EphemerisTransit(Engine& engine, const Target& target, double firstGuess, double hourAngleRate, double tolerance,
                         double& transit, EventPlace& place);

// The day mark of an event `hours` after local midnight: "<" and "p" for
// two and one dates before, ">" and "f" after, a blank on the date (and for
// times outside -48 h to 72 h or not finite).
char DayMark(double hours);

// [hh mm]: hours modulo 24, rounded to the whole minute (five characters);
// 23 h 59.5 m and later show as [ 0 00].
std::string HoursMinutesText(double hours);

// The altitude of an object on the local meridian (above the horizon on the
// side of the zenith it stands on).
//   Given:    dec, latitude  degrees
//   Returned: altitude       degrees; refraction added at 30 degrees and below
//             side           's' south of the zenith, 'n' north of it
void MeridianAltitude(double dec, double latitude, double& altitude, char& side);

// Two characters of the altitude at transit: the first two of the rounded
// number and its point ([45] for 45.3, [ 5] for 5.2, [-2] for -1.9), "--" at
// -2 degrees and below.
std::string AltitudeText(double altitude);

// Three characters of an azimuth in degrees: the first three of the rounded
// number and its point ([123] for 123.4, [ 45] for 45).
std::string AzimuthText(double azimuth);

// Hours brought into -12 .. 12 by adding or subtracting 24 once.
double WrapHours(double hours);

}  // namespace astrotab
