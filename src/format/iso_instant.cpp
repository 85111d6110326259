#include "format/iso_instant.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "format/astronomical_constants.h"
#include "format/julian_date.h"

namespace astrotab {

namespace {

// Julian dates of 0001 January 1, 0h and 10000 January 1, 0h (Gregorian).
constexpr double kFirstJd = 1721425.5;
constexpr double kEndJd = 5373484.5;
constexpr int64_t kSecondsPerDayInt = 86400;

// The calendar date of the day that begins at 0h of the Julian day number
// `day` (the day from day - 0.5 to day + 0.5).
CalendarDate DayOf(int64_t day) { return FromJulianDate(static_cast<double>(day) - 0.5); }

std::string Offset(double zoneHours) {
  const long minutes = std::lround(zoneHours * kMinutesPerHour);
  const long magnitude = minutes < 0 ? -minutes : minutes;
  char text[24];
  std::snprintf(text, sizeof text, "%c%02ld:%02ld", minutes < 0 ? '-' : '+', magnitude / 60 % 100, magnitude % 60);
  return text;
}

}  // namespace

std::string IsoInstantText(double jdUt, double zoneHours) {
  const double local = jdUt + zoneHours / 24.0;
  if (!std::isfinite(local) || !std::isfinite(zoneHours) || !(local >= kFirstJd && local < kEndJd)) return {};
  // Seconds from 0h of the Julian day number 0 (noon of JD 0 less half a day).
  const auto seconds = static_cast<int64_t>(std::llround((local + 0.5) * kSecondsPerDay));
  const int64_t day = seconds / kSecondsPerDayInt;
  const int64_t ofDay = seconds % kSecondsPerDayInt;
  const CalendarDate date = DayOf(day);
  if (date.year < 1 || date.year > 9999) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day,
                static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
  return text + Offset(zoneHours);
}

std::string IsoDateText(double jd) {
  if (!std::isfinite(jd) || !(jd >= kFirstJd && jd < kEndJd)) return {};
  const CalendarDate date = DayOf(static_cast<int64_t>(std::floor(jd + 0.5)));
  if (date.year < 1 || date.year > 9999) return {};
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace astrotab
