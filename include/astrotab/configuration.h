#pragma once
// Where the Moon and the planets stand relative to the Sun, as seen from the
// centre of the Earth: the elongation with its side (east or west), the
// difference of hour angle, the Moon's difference of longitude, and the
// magnitude, diameter and illuminated fraction, for one instant or through
// a span of days; the instants of the planets' conjunctions with the Sun and
// of their oppositions, found by root finding.
//
// A computation over the ephemeris engine at the engine's accuracy: nothing
// is read or written. The daily configuration table asks it at reduced
// accuracy.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "astrotab/engine.h"
#include "astrotab/physical.h"
#include "astrotab/types.h"

namespace astrotab {

// Which way from the Sun a body stands.
enum class SunSide : int16_t {
  kNone,   // the Sun itself
  kWest,   // west of the Sun in right ascension (in the morning sky)
  kEast,   // east of it (in the evening sky)
  kNorth,  // within 10 degrees of the Sun and mainly north of it
  kSouth,  // within 10 degrees and mainly south of it
};

// 'W', 'E', 'N' or 'S'; a blank for the Sun itself.
char SunSideLetter(SunSide side);

// A body's place and appearance relative to the Sun at one instant.
struct BodyConfiguration {
  Body body = Body::kSun;
  Place place;                            // apparent, true equator and equinox of date
  double elongationDeg = 0.0;             // angular distance from the Sun, negative east of it; 0 for the Sun
  double hourAngleDifferenceHours = 0.0;  // hour angle less the Sun's, -12 to 12; 0 for the Sun
  SunSide side = SunSide::kNone;
  double moonLongitudeDifferenceDeg = 0.0;  // the Moon only: the Sun's longitude less the Moon's (below)
  double magnitude = 0.0;                   // visual; kNoMagnitude for the Moon, 0 for the Sun
  double diameterArcsec = 0.0;              // apparent equatorial diameter; 0 for the Sun
  double illuminatedFraction = 0.0;         // of the disk, 0 to 1; 0 for the Sun
  // The status of the physical ephemeris (a window status when the light
  // left the body before the tables begin: magnitude, diameter and fraction
  // are then those of the failed answer).
  Status illuminationStatus = Status::kOk;
};

// A body relative to the Sun from the two apparent places.
//   Given:    sun, body  apparent places (raHours, decDeg)
//             moon       true for the Moon: its longitude difference is formed
//   Returned: elongationDeg, hourAngleDifferenceHours, side and
//             moonLongitudeDifferenceDeg of the configuration (the rest as
//             given in `into`)
// Notes:
// - The elongation is the angular distance between the two places; its sign
//   and the side are those of the difference of right ascension (negative,
//   kEast, when the body's right ascension is the larger). Within 10 degrees
//   of the Sun a body whose difference of declination exceeds that of right
//   ascension on the sky is kNorth or kSouth of it.
// - The Moon's longitude difference treats the Sun as lying on the ecliptic
//   (cos E = cos beta cos dLambda) and takes the Moon's latitude with the mean
//   obliquity of J2000.0; it is good to a few arcminutes, enough for a phase
//   label (MoonSunLongitudeDifference in moon_phases.h is exact). Its sign is
//   that of the elongation.
void RelateToSun(const Place& sun, const Place& body, bool moon, BodyConfiguration& into);

// The configuration of a body at an instant.
//   Given:    body      the Sun, the Moon or a planet (not the Earth)
//             jdTdt     Julian date, TDT
//             sunPlace  the Sun's apparent place at jdTdt (the overload
//                       without it asks the engine first)
//   Returned: the configuration; the status of the body's place (a window
//             status, kNoPlace for the Earth, kUnknownTarget)
// Notes: the body's apparent place, then its relation to the Sun, then the
//   physical ephemeris at jdTdt taken as dynamical time, in this order (at
//   reduced accuracy the engine's answers depend on what it was asked
//   before).
Result<BodyConfiguration> ConfigurationOf(Engine& engine, Body body, double jdTdt, const Place& sunPlace);
Result<BodyConfiguration> ConfigurationOf(Engine& engine, Body body, double jdTdt);

// The bodies of the daily configuration, in list order: the Sun first (the
// others are measured from it), the Moon, Mercury to Neptune.
inline constexpr int kConfigurationBodyCount = 9;
inline constexpr std::array<Body, kConfigurationBodyCount> kConfigurationBodies = {
    Body::kSun,     Body::kMoon,   Body::kMercury, Body::kVenus,  Body::kMars,
    Body::kJupiter, Body::kSaturn, Body::kUranus,  Body::kNeptune};

// The positions 0 .. n-1 of the configurations in order of descending signed
// elongation: the body farthest west of the Sun first. Equal elongations keep
// list order; an elongation that is not a number stays where it stands.
//   Given:    elongations  degrees, negative east (n values)
//   Returned: order        n positions
void OrderByElongation(std::span<const double> elongations, std::span<int16_t> order);

// The daily configuration at an instant: the nine bodies in list order and
// the order of the table.
struct DailyConfiguration {
  std::array<BodyConfiguration, kConfigurationBodyCount> bodies{};  // list order
  std::array<int16_t, kConfigurationBodyCount> order{};             // west to east
};
// Returned: the status of the first place that fails (bodies are then
//   unspecified).
Status ComputeDailyConfiguration(Engine& engine, double jdTdt, DailyConfiguration& configuration);

// A planet's signed elongation at a date: the elongationDeg of its
// configuration without the physical ephemeris.
//   Given:    body   the Moon or a planet
//             jdTdt  Julian date, TDT
//   Returned: degrees, negative east of the Sun; the status of a place
Result<double> ElongationOf(Engine& engine, Body body, double jdTdt);

// A planet's meeting with the Sun or its opposition.
enum class PlanetEventKind : int16_t {
  kConjunction,          // Mars .. Pluto: behind the Sun
  kInferiorConjunction,  // Mercury, Venus: between the Earth and the Sun
  kSuperiorConjunction,  // Mercury, Venus: beyond the Sun
  kOpposition,           // Mars .. Pluto: opposite the Sun
};

// "conjunction", "inferior conjunction", "superior conjunction", "opposition".
std::string_view PlanetEventName(PlanetEventKind kind);
// The same as a key of data files and scripts: "conjunction",
// "inferior_conjunction", "superior_conjunction", "opposition".
std::string_view PlanetEventKey(PlanetEventKind kind);

struct PlanetEvent {
  Body body = Body::kMercury;
  PlanetEventKind kind = PlanetEventKind::kConjunction;
  double jdTdt = 0.0;          // the instant, TDT
  double jdUt = 0.0;           // the same instant in UT, by the engine's Delta T
  double elongationDeg = 0.0;  // the signed elongation then (the planet's distance from the Sun in latitude, mostly)
};

// The conjunctions and oppositions of a planet within an interval of UT.
//   Given:    body              Mercury .. Pluto
//             jdUtFrom, jdUtTo  Julian dates, UT: the events with
//                               jdUtFrom <= jdUt < jdUtTo
//   Returned: events            in time order (replaced)
//             status            kOk; kUnknownTarget for a body that is no
//                               planet; the window status of a place outside
//                               the tables (events then holds those found
//                               before it); kNotConverged
// Notes: conjunction and opposition in ecliptic longitude: the planet's
//   apparent geocentric longitude of date less the Sun's is 0 or 180
//   degrees. The difference is sampled every day and each crossing refined
//   in its bracket (Illinois method) until the bracket is below 1e-7 day. A
//   conjunction of Mercury or Venus is inferior when the planet is nearer
//   than the Sun at the instant.
Status PlanetEvents(Engine& engine, Body body, double jdUtFrom, double jdUtTo, std::vector<PlanetEvent>& events);

}  // namespace astrotab
