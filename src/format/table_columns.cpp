#include "format/table_columns.h"

#include <array>
#include <cstdint>

#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"

namespace astrotab {

void DateTimeColumns(double jd, std::string& text) {
  const CalendarDate date = FromJulianDate(jd);
  const bool valid = date.year != kInvalidDateField;
  text = FormatFixed(jd, 13, 5);
  text += valid ? FormatInteger(date.year, 6) : std::string(6, '*');
  text += ' ';
  text += date.MonthName();
  text += FormatInteger(date.day, 3);
  text += FormatSexagesimal(date.hours, kTimeOfDayField);
}

}  // namespace astrotab
