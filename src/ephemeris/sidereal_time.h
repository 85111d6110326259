#pragma once
// Greenwich sidereal time.

#include <cstdint>

namespace astrotab {

// Greenwich sidereal time for a UT instant given in two parts (jdHigh + jdLow),
// so that the fraction of the day keeps its precision.
//   kind 0: mean time (IAU 1982 expression); kind >= 1: apparent time, adding
//   the equation of the equinoxes (nutation in longitude times cos of the
//   true obliquity, IAU 1980, without the later complementary terms).
// Returns hours in [0, 24).
// Notes: the nutation is evaluated at the UT-based time (4 terms in reduced
// accuracy); kind 0 evaluates no nutation. A NaN or infinite date gives NaN.
void SiderealTime(double jdHigh, double jdLow, int16_t kind, double& gstHours);

}  // namespace astrotab
