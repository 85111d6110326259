#include "cli/option_values.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "format/date_text.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr double kSexagesimalLimit = 60.0;
constexpr double kLargestLatitude = 90.0;
constexpr double kLargestLongitude = 360.0;
// An interval beyond a thousand years tabulates nothing a window holds.
constexpr double kLargestStepDays = 365250.0;
constexpr double kLargestZoneHours = 14.0;
constexpr double kQuartersPerHour = 4.0;

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one point, and at least one digit: the whole text.
std::optional<double> UnsignedDecimal(std::string_view text) {
  bool digit = false;
  bool point = false;
  for (const char c : text) {
    if (IsDigit(c)) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A sign in front, taken off: -1, +1, or 0 for none.
int TakeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return 0;
  const int sign = text.front() == '-' ? -1 : 1;
  text.remove_prefix(1);
  return sign;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// An angle with an optional hemisphere letter (positive, negative), e.g. N
// and S; degrees, or degrees and minutes, or degrees, minutes and seconds.
OptionValue<double> ReadAngle(std::string_view text, char positive, char negative, double largest,
                              std::string_view what, const std::string& shape) {
  text = Trimmed(text);
  int sign = TakeSign(text);
  int letter = 0;
  const auto hemisphere = [&](char c) {
    const char u = Upper(c);
    return u == positive ? 1 : (u == negative ? -1 : 0);
  };
  if (!text.empty() && hemisphere(text.front()) != 0) {
    letter = hemisphere(text.front());
    text.remove_prefix(1);
  } else if (!text.empty() && hemisphere(text.back()) != 0) {
    letter = hemisphere(text.back());
    text.remove_suffix(1);
  }
  if (sign != 0 && letter != 0) return OptionValue<double>::Refused(shape + " (a sign or a letter, not both)");
  // The parts, split at blanks, colons and the marks of degrees and minutes.
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  const auto separator = [](std::string_view s, std::size_t at) -> std::size_t {
    if (s[at] == ' ' || s[at] == '\t' || s[at] == ':' || s[at] == '\'' || s[at] == '"') return 1;
    if (s.substr(at, 2) == "\xc2\xb0") return 2;  // the degree sign in UTF-8
    return 0;
  };
  std::size_t start = 0;
  for (std::size_t at = 0; at <= rest.size();) {
    const std::size_t width = at < rest.size() ? separator(rest, at) : 1;
    if (at == rest.size() || width > 0) {
      if (at > start) parts.push_back(rest.substr(start, at - start));
      at += at == rest.size() ? 1 : width;
      start = at;
    } else {
      ++at;
    }
  }
  if (parts.empty() || parts.size() > 3) return OptionValue<double>::Refused(shape);
  double value = 0.0;
  double unit = 1.0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::optional<double> part = UnsignedDecimal(parts[k]);
    if (!part) return OptionValue<double>::Refused(shape);
    if (k + 1 < parts.size() && parts[k].find('.') != std::string_view::npos) {
      return OptionValue<double>::Refused(shape + " (only the last part may have a fraction)");
    }
    if (k > 0 && *part >= kSexagesimalLimit) return OptionValue<double>::Refused(shape + " (minutes and seconds below 60)");
    value += *part / unit;
    unit = k == 0 ? kArcminutesPerDegree : kArcsecondsPerDegree;
  }
  if (sign < 0 || letter < 0) value = -value;
  if (!(std::fabs(value) <= largest)) {
    const std::string range = std::to_string(static_cast<int>(largest));
    return OptionValue<double>::Refused(std::string(what) + " must be between -" + range + " and " + range);
  }
  return OptionValue<double>::Of(value);
}

}  // namespace

OptionValue<double> ReadLatitude(std::string_view text) {
  return ReadAngle(text, 'N', 'S', kLargestLatitude, "latitude",
                   "latitude must be degrees, north positive, such as 40.5, -33.9, 40n or 40 30.5 S");
}

OptionValue<double> ReadLongitude(std::string_view text) {
  return ReadAngle(text, 'E', 'W', kLargestLongitude, "longitude",
                   "longitude must be degrees, east positive, such as -90, 151.2, 90w or 0 07 39 W");
}

