#pragma once
// TDB, TDT and UT.

namespace astrotab {

// TDT - UT in seconds of the built-in 1990 edition, fixed for its whole window
// (there is no table of its change with time). Every edition carries its own
// value, fixed for its window (Edition::deltaT; Engine::DeltaT gives it by date).
inline constexpr double DeltaT = 57.1;

// TDB - TDT by the two-term periodic formula (the Earth's eccentric orbit and
// the Jupiter-Saturn term).
//   Given:    jd            Julian date on either dynamical scale
//   Returned: jdShifted     jd - deltaSeconds/86400 (the TDT of a TDB date)
//             deltaSeconds  TDB - TDT, seconds
// Notes: |deltaSeconds| <= 0.001658 + 0.00002073 s for any finite jd; the
// arguments are not reduced to one revolution before their sines are taken.
// A NaN or infinite jd gives NaN outputs (no other effect).
void TdbMinusTdt(double jd, double& jdShifted, double& deltaSeconds);

}  // namespace astrotab
