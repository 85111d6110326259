#include "ephemeris/delta_t.h"

#include <algorithm>
#include <cmath>

#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// Days in a Julian year: the unit of the extrapolation's rate.
constexpr double kDaysPerYear = kDaysPerJulianCentury / 100.0;

// The row a year after (+1) or before (-1) `row` in the table, or null.
const DeltaTRow* YearAway(std::span<const DeltaTRow> rows, const DeltaTRow& row, int direction) {
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const DeltaTRow& other) {
    return other.year == row.year + direction && other.month == row.month;
  });
  return it == rows.end() ? nullptr : &*it;
}

// `from` carried to the date at the rate between `from` and `other` (a year
// apart).
DeltaTEstimate Extrapolated(const DeltaTRow& from, const DeltaTRow& other, double julianDate) {
  const double ratePerDay = (other.seconds - from.seconds) / (other.julianDate - from.julianDate);
  const double days = julianDate - from.julianDate;
  return {from.seconds + ratePerDay * days, DeltaTKind::kExtrapolated,
          kDeltaTUncertaintyPerYear * std::fabs(days) / kDaysPerYear};
}

}  // namespace

std::optional<DeltaTEstimate> DeltaTAt(double julianDateUt) {
  if (!std::isfinite(julianDateUt)) return std::nullopt;
  const std::span<const DeltaTRow> rows = DeltaTTable();
  const DeltaTRow& first = rows.front();
  const DeltaTRow& last = rows.back();
  if (julianDateUt < first.julianDate) {
    const DeltaTRow* after = YearAway(rows, first, 1);
    return after != nullptr ? Extrapolated(first, *after, julianDateUt)
                            : DeltaTEstimate{first.seconds, DeltaTKind::kExtrapolated, 0.0};
  }
  if (julianDateUt > last.julianDate) {
    const DeltaTRow* before = YearAway(rows, last, -1);
    return before != nullptr ? Extrapolated(last, *before, julianDateUt)
                             : DeltaTEstimate{last.seconds, DeltaTKind::kExtrapolated, 0.0};
  }
  // The first row after the date (the last row for the last date itself).
  const auto after = std::upper_bound(rows.begin(), rows.end(), julianDateUt,
                                      [](double jd, const DeltaTRow& row) { return jd < row.julianDate; });
  if (after == rows.end()) return DeltaTEstimate{last.seconds, DeltaTKind::kObserved, 0.0};
  const DeltaTRow& next = *after;
  const DeltaTRow& previous = *(after - 1);
  const double fraction = (julianDateUt - previous.julianDate) / (next.julianDate - previous.julianDate);
  return DeltaTEstimate{previous.seconds + (next.seconds - previous.seconds) * fraction, DeltaTKind::kObserved, 0.0};
}

}  // namespace astrotab
