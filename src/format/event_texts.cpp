#include "format/event_texts.h"

#include <cmath>

#include "format/angle_format.h"
#include "format/number_fields.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// The hours-and-minutes text: hours unsigned, two lead digits, rounded to
// the whole minute, five characters.
constexpr SexagesimalLayout kHoursMinutesField{3, 0, 2, -1, 5};

// At and below this altitude at transit (degrees) the text is "--".
constexpr double kLowestShownAltitude = -2.0;
constexpr char kNoAltitudeText[] = "--";

}  // namespace

char DayMark(double hours) {
  constexpr char kMarks[] = " <p f>";  // by the number of the date, 1 .. 5
  const double date = std::trunc(hours / kHoursPerDay + 3.0);
  if (!(date >= 1.0 && date <= 5.0)) return ' ';
  return kMarks[static_cast<int>(date)];
}

std::string HoursMinutesText(double hours) { return FormatSexagesimal(hours, kHoursMinutesField); }

EventClock EventClockText(double instant, double localMidnight) {
  const double hours = std::round((instant - localMidnight) * kMinutesPerDay) / kMinutesPerHour;
  return {DayMark(hours), HoursMinutesText(hours)};
}

std::string AltitudeText(double altitude) {
  if (altitude <= kLowestShownAltitude) return kNoAltitudeText;
  return FormatFixed(altitude, 3, 0).substr(0, 2);
}

std::string AzimuthText(double azimuth) { return FormatFixed(azimuth, 4, 0).substr(0, 3); }

}  // namespace astrotab
