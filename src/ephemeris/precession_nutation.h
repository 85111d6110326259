#pragma once
// IAU 1976 precession and the IAU 1980 nutation.
//
// Both matrix routines keep their last matrix in the engine's caches. In full
// accuracy a matrix is reused only for exactly the dates it was made for (and,
// for nutation, at full accuracy), so the answer never depends on what was
// asked before. In reduced accuracy precession reuses its matrix when both
// epochs lie within 1 day of those it was made for, nutation when the date
// does (whatever accuracy made it).

#include <cstdint>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

// Mean obliquity of the ecliptic (IAU 1980), seconds of arc.
//   Given:    t  Julian centuries of TDB from J2000.0
//   Returns:  84381.448 - 46.8150 t - 0.00059 t^2 + 0.001813 t^3
double MeanObliquity(double t);

// Rotates a vector from the mean equator and equinox of epochFrom to those of
// epochTo (IAU 1976 angles zeta, z, theta).
//   Given:    epochFrom, epochTo  Julian dates, TDB
//             vectorIn            any units
//   Returned: vectorOut           same units; must not be vectorIn
void Precession(Engine& engine, double epochFrom, const Vector3& vectorIn, double epochTo, Vector3& vectorOut);

// Rotates a vector from the mean to the true equator and equinox of jdTdb
// (IAU 1980 mean obliquity and nutation angles of NutationAngles).
//   Given:    jdTdb     Julian date, TDB
//             vectorIn  mean equator and equinox of jdTdb
//   Returned: vectorOut true equator and equinox of jdTdb; must not be vectorIn
void Nutation(Engine& engine, double jdTdb, const Vector3& vectorIn, Vector3& vectorOut);

// Nutation in longitude and in obliquity, IAU 1980 theory.
//   Given:    t         Julian centuries from J2000.0
//   Returned: deltaPsi  seconds of arc
//             deltaEps  seconds of arc
// Notes: 106 terms, or the 4 largest in reduced accuracy. Only five cosines
// and five sines are taken; the multiples come from multiple-angle formulas
// and the addition theorems. The terms are formed in single precision (about
// 1e-5 arcsecond) and summed, smallest first, in double precision.
void NutationAngles(double t, Accuracy accuracy, double& deltaPsi, double& deltaEps);

// One row of the nutation series: multipliers of l, l', F, D, Omega, then the
// amplitudes of deltaPsi (sine) and deltaEps (cosine) with their rates per
// Julian century, in units of 0.0001 second of arc. Rates are nonzero in the
// first 20 rows only.
struct NutationTerm {
  int8_t multiplier[5];
  float psi;
  float psiRate;
  float eps;
  float epsRate;
};
inline constexpr int kNutationTermCount = 106;
inline constexpr int kNutationTermsWithRates = 20;
inline constexpr int kReducedNutationTermCount = 4;
extern const NutationTerm kNutationTerms[kNutationTermCount];

}  // namespace astrotab
