#pragma once
// The records every part of the library speaks in: bodies, targets, places,
// statuses. Units and frames are in the names or beside each member.

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace astrotab {

// Rectangular equatorial coordinates: x towards the equinox, z towards the
// north celestial pole; AU for positions, AU per day for velocities.
using Vector3 = std::array<double, 3>;

// The bodies of the tables, numbered as the tables and the object codes of
// the catalog lookup number them.
enum class Body : int16_t {
  kSun = 0,
  kMercury = 1,
  kVenus = 2,
  kEarth = 3,
  kMars = 4,
  kJupiter = 5,
  kSaturn = 6,
  kUranus = 7,
  kNeptune = 8,
  kPluto = 9,
  kMoon = 10,
};
inline constexpr int kBodyCount = 11;

constexpr int16_t BodyNumber(Body body) { return static_cast<int16_t>(body); }
constexpr bool IsBodyNumber(int number) { return number >= 0 && number < kBodyCount; }

// The name a user knows the body by ("Sun", "Mars", "Moon"); "" for a value
// that is no body.
std::string_view BodyName(Body body);

// Why an answer could not be given.
enum class Status : int16_t {
  kOk = 0,
  kBeforeWindow,   // the date (or a retarded date) lies before the tables
  kAfterWindow,    // ... after them; also a NaN date
  kNoPlace,        // the target has none: the Earth seen from the Earth, star values that give none
  kUnknownTarget,  // not a body of the tables
  kNotConverged,   // an iteration did not settle
};

// One line of text for a status ("the date lies before the first date of the tables").
std::string_view StatusText(Status status);

// How carefully the engine evaluates.
//   kFull:    every series at full length, the light time iterated, the
//             Sun's deflection of light; the same call gives the same bits
//             whatever was asked before.
//   kReduced: about an arcsecond, for tables read by eye: shortened series,
//             one light-time pass, no deflection, four nutation terms, and
//             matrices and the Earth's position reused within a day of the
//             last date an engine used them, so an answer depends on the
//             engine's history.
enum class Accuracy : int16_t { kFull, kReduced };

enum class PlaceKind : int16_t {
  kApparent,     // true equator and equinox of date: light time, deflection, aberration
  kAstrometric,  // mean equator and equinox of J2000.0: light time only
};

// Origin of a table position.
enum class Origin : int16_t { kBarycentre, kSun };

enum class SiderealKind : int16_t {
  kMean,      // IAU 1982 Greenwich mean sidereal time
  kApparent,  // plus the equation of the equinoxes (IAU 1980 nutation)
};

// A star by its catalog values: J2000.0 mean equator and equinox (FK5 for
// the built-in stars).
struct Star {
  double raHours = 0.0;
  double decDeg = 0.0;
  double pmRaSecondsPerCentury = 0.0;   // seconds of time per Julian century
  double pmDecArcsecPerCentury = 0.0;   // seconds of arc per Julian century
  double parallaxArcsec = 0.0;          // 0: none measured (taken as very far)
  double radialVelocityKmS = 0.0;       // positive receding
  double magnitude = 0.0;               // visual; carried into the place
};

// What a place is asked for.
using Target = std::variant<Body, Star>;

// A geocentric place.
struct Place {
  double raHours = 0.0;                   // [0, 24)
  double decDeg = 0.0;
  double distanceAu = 0.0;                // bodies: geometric distance at the instant; stars: 0
  double horizontalParallaxArcsec = 0.0;  // bodies: equatorial horizontal parallax; stars: 0
  double semidiameterArcsec = 0.0;        // bodies; stars: 0
  double magnitude = 0.0;                 // stars: the catalog's; bodies: 0 (see Physical)
};

// Position and velocity from the tables.
struct StateVector {
  Vector3 position{};  // AU
  Vector3 velocity{};  // AU/day; given for the Earth about the barycentre only
};

// An answer, or the reason there is none (value is then unspecified).
template <class T>
struct Result {
  Status status = Status::kOk;
  T value{};

  bool Ok() const { return status == Status::kOk; }
};

}  // namespace astrotab
