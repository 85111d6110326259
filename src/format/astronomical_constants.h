#pragma once
// Constants that more than one floor uses, each once. They sit on the lowest
// floor so that the angle texts and the engine share one definition.
// Short decimal literals that an algorithm uses on purpose stay beside it.

namespace astrotab {

// Julian date of the standard epoch J2000.0 (2000 January 1.5, TDB).
inline constexpr double kJ2000 = 2451545.0;
// Days in a Julian century.
inline constexpr double kDaysPerJulianCentury = 36525.0;
// 648000 / pi: seconds of arc in one radian, to the nearest double.
inline constexpr double kArcsecondsPerRadian = 206264.80624709636;
// pi / 180 to the nearest double.
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
// Seconds of time in a day.
inline constexpr double kSecondsPerDay = 86400.0;

// Units of time and angle, by definition.
inline constexpr double kPi = 3.141592653589793;  // the double nearest pi
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kDegreesPerRadian = 180.0 / kPi;
inline constexpr double kFullTurnDegrees = 360.0;
inline constexpr double kHalfTurnDegrees = 180.0;
inline constexpr double kDegreesPerHour = 15.0;  // of right ascension and hour angle
inline constexpr double kArcminutesPerDegree = 60.0;
inline constexpr double kArcsecondsPerArcminute = 60.0;
inline constexpr double kArcsecondsPerDegree = 3600.0;
inline constexpr double kHoursPerDay = 24.0;
inline constexpr double kMinutesPerHour = 60.0;
inline constexpr double kMinutesPerDay = 1440.0;
inline constexpr double kSecondsPerMinute = 60.0;
inline constexpr double kSecondsPerHour = 3600.0;

// IAU 1976 system of astronomical constants.
// The astronomical unit, km.
inline constexpr double kAuKilometres = 149597870.0;
// The astronomical unit, m.
inline constexpr double kAuMetres = 1.4959787e11;
// The speed of light, m/s.
inline constexpr double kLightMetresPerSecond = 299792458.0;
// The speed of light in AU per day (86400 s / the light time for 1 AU).
inline constexpr double kLightAuPerDay = 173.1446333;
// The Earth's equatorial radius, km, and its flattening (the radius of the
// engine's horizontal parallax, 8.794148" at 1 AU).
inline constexpr double kEarthEquatorialRadiusKm = 6378.140;
inline constexpr double kEarthFlattening = 1.0 / 298.257;

}  // namespace astrotab
