#include "format/table_columns.h"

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

void DateTimeColumns(double jd, std::string& text) {
  const CalendarDate date = ShownCalendarDate(jd, kTimeOfDayField);
  const bool valid = date.year != kInvalidDateField;
  text = FormatFixed(jd, 13, 5);
  text += valid ? FormatInteger(date.year, 6) : std::string(6, '*');
  text += ' ';
  text += date.MonthName();
  text += FormatInteger(date.day, 3);
  text += FormatSexagesimal(date.hours, kTimeOfDayField);
}

}  // namespace astrotab
