#pragma once
// TDB, TDT and UT.

// TDT - UT in seconds, fixed for the whole window of the tables.
inline constexpr double DeltaT = 57.1;

// TDB - TDT by the two-term periodic formula.
//   Given:    jd            Julian date on either dynamical scale
//   Returned: jdShifted     jd - deltaSeconds/86400 (the TDT of a TDB date)
//             deltaSeconds  TDB - TDT, seconds
void TdbMinusTdt(double jd, double& jdShifted, double& deltaSeconds);
