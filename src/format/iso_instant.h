#pragma once
// Instants written as ISO 8601 dates and times with their zone offset, for
// the command line's CSV and JSON.

#include <string>

namespace astrotab {

// "2027-01-10T18:00:00-06:00": the instant jdUt (a Julian date, UT) as the
// time of the zone zoneHours east of Greenwich, rounded to the second; the
// offset in hours and minutes ("+00:00" for UT). Empty for an instant that
// is not finite or whose year, in the zone, lies outside 1 to 9999.
std::string IsoInstantText(double jdUt, double zoneHours);

// "2027-01-10": the calendar date of a Julian date (no zone, no rounding:
// the date on which the instant falls); empty as above.
std::string IsoDateText(double jd);

}  // namespace astrotab
