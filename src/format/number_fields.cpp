#include "format/number_fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace astrotab {

namespace {

constexpr int kMaxDecimals = 30;
// Anything of more than 40 integer digits can never fit a table field.
constexpr double kTooLarge = 1e40;
// The digits of a magnitude below 1e40 with up to 31 decimals, a carry digit
// and a sign: 40 + 1 + 31 + 1 + 1.
constexpr int kDigitsCapacity = 80;

void FillAsterisks(int width, char* out) {
  if (width > 0) std::memset(out, '*', static_cast<size_t>(width));
}

// text (n characters) right-aligned in width, or asterisks when it is longer.
void RightAlign(const char* text, int n, int width, char* out) {
  if (n > width) {
    FillAsterisks(width, out);
    return;
  }
  std::memset(out, ' ', static_cast<size_t>(width - n));
  std::memcpy(out + (width - n), text, static_cast<size_t>(n));
}

// Every power of ten up to 10^22 is a double exactly.
constexpr int kExactPowers = 23;
constexpr std::array<double, kExactPowers> MakePowersOfTen() {
  std::array<double, kExactPowers> powers{};
  double p = 1.0;
  for (double& power : powers) {
    power = p;
    p *= 10.0;
  }
  return powers;
}
constexpr std::array<double, kExactPowers> kPowersOfTen = MakePowersOfTen();

// From 2^53 on every double is an even integer.
constexpr double kTwoTo53 = 9007199254740992.0;

// Whether `magnitude` (finite, >= 0) lies exactly half-way between two
// values of `decimals` decimals: then it is m / 2^(decimals+1) with m odd.
bool IsHalfWay(double magnitude, int decimals) {
  const double scaled = std::ldexp(magnitude, decimals + 1);
  if (!(scaled < kTwoTo53) || scaled != std::floor(scaled)) return false;
  return (static_cast<int64_t>(scaled) & 1) == 1;
}

// Adds one unit of the last digit to the digits [first, last) (at most one
// point among them); a carry out of the first digit is written before it, at
// first - 1, and first moves there.
void IncrementLastDigit(char*& first, char* last) {
  for (char* p = last; p-- > first;) {
    if (*p == '.') continue;
    if (*p != '9') {
      ++*p;
      return;
    }
    *p = '0';
  }
  *--first = '1';
}

// The digits of a finite magnitude below 1e40 with `decimals` decimals, halves
// rounded up (the shortest correct rounding would take them to even), at
// [first, last); first has a character of room before it.
// The fast way for the fields of the tables (up to 9 decimals, magnitudes
// below 10^9): the double is m 2^e exactly, so m 10^d 2^e, in 128-bit
// integers, is the value in units of the last decimal with nothing lost;
// its integer part rounded by what remains (a half exactly: up) gives the
// digits. The same digits as the general way, which prints the exact
// decimal expansion.
constexpr int kFastDecimals = 9;
constexpr double kFastLimit = 1e9;
__extension__ using Unsigned128 = unsigned __int128;

void FastMagnitudeDigits(double magnitude, int decimals, char*& last, char* first) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction 2^exponent, [0.5, 1)
  constexpr int kMantissaBits = 53;
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, kMantissaBits));  // exact
  const int shift = kMantissaBits - exponent;  // magnitude = mantissa 2^-shift
  const Unsigned128 scaled = Unsigned128{mantissa} * static_cast<uint64_t>(PowerOfTen(decimals));
  uint64_t units = 0;
  if (shift <= 0) {
    units = static_cast<uint64_t>(scaled << -shift);  // an integer below 10^18: no rounding
  } else if (shift < 128) {
    const Unsigned128 half = Unsigned128{1} << (shift - 1);
    const Unsigned128 remainder = scaled & ((half << 1) - 1);
    units = static_cast<uint64_t>(scaled >> shift) + (remainder >= half ? 1 : 0);
  }  // else far below half a unit: 0
  const uint64_t unit = static_cast<uint64_t>(PowerOfTen(decimals));
  last = std::to_chars(first, first + 20, units / unit).ptr;
  if (decimals == 0) return;
  *last++ = '.';
  uint64_t rest = units % unit;
  for (int k = decimals - 1; k >= 0; --k) {
    last[k] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  last += decimals;
}

void MagnitudeDigits(double magnitude, int decimals, char*& first, char*& last, char* end) {
  if (decimals <= kFastDecimals && magnitude < kFastLimit) {
    FastMagnitudeDigits(magnitude, decimals, last, first);
    return;
  }
  if (!IsHalfWay(magnitude, decimals)) {
    last = std::to_chars(first, end, magnitude, std::chars_format::fixed, decimals).ptr;
    return;
  }
  // Exact with one more decimal, whose last digit is then a 5.
  last = std::to_chars(first, end, magnitude, std::chars_format::fixed, decimals + 1).ptr;
  --last;
  if (decimals == 0) --last;  // the point
  IncrementLastDigit(first, last);
}

}  // namespace

double PowerOfTen(int n) {
  if (n >= 0 && n < kExactPowers) return kPowersOfTen[static_cast<size_t>(n)];
  return std::pow(10.0, n);
}

char* FieldText::Resize(int length) {
  length_ = length < 0 ? 0 : (length > kCapacity ? kCapacity : length);
  return text_;
}

void WriteInteger(int64_t value, int width, bool showPlus, char* out) {
  if (width < 1) return;
  char buffer[24];
  char* first = buffer + 1;
  char* last = std::to_chars(first, buffer + sizeof buffer, value).ptr;
  if (showPlus && value >= 0) *--first = '+';
  RightAlign(first, static_cast<int>(last - first), width, out);
}

void WriteFixed(double value, int width, int decimals, bool showPlus, char* out) {
  if (width < 1) return;
  if (!std::isfinite(value) || decimals < 0 || decimals > kMaxDecimals || std::fabs(value) >= kTooLarge) {
    FillAsterisks(width, out);
    return;
  }
  char buffer[kDigitsCapacity];
  char* first = buffer + 2;  // room for a carry and a sign
  char* last = first;
  MagnitudeDigits(std::fabs(value), decimals, first, last, buffer + sizeof buffer);
  if (decimals == 0) *last++ = '.';
  const bool hasSign = value < 0.0 || showPlus;
  if (static_cast<int>(last - first) + (hasSign ? 1 : 0) > width && last - first > 1 && first[0] == '0' &&
      first[1] == '.') {
    // No room for the leading zero: "0.500" becomes ".500", "-0.5" becomes "-.5".
    ++first;
  }
  if (value < 0.0) {
    *--first = '-';
  } else if (showPlus) {
    *--first = '+';
  }
  RightAlign(first, static_cast<int>(last - first), width, out);
}

std::string FormatInteger(int64_t value, int width, bool showPlus) {
  std::string text(width > 0 ? static_cast<size_t>(width) : 0, ' ');
  WriteInteger(value, width, showPlus, text.data());
  return text;
}

std::string FormatFixed(double value, int width, int decimals, bool showPlus) {
  std::string text(width > 0 ? static_cast<size_t>(width) : 0, ' ');
  WriteFixed(value, width, decimals, showPlus, text.data());
  return text;
}

FieldText IntegerField(int64_t value, int width, bool showPlus) {
  FieldText field;
  char* out = field.Resize(width);
  WriteInteger(value, static_cast<int>(field.View().size()), showPlus, out);
  return field;
}

FieldText FixedField(double value, int width, int decimals, bool showPlus) {
  FieldText field;
  char* out = field.Resize(width);
  WriteFixed(value, static_cast<int>(field.View().size()), decimals, showPlus, out);
  return field;
}

}  // namespace astrotab
