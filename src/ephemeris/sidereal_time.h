#pragma once
// Greenwich sidereal time.

#include <cstdint>

#include "astrotab/types.h"

namespace astrotab {

// Greenwich sidereal time for a UT instant given in two parts (jdHigh + jdLow),
// so that the fraction of the day keeps its precision.
//   kind:     mean time (IAU 1982 expression), or apparent time, adding the
//             equation of the equinoxes (nutation in longitude times cos of
//             the true obliquity, IAU 1980, without the later complementary
//             terms)
//   accuracy: the nutation's terms (4 in reduced accuracy)
// Returns hours in [0, 24).
// Notes: the nutation is evaluated at the UT-based time; the mean time
// evaluates no nutation. A NaN or infinite date gives NaN.
double SiderealTime(double jdHigh, double jdLow, SiderealKind kind, Accuracy accuracy);

}  // namespace astrotab
