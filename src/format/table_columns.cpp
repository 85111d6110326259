#include "format/table_columns.h"

#include <array>
#include <cstdint>

#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"

void DateTimeColumns(double jd, std::string& text) {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  std::array<char, 3> monthName{};
  double hours = 0.0;
  FromJulianDate(jd, year, month, day, monthName, hours);

  const std::string timeText = FormatSexagesimal(hours, kTimeOfDayField);
  const bool valid = year != kInvalidDateField;
  text = FormatFixed(jd, 13, 5);
  text += valid ? FormatInteger(year, 6) : std::string(6, '*');
  text += ' ';
  text.append(monthName.data(), monthName.size());
  text += FormatInteger(day, 3);
  text += timeText;
}
