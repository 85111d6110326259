// ToJulianDate, IntervalInDays and FromJulianDate on any doubles (every bit
// pattern: NaN, infinities, subnormals, 1e308).
// Properties: NaN gives NaN;
// above 999999 the value is the Julian date itself; FromJulianDate gives a
// defined date (month 1 to 12 with its name, day 1 to 31, hours in [0, 24))
// or the invalid fields all together; and a calendar day of the packed
// years (1950 to 2049) converted back to yymmdd reads as the 0h of its day.

#include <cmath>

#include "format/julian_date.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

void RequireDefinedOrInvalid(double jd) {
  int16_t year = 0, month = 0, day = 0;
  std::array<char, 3> name{};
  double hours = 0.0;
  FromJulianDate(jd, year, month, day, name, hours);
  if (year == kInvalidDateField) {
    fuzz::Require(month == kInvalidDateField && day == kInvalidDateField && std::isnan(hours) &&
                      name == std::array<char, 3>{'*', '*', '*'},
                  "an invalid date is invalid in every field");
    return;
  }
  if (jd < -0.5) return;  // before the era of the algorithm: fields defined, not checked further
  fuzz::Require(month >= 1 && month <= 12 && day >= 1 && day <= 31, "month and day are calendar values");
  fuzz::Require(hours >= 0.0 && hours < 24.0, "hours lie within the day");
  const auto first = static_cast<size_t>(3 * (month - 1));
  fuzz::Require(name[0] == MonthNames[first] && name[1] == MonthNames[first + 1] && name[2] == MonthNames[first + 2],
                "the month name is the month's");

  // The packed calendar form of the years 1950 to 2049 round-trips to 0h.
  if (year < 1950 || year > 2049) return;
  const double packed = (year % 100) * 10000.0 + month * 100.0 + day;
  if (packed <= 999.0) return;  // a packed date of year 2000 January is read as days
  const TypedDate back = ToJulianDate(packed);
  fuzz::Require(back.jd == std::floor(jd - 0.5) + 0.5 && back.form == DateForm::kCalendar,
                "a calendar day converts back to its 0h");
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  const bool afterJulian = (bytes.Take<uint8_t>() & 1) != 0;
  const double typed = bytes.Take<double>();
  const double jd = bytes.Take<double>();

  const TypedDate start = ToJulianDate(typed);
  const double result =
      afterJulian ? IntervalInDays(typed, DateForm::kJulianDate) : start.jd;
  fuzz::Require(std::isnan(result) == std::isnan(typed), "NaN in, NaN out, and only then");
  fuzz::Require(ToJulianDate(typed).jd == start.jd || std::isnan(start.jd), "a conversion keeps no history");
  if (std::fabs(typed) > 999999.0) fuzz::Require(result == std::fabs(typed), "a Julian date stands for itself");
  if (afterJulian && std::fabs(typed) <= 999.0) {
    fuzz::Require(result == std::fabs(typed), "after a Julian date an interval is days");
  }
  RequireDefinedOrInvalid(jd);
  RequireDefinedOrInvalid(result);
  return 0;
}
