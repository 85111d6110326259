#pragma once
// Atmospheric refraction: the amount by which the air lifts a body above the
// altitude it would have on an airless sky.

namespace astrotab {

// Standard atmosphere of Bennett's formula (and of the Nautical Almanac's
// main refraction tables): 1010 hPa, 10 degrees Celsius.
inline constexpr double kStandardPressureHpa = 1010.0;
inline constexpr double kStandardTemperatureC = 10.0;

// The air at the observer.
struct Atmosphere {
  double temperatureC = kStandardTemperatureC;
  double pressureHpa = kStandardPressureHpa;  // 0: no air, no refraction
};

// Below this apparent altitude (degrees) no refraction is given: the body
// lies below any horizon an observer near the ground can see (a dip of one
// degree is an eye some 1200 m above the sea).
inline constexpr double kLowestRefractedAltitude = -1.0;

// Refraction of a body whose true (airless, geometric) altitude is known:
// the amount by which the air lifts it, apparent = true + refraction.
//   Given:    trueAltitude  degrees
//   Returned: refraction, degrees (0 at 87 degrees and above)
// Notes:
// - Bennett's formula R = cot(H + 7.31 / (H + 4.4)) minutes of arc wants the
//   apparent altitude H. It is estimated from the true altitude in up to two
//   cheap steps (a straight line below 4 degrees, then the reciprocal of the
//   Bennett argument in radians in place of its cotangent below 16 degrees)
//   and the formula is evaluated once at the estimate; no iteration.
// - Working values are single precision, rounded at each store, with the
//   intermediate sums and quotients in extended precision.
// - Good to a few tenths of a minute of arc above -2 degrees. Below about -3
//   degrees the estimate runs away (-5 degrees already gives a negative
//   value); callers never show a refraction there.
// - Every input gives a finite result: NaN gives 0, altitudes below -90
//   degrees are taken as -90, and at the pole of Bennett's formula (an
//   estimate of exactly -4.4 degrees, near a true altitude of -5.54 degrees)
//   the refraction is 0.
// - One fixed atmosphere, the standard one; the rise and set table and the
//   navigation table use it.
double Refraction(double trueAltitude);

// Refraction of a body at a true altitude, for the given air: Bennett's
// formula with the factor (P / 1010) (283 / (273 + T)) of the temperature and
// the pressure, solved for the apparent altitude H at which
//   H - f R(H) = true altitude.
//   Given:    trueAltitude  degrees
//             atmosphere    temperature (above -273 C) and pressure (0 or more)
//   Returned: refraction, degrees, so that apparent = true + refraction; 0
//             when the apparent altitude would lie below
//             kLowestRefractedAltitude; NaN for a NaN altitude or an
//             atmosphere that is none (a temperature at or below -273 C, a
//             negative or infinite pressure).
// Notes: the solution is iterated in double precision until the apparent
//   altitude settles to 1e-12 degree; it agrees with Bennett's formula at the
//   apparent altitude it returns (G. G. Bennett, Journal of Navigation 35
//   (1982) 255; J. Meeus, Astronomical Algorithms, 2nd ed., ch. 16: within
//   0.07' of the refraction tables from 0 to 90 degrees).
double RefractionAtTrueAltitude(double trueAltitude, const Atmosphere& atmosphere);

}  // namespace astrotab
