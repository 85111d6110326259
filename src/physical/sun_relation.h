#pragma once
// A body's place relative to the Sun's in the radians of the daily
// configuration table, which keeps its places so; RelateToSun
// (astrotab/configuration.h) is the same in hours and degrees.

#include "astrotab/configuration.h"
#include "format/astronomical_constants.h"

namespace astrotab {

// Hours and degrees of an apparent place to the radians of the table, each
// by one multiplication with a full-precision factor (kRadiansPerDegree for
// degrees).
inline constexpr double kSunRelationRadiansPerHour = kPi / 12.0;

struct SunRelation {
  double elongationDeg = 0.0;
  double hourAngleDifferenceHours = 0.0;
  SunSide side = SunSide::kNone;
  double moonLongitudeDifferenceDeg = 0.0;
};

// As RelateToSun, from right ascensions and declinations in radians.
SunRelation RelativeToSunRadians(double sunRa, double sunDec, double ra, double dec, bool moon);

}  // namespace astrotab
