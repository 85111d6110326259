#include "astrotab/refraction.h"

#include <cmath>
#include <limits>

#include "navigation/altitude_corrections.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// Single-precision working values of the standard atmosphere; the sums and
// quotients between stores are formed in extended precision.
using Working = float;
using Extended = long double;

// The first estimate of the apparent altitude applies below this altitude
// (degrees), the second one below the next; at and above the last, the
// refraction is neglected.
constexpr Working kLinearEstimateBelow = 4.0F;
constexpr Working kReciprocalEstimateBelow = 16.0F;
constexpr Working kNoRefractionFrom = 87.0F;
// Straight-line refraction near the horizon, minutes of arc: 32.5' - 6.5' per degree.
constexpr Working kLinearAtHorizon = 32.5F;
constexpr Working kLinearSlope = 6.5F;
// Bennett (1982), J. Navigation 35, 255: R = cot(H + 7.31 / (H + 4.4)) arcmin.
constexpr Working kBennettNumerator = 7.31F;
constexpr Working kBennettOffset = 4.4F;
// Degrees to radians as the atmosphere model carries it: one unit in the last
// place below the single-precision value of pi / 180.
constexpr Working kDegreesToRadians = 0.01745329F;
constexpr Working kMinutesPerDegree = 60.0F;
constexpr Working kOne = 1.0F;
// Below the nadir an altitude means nothing; it is taken as the nadir so
// that the working values stay within single precision.
constexpr double kLowestAltitude = -90.0;

// Bennett's argument H + 7.31 / (H + 4.4) in radians; false at its pole.
bool BennettArgument(Working apparentEstimate, Extended& radians) {
  const Extended h = apparentEstimate;
  const Extended offset = h + Extended{kBennettOffset};
  if (offset == 0.0L) return false;
  radians = (h + Extended{kBennettNumerator} / offset) * Extended{kDegreesToRadians};
  return true;
}

// Stores an extended value in single precision. Near the pole of the formula
// the cotangent can grow far beyond any refraction; it is held to the single
// range rather than overflow.
Working Store(Extended value) {
  constexpr Extended kLargest = std::numeric_limits<Working>::max();
  return static_cast<Working>(std::fmax(-kLargest, std::fmin(value, kLargest)));
}

// The apparent altitude estimate after a refraction R (arcmin) at true altitude h.
Working LiftedAltitude(double trueAltitude, Working refractionMinutes) {
  return Store(Extended{trueAltitude} + Extended{refractionMinutes} / Extended{kMinutesPerDegree});
}

// The solution of H - f R(H) = h: the steps of its iteration shrink by a
// quarter or more (f |dR/dH| / 60 near the horizon), so that it settles to
// the last digits within some 25 passes.
constexpr double kApparentTolerance = 1e-12;  // degrees
constexpr int kMostSteps = 100;
constexpr double kAbsoluteZeroC = -273.0;

}  // namespace

double Refraction(double trueAltitude) {
  if (std::isnan(trueAltitude) || trueAltitude >= kNoRefractionFrom) return 0.0;
  const double h = std::fmax(trueAltitude, kLowestAltitude);

  Working apparent = Store(h);
  Working minutes = 0.0F;
  Extended argument = 0.0L;

  // Near the horizon, a straight line gives the first lift.
  if (apparent < kLinearEstimateBelow) {
    minutes = Store(Extended{kLinearAtHorizon} - Extended{kLinearSlope} * Extended{apparent});
    apparent = LiftedAltitude(h, minutes);
  }
  // Below 16 degrees the cotangent is close to the reciprocal of its argument.
  if (apparent < kReciprocalEstimateBelow) {
    if (!BennettArgument(apparent, argument)) return 0.0;
    minutes = Store(Extended{kOne} / argument);
    apparent = LiftedAltitude(h, minutes);
  }
  // Bennett's formula at the estimated apparent altitude.
  if (apparent < kNoRefractionFrom) {
    if (!BennettArgument(apparent, argument)) return 0.0;
    minutes = Store(Extended{kOne} / std::tan(argument));
  }
  return static_cast<double>(minutes) / static_cast<double>(kMinutesPerDegree);
}

double RefractionAtTrueAltitude(double trueAltitude, const Atmosphere& atmosphere) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  if (std::isnan(trueAltitude) || !(atmosphere.temperatureC > kAbsoluteZeroC) || !(atmosphere.pressureHpa >= 0.0)) {
    return kNone;
  }
  const double factor = AtmosphereFactor(atmosphere.temperatureC, atmosphere.pressureHpa);
  if (!std::isfinite(factor)) return kNone;
  const auto refractionAt = [factor](double apparent) {
    return factor * BennettRefractionArcmin(apparent) / kArcminutesPerDegree;
  };
  // The apparent altitude grows with the true one: below the true altitude
  // of the lowest apparent one there is none.
  if (trueAltitude < kLowestRefractedAltitude - refractionAt(kLowestRefractedAltitude)) return 0.0;
  const auto lifted = [&](double apparent) { return trueAltitude + refractionAt(apparent); };
  double apparent = std::fmax(trueAltitude, kLowestRefractedAltitude);
  for (int step = 0; step < kMostSteps; ++step) {
    // The solution lies at or above the lowest apparent altitude; no step
    // is taken below it, where the formula has its pole.
    const double next = std::fmax(lifted(apparent), kLowestRefractedAltitude);
    const bool settled = std::fabs(next - apparent) <= kApparentTolerance;
    apparent = next;
    if (settled) break;
  }
  return apparent - trueAltitude;
}

}  // namespace astrotab
