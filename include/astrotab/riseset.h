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
// number. The results are numbers and kinds; nothing here makes a text or
// writes to the screen.

#include <array>
#include <cstdint>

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

// How an event of the day happens, or why it does not.
enum class EventKind : int16_t {
  kOccurs,           // at its instant
  kAlwaysUp,         // rise, set: the object stays above the horizon; twilight: the Sun stays up
  kNeverUp,          // rise, set: the object stays below the horizon
  kAllNight,         // twilight: the Sun rises or sets but does not go down to the depression
  kAboveDepression,  // twilight: the Sun neither rises nor sets and stays above the depression
  kBelowDepression,  // twilight: the Sun stays below the depression
  kFromLastSet,      // rise: up at the estimated rise, so the last set stands for it
  kFromRise,         // set: down at the estimated set, so the day's rise stands for it
};

// A rise or a set.
struct RiseSetEvent {
  EventKind kind = EventKind::kNeverUp;
  double jd = 0.0;        // the instant; for a mark, the local midnight (a rise) or the next one (a set)
  double azimuth = 0.0;   // degrees from north through east, when azimuthKind is kOccurs
  // kOccurs: the azimuth is a number; kAlwaysUp, kNeverUp: the mark of the
  // event it was taken from (a rise from the last set, a set from the rise).
  EventKind azimuthKind = EventKind::kNeverUp;
};

// A twilight: its instant, or the reason there is none.
struct TwilightEvent {
  EventKind kind = EventKind::kBelowDepression;
  double jd = 0.0;
};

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
  double lastSetAzimuth = 0.0;   // degrees, when lastSetAzimuthKind is kOccurs
  EventKind lastSetAzimuthKind = EventKind::kNeverUp;
  int32_t dayCount = 0;          // days begun
};

// One day's results. Instants are Julian dates.
struct RiseSetDay {
  double transit = 0.0;        // Greenwich transit
  double shownTransit = 0.0;   // the transit the day's line reports
  double localMidnight = 0.0;  // 0 h zone time of the reported date
  double localTransit = 0.0;
  double altitude = 0.0;       // degrees at the local transit, refraction added at 30 and below
  bool northOfZenith = false;  // the object culminates north of the zenith
  RiseSetEvent rise;
  RiseSetEvent set;
  // Civil, nautical, astronomical (the Sun only).
  std::array<TwilightEvent, kTwilightKinds> morning{};
  std::array<TwilightEvent, kTwilightKinds> evening{};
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

// The altitude of an object on the local meridian (above the horizon on the
// side of the zenith it stands on).
//   Given:    dec, latitude  degrees
//   Returned: altitude       degrees; refraction added at 30 degrees and below
//             northOfZenith  whether it culminates north of the zenith
void MeridianAltitude(double dec, double latitude, double& altitude, bool& northOfZenith);

// Hours brought into -12 .. 12 by adding or subtracting 24 once.
double WrapHours(double hours);

}  // namespace astrotab