OptionValue<double> ReadStepDays(std::string_view text) {
  const std::string shape = "the interval must be a number of days, or a number with s, m, h or d (90s, 30m, 1h, 1d)";
  text = Trimmed(text);
  double perDay = 1.0;
  if (!text.empty()) {
    const char unit = text.back();
    if (unit == 's') perDay = kSecondsPerDay;
    if (unit == 'm') perDay = kMinutesPerDay;
    if (unit == 'h') perDay = kHoursPerDay;
    if (unit == 's' || unit == 'm' || unit == 'h' || unit == 'd') text.remove_suffix(1);
  }
  const int sign = TakeSign(text);
  const std::optional<double> number = UnsignedDecimal(text);
  if (!number) return OptionValue<double>::Refused(shape);
  const double days = (sign < 0 ? -*number : *number) / perDay;
  if (!(std::fabs(days) <= kLargestStepDays)) {
    return OptionValue<double>::Refused("the interval must be at most 365250 days (a thousand years)");
  }
  return OptionValue<double>::Of(days);
}

OptionValue<double> ReadZoneHours(std::string_view text) {
  const std::string shape =
      "the zone must be hours east of Greenwich within 14, in whole quarters of an hour (-6, 5.5, +05:30, -03:45)";
  text = Trimmed(text);
  if (text == "Z" || text == "z") return OptionValue<double>::Of(0.0);
  // "+05:30" and "-0345" are the offsets of ISO 8601 dates.
  if (text.size() >= 3 && (text.front() == '+' || text.front() == '-') && IsDigit(text[1]) && IsDigit(text[2]) &&
      text.find('.') == std::string_view::npos && (text.size() == 3 || text.size() >= 5)) {
    const std::optional<DateText> offset = ParseDateText(std::string("2000-01-01T00:00") + std::string(text), 0.0);
    if (offset && offset->zoneHours) return OptionValue<double>::Of(*offset->zoneHours);
    return OptionValue<double>::Refused(shape);
  }
  std::string_view number = text;
  const int sign = TakeSign(number);
  const std::optional<double> hours = UnsignedDecimal(number);
  if (!hours || *hours > kLargestZoneHours) return OptionValue<double>::Refused(shape);
  const double quarters = *hours * kQuartersPerHour;
  if (quarters != std::floor(quarters)) return OptionValue<double>::Refused(shape);
  return OptionValue<double>::Of(sign < 0 ? -*hours : *hours);
}

OptionValue<int> ReadCount(std::string_view text) {
  const std::string shape = "the number of lines must be a whole number from 1 to " + std::to_string(kLargestCount);
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 7) return OptionValue<int>::Refused(shape);
  int value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return OptionValue<int>::Refused(shape);
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kLargestCount) return OptionValue<int>::Refused(shape);
  return OptionValue<int>::Of(value);
}

OptionValue<double> ReadDecimalWithin(std::string_view text, double low, double high, std::string_view what) {
  const auto shown = [](double v) {
    std::string s = std::to_string(v);
    while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
      const bool point = s.back() == '.';
      s.pop_back();
      if (point) break;
    }
    return s;
  };
  const std::string range = std::string(what) + " must be a decimal number from " + shown(low) + " to " + shown(high);
  std::string_view number = Trimmed(text);
  const int sign = TakeSign(number);
  const std::optional<double> value = UnsignedDecimal(number);
  if (!value) return OptionValue<double>::Refused(range);
  const double v = sign < 0 ? -*value : *value;
  if (!(v >= low && v <= high)) return OptionValue<double>::Refused(range);
  return OptionValue<double>::Of(v);
}

OptionValue<int> ReadYear(std::string_view text) {
  text = Trimmed(text);
  if (text.empty() || text.size() > 4) return OptionValue<int>::Refused("the year must be written with its digits, such as 2027");
  int year = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return OptionValue<int>::Refused("the year must be written with its digits, such as 2027");
    year = year * 10 + (c - '0');
  }
  return OptionValue<int>::Of(year);
}

}  // namespace astrotab
