#pragma once
// The values of the command line's options as people write them: angles
// with hemisphere letters, intervals with units, zones as hours or offsets.
// Each reader gives the value, or the reason it cannot be one (the text of
// a one-line message, after "--option VALUE: ").

#include <optional>
#include <string>
#include <string_view>

namespace astrotab {

template <class T>
struct OptionValue {
  std::optional<T> value;
  std::string error;  // when there is no value

  static OptionValue Of(T v) { return {std::move(v), {}}; }
  static OptionValue Refused(std::string why) { return {std::nullopt, std::move(why)}; }
};

// Latitude, degrees, north positive: "40", "-33.9", "40n", "40.5 S",
// "40 30.5 N", "40:30:15n", "N40 30". At most one of a sign and a letter;
// minutes and seconds below 60; only the last part may have a fraction.
OptionValue<double> ReadLatitude(std::string_view text);
// Longitude, degrees, east positive, the same way with E and W; -360 to 360.
OptionValue<double> ReadLongitude(std::string_view text);

// An interval in days: "30m", "1h", "1d", "90s", "1.5d", or a number of
// days ("0.25"); negative intervals tabulate backwards.
OptionValue<double> ReadStepDays(std::string_view text);

// A zone, hours east of Greenwich (zone time minus UT): "-6", "5.5",
// "+05:30", "-0345", "Z"; within 14 hours, in whole quarters of an hour.
OptionValue<double> ReadZoneHours(std::string_view text);

// A whole number of lines, 1 to kLargestCount.
inline constexpr int kLargestCount = 100000;
OptionValue<int> ReadCount(std::string_view text);

// A decimal number (digits, a sign, a point; no exponent, infinity or NaN)
// within [low, high]; `what` names it in the message.
OptionValue<double> ReadDecimalWithin(std::string_view text, double low, double high, std::string_view what);

// A whole year, digits only.
OptionValue<int> ReadYear(std::string_view text);

}  // namespace astrotab
