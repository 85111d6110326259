#pragma once
// Atmospheric refraction for one fixed standard atmosphere.

namespace astrotab {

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
double Refraction(double trueAltitude);

}  // namespace astrotab
