#pragma once
// Delta T = TT - UT1 at any instant, from the monthly table of observations
// (tools/data/delta_t.csv, compiled in as delta_t_table.cpp):
//   - between two months of the table, interpolated linearly at the instant
//     (observed, no uncertainty given);
//   - after the last month, that month's value carried on at the rate of the
//     twelve months before it, the uncertainty growing by 0.3 s a year
//     (extrapolated);
//   - before the first month (1961 January 1), carried back the same way at
//     the rate of the first twelve months: Delta T changes slowly and evenly
//     there, and the only such dates an edition has are the last 17 days of
//     1960, at the start of the 1961 window (extrapolated).

#include <cstdint>
#include <optional>
#include <span>

#include "astrotab/edition.h"

namespace astrotab {

// One month of the table: 0h UTC of its first day.
struct DeltaTRow {
  int16_t year;
  int16_t month;
  double julianDate;  // UT
  double seconds;
};

// The rows, in date order: monthly from 1962, half-yearly in 1961.
std::span<const DeltaTRow> DeltaTTable();

struct DeltaTEstimate {
  double seconds = 0.0;
  DeltaTKind kind = DeltaTKind::kObserved;  // kObserved or kExtrapolated
  double uncertainty = 0.0;                  // seconds; 0 when observed
};

// Growth of the uncertainty of an extrapolated Delta T, seconds a year.
inline constexpr double kDeltaTUncertaintyPerYear = 0.3;

// Delta T at a Julian date (UT); empty for a date that is not a finite number.
std::optional<DeltaTEstimate> DeltaTAt(double julianDateUt);

}  // namespace astrotab
