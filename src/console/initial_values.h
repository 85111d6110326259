#pragma once
// The six settings every table is tabulated with, stored exactly as typed or read.

#include <cstdint>
#include <string>
#include <string_view>

#include "format/julian_date.h"

namespace astrotab {

struct InitialValues {
  double startDate = 900101.0;  // a Julian date, or a calendar date yymmdd.hhmmss
  double latitude = 40.0;       // degrees, north positive
  double longitude = -90.0;     // degrees, east positive
  double interval = 1.0;        // days, or days plus .hhmmss after a calendar start date
  int16_t lineCount = 5;        // lines of every table
  int16_t timeZone = -6;        // zone time minus UT, whole hours
  // A start date written as a date in full ("2027-03-15 18:30") or "now",
  // as typed; startDate then holds the Julian date it stood for when typed.
  // Empty when the start date is the number.
  std::string startDateText;
};

inline const InitialValues kBuiltInDefaults{};

// The start date of the tables: the text read again, so that "now" is the
// instant nowJd (UTC), with a zone written after the time taken off; else
// the number by ToJulianDate. The Julian date is on the scale of the table
// that asks, as typed.
TypedDate StartDateOf(const InitialValues& values, double nowJd);

// A typed answer to the start date question: a number as the tables read it
// (a Julian date, yymmdd.hhmmss) or a date in full or "now" (date_text.h);
// false for anything else, and then the values are unchanged.
bool SetStartDate(InitialValues& values, std::string_view answer, double nowJd);

}  // namespace astrotab
