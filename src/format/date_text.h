#pragma once
// Dates as people write them: "2027-03-15", "2027-03-15 18:30",
// "2027-03-15T18:30:05.5", with an optional zone ("Z", "+05:30", "-0430",
// "+05"), the word "now", and the numbers of the tables (a Julian date, a
// packed calendar date yymmdd.hhmmss, a number of days).
//
// The date and time are those written, on whatever scale the caller reads
// them (the menu: TDT as typed; the command line: UT or zone time). A zone
// is returned apart, not applied.

#include <optional>
#include <string_view>

#include "format/julian_date.h"

namespace astrotab {

struct DateText {
  double jd = 0.0;  // the Julian date of the date and time written (or the day count of a number)
  DateForm form = DateForm::kDayCount;
  std::optional<double> zoneHours;  // the offset written after the time (local minus UT), if any
};

// Reads a date.
//   Given:    text   the typed text (blanks around it ignored)
//             nowJd  the Julian date "now" stands for (UT)
//   Returns:  the date, or nothing for text that is no date: a calendar date
//             must exist (2027-02-29 does not), hours 0 .. 23, minutes and
//             seconds 0 .. 59 (fractions of a second allowed), years 1 ..
//             9999 of the Gregorian calendar, a zone within 14 hours in
//             whole quarters of an hour; a number is read as the tables'
//             forms (ToJulianDate), finite only.
std::optional<DateText> ParseDateText(std::string_view text, double nowJd);

// The Julian date of 0h of a Gregorian calendar date (year 1 .. 9999).
double JulianDateOfCalendarDay(int year, int month, int day);

// The current UTC instant as a Julian date (the system clock).
double JulianDateNow();

}  // namespace astrotab
