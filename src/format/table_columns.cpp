#include "format/table_columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "format/angle_format.h"
#include "format/astronomical_constants.h"
#include "format/julian_date.h"
#include "format/number_fields.h"

namespace astrotab {

namespace {

// Later than any time of day that rounds up to 24 h, earlier than the end of the next date.
constexpr double kIntoTheNextDate = 1.0 / 24.0;

}  // namespace

CalendarDate ShownCalendarDate(double jd, const SexagesimalLayout& timeField) {
  const CalendarDate date = FromJulianDate(jd);
  if (!std::isfinite(date.hours)) return date;
  // The rounding of FormatSexagesimal: 10^-decimals seconds, or whole minutes.
  const double perSecond = timeField.decimals >= 0 ? PowerOfTen(timeField.decimals) : 1.0 / 60.0;
  if (std::round(date.hours * 3600.0 * perSecond) / perSecond < kSecondsPerDay) return date;
  CalendarDate next = FromJulianDate(jd + kIntoTheNextDate);
  if (std::isfinite(next.hours)) next.hours = 0.0;
  return next;
}

FieldText DateTimeField(double jd) {
  constexpr int kJulianDateWidth = 13;
  constexpr int kYearWidth = 6;
  constexpr int kDayWidth = 3;
  const CalendarDate date = ShownCalendarDate(jd, kTimeOfDayField);
  const bool valid = date.year != kInvalidDateField;
  const std::string_view month = date.MonthName();
  FieldText field;
  char* out = field.Resize(kDateTimeWidth);
  WriteFixed(jd, kJulianDateWidth, 5, false, out);
  out += kJulianDateWidth;
  if (valid) {
    WriteInteger(date.year, kYearWidth, false, out);
  } else {
    std::fill_n(out, kYearWidth, '*');
  }
  out += kYearWidth;
  *out++ = ' ';
  out = std::copy(month.begin(), month.end(), out);  // three letters, or asterisks
  WriteInteger(date.day, kDayWidth, false, out);
  out += kDayWidth;
  WriteSexagesimal(date.hours, kTimeOfDayField.unit, kTimeOfDayField.signMode, kTimeOfDayField.leadDigits,
                   kTimeOfDayField.decimals, kTimeOfDayField.length, out);
  return field;
}

void DateTimeColumns(double jd, std::string& text) { text.assign(DateTimeField(jd).View()); }

}  // namespace astrotab
