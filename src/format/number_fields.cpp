#include "format/number_fields.h"

#include <cmath>
#include <cstdio>

namespace astrotab {

namespace {

constexpr int kMaxDecimals = 30;
// Anything of more than 40 integer digits can never fit a table field.
constexpr double kTooLarge = 1e40;

std::string Asterisks(int width) { return std::string(width > 0 ? static_cast<size_t>(width) : 0, '*'); }

std::string RightAlign(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return Asterisks(width);
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Whether `magnitude` lies exactly half-way between two values of `decimals`
// decimals: then it is m / 2^(decimals+1) with m odd.
bool IsHalfWay(double magnitude, int decimals) {
  return std::fmod(std::ldexp(magnitude, decimals + 1), 2.0) == 1.0;
}

// Adds one unit of the last digit to a text of digits and at most one point.
void IncrementLastDigit(std::string& digits) {
  for (size_t k = digits.size(); k-- > 0;) {
    if (digits[k] == '.') continue;
    if (digits[k] != '9') {
      ++digits[k];
      return;
    }
    digits[k] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The digits of a finite magnitude below 1e40 with `decimals` decimals, halves
// rounded up (printf would round them to even).
std::string MagnitudeDigits(double magnitude, int decimals) {
  char buffer[128];
  if (!IsHalfWay(magnitude, decimals)) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
    return buffer;
  }
  // Exact with one more decimal, whose last digit is then a 5.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 1, magnitude);
  std::string digits = buffer;
  digits.pop_back();
  if (decimals == 0) digits.pop_back();  // the point
  IncrementLastDigit(digits);
  return digits;
}

}  // namespace

std::string FormatInteger(int64_t value, int width, bool showPlus) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, showPlus ? "%+lld" : "%lld", static_cast<long long>(value));
  return RightAlign(buffer, width);
}

std::string FormatFixed(double value, int width, int decimals, bool showPlus) {
  if (width < 1) return {};
  if (!std::isfinite(value) || decimals < 0 || decimals > kMaxDecimals) return Asterisks(width);
  if (std::fabs(value) >= kTooLarge) return Asterisks(width);
  std::string digits = MagnitudeDigits(std::fabs(value), decimals);
  if (decimals == 0) digits += '.';
  if (static_cast<int>(digits.size()) + ((value < 0.0 || showPlus) ? 1 : 0) > width && digits.size() > 1 &&
      digits[0] == '0' && digits[1] == '.') {
    // No room for the leading zero: "0.500" becomes ".500", "-0.5" becomes "-.5".
    digits.erase(0, 1);
  }
  if (value < 0.0) return RightAlign('-' + digits, width);
  return RightAlign(showPlus ? '+' + digits : digits, width);
}

}  // namespace astrotab
