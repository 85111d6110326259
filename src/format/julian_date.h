#pragma once
// Calendar and Julian dates: typed start dates and intervals to Julian dates,
// and Julian dates back to calendar dates with month names and hours.
// Neither conversion applies a time zone or changes the time scale.

#include <array>
#include <cstdint>
#include <string_view>

namespace astrotab {

// The twelve month names back to back; month m is at characters 3m-3 to 3m-1
// (counting from 0).
inline constexpr std::string_view MonthNames{"JanFebMarAprMayJunJulAugSepOctNovDec"};

// The value every integer output of FromJulianDate takes for a Julian date it
// cannot convert; it is wider than the year, month and day fields of the
// tables (I4, I3, I2), so they show asterisks.
inline constexpr int16_t kInvalidDateField = INT16_MIN;

// How a typed start date was written; the meaning of the interval typed
// with it follows from it.
enum class DateForm {
  kJulianDate,  // above 999999
  kCalendar,    // a packed calendar date yymmdd.hhmmss, 999 < |value| <= 999999
  kDayCount,    // at most 999: a number of days
  kIso,         // written as 2027-03-15 or 2027-03-15T18:30 (date_text.h), or "now"
};

struct TypedDate {
  double jd = 0.0;  // the Julian date (or number of days); NaN for a NaN value
  DateForm form = DateForm::kDayCount;
};

// A typed start date converted to a Julian date.
//   Given:    value  a Julian date (above 999999), a packed calendar date
//                    yymmdd.hhmmss (999 < |value| <= 999999; yy 00-49 mean
//                    2000-2049, 50-99 mean 1950-1999), or a number of days
//                    (|value| <= 999) whose fraction is .hhmmss unless it is
//                    above .9 or below 1e-7 (then a decimal fraction of a day).
//   Returned: the Julian date (0h of the calendar day plus the time of day),
//             or the number of days, and the form the value was read in.
// Notes: the magnitude of the value is converted; only a .hhmmss fraction
//   keeps the sign of the typed value. Nothing is validated: month 13 or day
//   31 of a short month run on through the day-count formula. A NaN value
//   gives NaN; an infinite value is taken as a Julian date (infinity).
TypedDate ToJulianDate(double value);

// A typed interval converted to days. After a start date typed as a Julian
// date or written as a calendar date in full (kIso), an interval of at most
// 999 is a plain number of days (its magnitude); otherwise it is read as
// ToJulianDate reads a value.
double IntervalInDays(double value, DateForm startForm);

// A Julian date split into a Gregorian calendar date and the hours of the day
// (the integer algorithm of Fliegel and Van Flandern, 32-bit arithmetic).
//   Given:    jd        Julian date, days (any time scale).
//   Returned: year, month (1-12), day; monthName (three letters, no
//             terminator); hours since the calendar day began, [0, 24) for
//             jd >= -0.5 (nothing is rounded: just before 0h gives hours just
//             below 24 of the earlier day).
// Notes: a jd that is not finite, that lies outside +-5e8 days (where the
//   32-bit arithmetic would overflow), or whose year does not fit 16 bits
//   gives year = month = day = kInvalidDateField, monthName "***" and hours
//   NaN; the table formatters then show asterisks. A month outside 1 to 12
//   (possible only for negative Julian dates) gets the name "***".
void FromJulianDate(double jd, int16_t& year, int16_t& month, int16_t& day,
                    std::array<char, 3>& monthName, double& hours);

// The outputs of FromJulianDate in one record, for the titles and columns
// that use them together.
struct CalendarDate {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  std::array<char, 3> monthName{};
  double hours = 0.0;

  std::string_view MonthName() const { return {monthName.data(), monthName.size()}; }
};

inline CalendarDate FromJulianDate(double jd) {
  CalendarDate date;
  FromJulianDate(jd, date.year, date.month, date.day, date.monthName, date.hours);
  return date;
}

}  // namespace astrotab
