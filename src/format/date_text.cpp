#include "format/date_text.h"
#include "format/astronomical_constants.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace astrotab {

namespace {

constexpr double kJulianDateOfUnixEpoch = 2440587.5;  // 1970 January 1, 0h UTC
constexpr double kLargestZoneHours = 14.0;  // the widest offsets in use (UTC+14)
constexpr int kQuartersPerHour = 4;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Exactly `digits` decimal digits at the front of text, taken off it.
std::optional<int> TakeDigits(std::string_view& text, std::size_t digits) {
  if (text.size() < digits) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  text.remove_prefix(digits);
  return value;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "Z", "+05:30", "-0430", "+05": the offset in hours, or nothing when text
// is not one.
std::optional<double> ParseZone(std::string_view text) {
  if (text == "Z" || text == "z") return 0.0;
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return std::nullopt;
  const double sign = text.front() == '-' ? -1.0 : 1.0;
  text.remove_prefix(1);
  const std::optional<int> hours = TakeDigits(text, 2);
  if (!hours) return std::nullopt;
  int minutes = 0;
  if (!text.empty()) {
    TakeChar(text, ':');
    const std::optional<int> taken = TakeDigits(text, 2);
    if (!taken || !text.empty()) return std::nullopt;
    minutes = *taken;
  }
  if (minutes % (60 / kQuartersPerHour) != 0) return std::nullopt;
  const double offset = sign * (*hours + minutes / 60.0);
  if (std::fabs(offset) > kLargestZoneHours) return std::nullopt;
  return offset;
}

// "18:30", "18:30:05", "18:30:05.25", then an optional zone: the time in
// days into the date.
std::optional<double> ParseTime(std::string_view text, std::optional<double>& zone) {
  const std::optional<int> hour = TakeDigits(text, 2);
  if (!hour || !TakeChar(text, ':')) return std::nullopt;
  const std::optional<int> minute = TakeDigits(text, 2);
  if (!minute || *hour > 23 || *minute > 59) return std::nullopt;
  double second = 0.0;
  if (TakeChar(text, ':')) {
    const std::optional<int> whole = TakeDigits(text, 2);
    if (!whole || *whole > 59) return std::nullopt;
    second = *whole;
    if (TakeChar(text, '.')) {
      double scale = 0.1;
      std::size_t digits = 0;
      while (!text.empty() && text.front() >= '0' && text.front() <= '9' && digits < 9) {
        second += (text.front() - '0') * scale;
        scale /= 10.0;
        text.remove_prefix(1);
        ++digits;
      }
      if (digits == 0) return std::nullopt;
    }
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty()) {
    zone = ParseZone(text);
    if (!zone) return std::nullopt;
  }
  return (*hour * 3600.0 + *minute * 60.0 + second) / kSecondsPerDay;
}

// "2027-03-15" and what follows it.
std::optional<DateText> ParseCalendarText(std::string_view text) {
  const std::optional<int> year = TakeDigits(text, 4);
  if (!year || !TakeChar(text, '-')) return std::nullopt;
  const std::optional<int> month = TakeDigits(text, 2);
  if (!month || !TakeChar(text, '-')) return std::nullopt;
  const std::optional<int> day = TakeDigits(text, 2);
  if (!day || *year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  DateText date;
  date.form = DateForm::kIso;
  date.jd = JulianDateOfCalendarDay(*year, *month, *day);
  if (text.empty()) return date;
  // The date and the time are set apart by a "T" or blanks.
  if (text.front() != 'T' && text.front() != 't' && text.front() != ' ') return std::nullopt;
  text.remove_prefix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const std::optional<double> time = ParseTime(text, date.zoneHours);
  if (!time) return std::nullopt;
  date.jd += *time;
  return date;
}

// A number as the tables read it: digits with an optional sign and point.
std::optional<DateText> ParseNumberText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::size_t accepted = text.find_first_not_of("+-.0123456789eE");
  if (accepted != std::string_view::npos) return std::nullopt;
  double value = 0.0;
  const char* first = text.data();
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  const TypedDate typed = ToJulianDate(value);
  if (!std::isfinite(typed.jd)) return std::nullopt;
  return DateText{typed.jd, typed.form, std::nullopt};
}

}  // namespace

double JulianDateOfCalendarDay(int year, int month, int day) {
  // Fliegel and Van Flandern's day count, in 64 bits for any year 1 .. 9999.
  const int64_t a = (14 - month) / 12;
  const int64_t y = year + 4800 - a;
  const int64_t m = month + 12 * a - 3;
  const int64_t days = day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
  return static_cast<double>(days) - 0.5;
}

double JulianDateNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(now).count();
  return kJulianDateOfUnixEpoch + seconds / kSecondsPerDay;
}

std::optional<DateText> ParseDateText(std::string_view text, double nowJd) {
  text = Trimmed(text);
  if (text == "now" || text == "NOW" || text == "Now") {
    if (!std::isfinite(nowJd)) return std::nullopt;
    return DateText{nowJd, DateForm::kIso, 0.0};
  }
  if (text.size() >= 10 && text[4] == '-') return ParseCalendarText(text);
  return ParseNumberText(text);
}

}  // namespace astrotab
