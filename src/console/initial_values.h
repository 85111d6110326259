#pragma once
// The six settings every table is tabulated with, stored exactly as typed or read.

#include <cstdint>

namespace astrotab {

struct InitialValues {
  double startDate = 900101.0;  // a Julian date, or a calendar date yymmdd.hhmmss
  double latitude = 40.0;       // degrees, north positive
  double longitude = -90.0;     // degrees, east positive
  double interval = 1.0;        // days, or days plus .hhmmss after a calendar start date
  int16_t lineCount = 5;        // lines of every table
  int16_t timeZone = -6;        // zone time minus UT, whole hours
};

inline constexpr InitialValues kBuiltInDefaults{};

}  // namespace astrotab
