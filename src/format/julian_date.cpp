#include "format/julian_date.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace astrotab {

namespace {

// Largest |value| that ToJulianDate reads as a packed calendar date and above
// which a value is a Julian date; at most this value a number of days.
constexpr double kLargestCalendarValue = 999999.0;
constexpr double kLargestDayCount = 999.0;

// Constant of the day-count formula for 0h of a Gregorian date (the formula has
// no century rule: it holds from 1901 to 2099, the years of the packed form).
constexpr int32_t kDayCountOffset = 1721013;

// Beyond this many days the products 4·L of FromJulianDate leave 32 bits.
constexpr double kLargestConvertibleJulianDate = 5.0e8;

// Truncation toward zero to a 32-bit integer; callers keep x in range.
int32_t Trunc(double x) { return static_cast<int32_t>(x); }

// a - trunc(a/b)·b in doubles; callers keep a/b in the 32-bit range.
double Fmod(double a, double b) { return a - Trunc(a / b) * b; }

// Julian date of 0h of a packed calendar date yymmdd (the fraction ignored).
double CalendarDay(double a) {
  const int32_t yy = Trunc(a * 0.0001);
  const int32_t mm = Trunc(Fmod(a, 10000.0) * 0.01);
  const int32_t dd = Trunc(Fmod(a, 100.0));
  int32_t year = yy + 1900;
  if (year < 1950) year += 100;
  const int32_t n = 367 * year - (7 * (year + (mm + 9) / 12)) / 4 + (275 * mm) / 9 + dd + kDayCountOffset;
  return n + 0.5;
}

// Time of day from the fraction of a typed value: a decimal fraction of a day
// when above .9 or below 1e-7, otherwise .hhmmss with the sign of the value.
double TimeOfDay(double a, double signedValue) {
  const double f = Fmod(a, 1.0);
  if (f > 0.9 || f < 1e-7) return f;
  const int32_t h6 = Trunc(std::round(f * 1000000.0));
  const int32_t hh = Trunc(h6 * 0.0001);
  const int32_t mi = Trunc(Fmod(h6, 10000.0) * 0.01);
  const double ss = Fmod(h6, 100.0);
  const double t = hh / 24.0 + mi / 1440.0 + ss / 86400.0;
  return signedValue < 0.0 ? -t : t;
}

void SetInvalidDate(int16_t& year, int16_t& month, int16_t& day, std::array<char, 3>& monthName,
                    double& hours) {
  year = month = day = kInvalidDateField;
  monthName = {'*', '*', '*'};
  hours = std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

TypedDate ToJulianDate(double value) {
  const double a = std::fabs(value);
  if (std::isnan(a)) return {a, DateForm::kDayCount};
  if (a > kLargestCalendarValue) return {a, DateForm::kJulianDate};
  const DateForm form = a > kLargestDayCount ? DateForm::kCalendar : DateForm::kDayCount;
  const double day = form == DateForm::kCalendar ? CalendarDay(a) : Trunc(a);
  return {day + TimeOfDay(a, value), form};
}

double IntervalInDays(double value, DateForm startForm) {
  const double a = std::fabs(value);
  const bool plainDays = startForm == DateForm::kJulianDate || startForm == DateForm::kIso;
  if (plainDays && a <= kLargestDayCount) return a;
  return ToJulianDate(value).jd;
}

void FromJulianDate(double jd, int16_t& year, int16_t& month, int16_t& day,
                    std::array<char, 3>& monthName, double& hours) {
  const double x = jd + 0.5;
  if (!(std::fabs(x) < kLargestConvertibleJulianDate)) {  // also NaN
    SetInvalidDate(year, month, day, monthName, hours);
    return;
  }
  int32_t l = Trunc(x);
  hours = Fmod(x, 1.0) * 24.0;
  l += 68569;
  const int32_t n = (4 * l) / 146097;
  l -= (146097 * n + 3) / 4;
  const int32_t i = (4000 * (l + 1)) / 1461001;
  l = l - (1461 * i) / 4 + 31;
  const int32_t j = (80 * l) / 2447;
  const int32_t dayOfMonth = l - (2447 * j) / 80;
  l = j / 11;
  const int32_t monthOfYear = j + 2 - 12 * l;
  const int32_t fullYear = 100 * (n - 49) + i + l;
  if (fullYear < INT16_MIN || fullYear > INT16_MAX) {
    SetInvalidDate(year, month, day, monthName, hours);
    return;
  }
  year = static_cast<int16_t>(fullYear);
  month = static_cast<int16_t>(monthOfYear);
  day = static_cast<int16_t>(dayOfMonth);
  if (monthOfYear >= 1 && monthOfYear <= 12) {
    const auto first = static_cast<size_t>(3 * (monthOfYear - 1));
    monthName = {MonthNames[first], MonthNames[first + 1], MonthNames[first + 2]};
  } else {
    monthName = {'*', '*', '*'};
  }
}

}  // namespace astrotab
