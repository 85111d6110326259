#pragma once
// A body's place relative to the Sun's in the radians of the daily
// configuration table, which keeps its places so; RelateToSun
// (astrotab/configuration.h) is the same in hours and degrees.

#include "astrotab/configuration.h"

namespace astrotab {

// Hours and degrees of an apparent place to the radians of the table, each
// by one multiplication with a full-precision factor.
inline constexpr double kSunRelationRadiansPerHour = 0.2617993877991494;  // pi / 12
inline constexpr double kSunRelationRadiansPerDegree = 0.017453292519943295;

struct SunRelation {
  double elongationDeg = 0.0;
  double hourAngleDifferenceHours = 0.0;
  SunSide side = SunSide::kNone;
  double moonLongitudeDifferenceDeg = 0.0;
};

// As RelateToSun, from right ascensions and declinations in radians.
SunRelation RelativeToSunRadians(double sunRa, double sunDec, double ra, double dec, bool moon);

}  // namespace astrotab
