#pragma once
// The date and time columns that begin most table lines.

#include <string>

#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"

namespace astrotab {

// Record columns 2 to 36 of a table line for the instant jd: the Julian date
// (fixed point, width 13, 5 decimals), the year (width 6), a blank, the month
// name, the day (width 3) and the time of day [ hh mm ss] (FormatSexagesimal
// of the hours: unit 3, signMode 0, leadDigits 2, decimals 0, length 9).
//   Given:    jd    Julian date, days (the scale the report tabulates in).
//   Returned: text  35 characters.
// Notes: a date FromJulianDate cannot convert shows asterisks in every field
//   after the Julian date (and in the Julian date too when it does not fit).
//   A time of day that rounds up to 24 h shows as 0 h of the next date.
void DateTimeColumns(double jd, std::string& text);
// The same 35 characters held in place, for lines made by the thousand.
inline constexpr int kDateTimeWidth = 35;
FieldText DateTimeField(double jd);

// FromJulianDate of jd for a date printed beside its time of day in
// timeField (hours of the day, signMode 0): a time that rounds up to 24 h is
// 0 h of the next date, so that the printed date and time stay one instant.
CalendarDate ShownCalendarDate(double jd, const SexagesimalLayout& timeField);

}  // namespace astrotab
