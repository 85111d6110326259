#pragma once
// Apparent places turned to the ecliptic of date, and the angle and time
// helpers of the searches that follow the Moon and the planets round the Sun.

#include <cmath>

#include "astrotab/engine.h"
#include "astrotab/types.h"
#include "format/astronomical_constants.h"

namespace astrotab {

// An angle brought into [-180, 180), degrees.
inline double WrapHalfTurn(double degrees) {
  const double wrapped = std::fmod(degrees + kHalfTurnDegrees, kFullTurnDegrees);
  return (wrapped < 0.0 ? wrapped + kFullTurnDegrees : wrapped) - kHalfTurnDegrees;
}

// An angle brought into [0, 360), degrees.
inline double WrapTurn(double degrees) {
  const double wrapped = std::fmod(degrees, kFullTurnDegrees);
  return wrapped < 0.0 ? wrapped + kFullTurnDegrees : wrapped;
}

// The true obliquity of the ecliptic at a TDT date: the IAU 1980 mean
// obliquity plus the nutation in obliquity (all 106 terms), degrees.
double TrueObliquityDegrees(double jdTdt);

// The ecliptic longitude of an apparent place (true equator and equinox of
// date) on the ecliptic of the given obliquity, degrees (-180, 180].
double EclipticLongitudeDegrees(double raHours, double decDeg, double obliquityDeg);

// The apparent geocentric ecliptic longitude of date of a body, degrees
// (-180, 180], with its apparent place; the window status of the place.
struct EclipticPlace {
  double longitudeDeg = 0.0;
  Place place;
};
Result<EclipticPlace> ApparentEclipticPlace(Engine& engine, Body body, double jdTdt);

// The UT of a TDT instant by the engine's Delta T (that of the edition that
// serves the date).
double UtOfTdt(const Engine& engine, double jdTdt);
// The TDT of a UT instant by the engine's Delta T.
double TdtOfUt(const Engine& engine, double jdUt);

}  // namespace astrotab
