#pragma once
// Constants of the physical ephemeris. The conversion factors are the short
// decimal literals the illumination and rotation formulas were built with,
// on purpose not values computed from pi: the tables they make reproduce
// those literals to the last digit shown.

#include "format/astronomical_constants.h"

namespace astrotab {

namespace physical {

inline constexpr double kDegreesToRadians = 0.01745329252;
inline constexpr double kRadiansToDegrees = 57.29577951;
inline constexpr double kRadiansToArcseconds = 206264.8062;

// The speed of light, km/s (299792.458 exactly).
inline constexpr double kLightKilometresPerSecond = kLightMetresPerSecond / 1000.0;

}  // namespace physical

}  // namespace astrotab
