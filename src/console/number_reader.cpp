#include "console/number_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "console/pause.h"
#include "console/records.h"

namespace astrotab {

namespace {

constexpr char kInvalidInput[] = " Invalid character in input!  Try again.";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number written as [sign] digits [. digits] [E|D [sign] digits].
struct NumberParts {
  char sign = '+';
  std::string integerDigits;
  std::string fractionDigits;
  bool hasPoint = false;
  std::string exponent;  // with its sign
};

std::optional<NumberParts> SplitNumber(std::string_view text) {
  NumberParts parts;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.sign = text[i++];
  while (i < text.size() && IsDigit(text[i])) parts.integerDigits += text[i++];
  if (i < text.size() && text[i] == '.') {
    parts.hasPoint = true;
    ++i;
    while (i < text.size() && IsDigit(text[i])) parts.fractionDigits += text[i++];
  }
  if (parts.integerDigits.empty() && parts.fractionDigits.empty()) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    std::string exponent;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    std::string digits;
    while (i < text.size() && IsDigit(text[i])) digits += text[i++];
    if (digits.empty()) return std::nullopt;
    parts.exponent = exponent + digits;
  }
  if (i != text.size()) return std::nullopt;
  return parts;
}

// strtod on a text that is known to be a plain decimal number; a value
// beyond the range of a double is no number.
std::optional<double> ToDouble(const NumberParts& parts, int impliedDecimals) {
  std::string text(1, parts.sign);
  if (parts.hasPoint || impliedDecimals <= 0) {
    text += parts.integerDigits.empty() ? "0" : parts.integerDigits;
    text += "." + parts.fractionDigits + "0";
  } else {
    std::string digits = parts.integerDigits;
    if (digits.size() < static_cast<size_t>(impliedDecimals) + 1) {
      digits.insert(0, static_cast<size_t>(impliedDecimals) + 1 - digits.size(), '0');
    }
    const size_t point = digits.size() - static_cast<size_t>(impliedDecimals);
    text += digits.substr(0, point) + "." + digits.substr(point);
  }
  if (!parts.exponent.empty()) {
    // Exponents far beyond any double overflow or underflow alike; keep strtod's input short.
    std::string exponent = parts.exponent;
    const bool negative = exponent[0] == '-';
    if (exponent[0] == '+' || exponent[0] == '-') exponent.erase(0, 1);
    exponent.erase(0, exponent.find_first_not_of('0'));
    if (exponent.size() > 6) exponent = "999999";
    text += std::string("e") + (negative ? "-" : "+") + (exponent.empty() ? "0" : exponent);
  }
  errno = 0;
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

std::optional<int16_t> ToInteger16(std::string_view text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) i = 1;
  if (i == text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

}  // namespace

std::optional<double> ReadFreeFormReal(std::string_view text) {
  const auto parts = SplitNumber(TrimBlanks(text));
  if (!parts) return std::nullopt;
  return ToDouble(*parts, 0);
}

std::optional<int16_t> ReadFreeFormInteger(std::string_view text) { return ToInteger16(TrimBlanks(text)); }

std::optional<double> ReadFixedReal(std::string_view field, int impliedDecimals) {
  const std::string compact = WithoutBlanks(field);
  if (compact.empty()) return 0.0;
  const auto parts = SplitNumber(compact);
  if (!parts) return std::nullopt;
  return ToDouble(*parts, impliedDecimals);
}

std::optional<int16_t> ReadFixedInteger(std::string_view field) {
  const std::string compact = WithoutBlanks(field);
  if (compact.empty()) return int16_t{0};
  return ToInteger16(compact);
}

void ReportInvalidInput(OutputFile& file) {
  WriteEmptyRecords(2);
  WriteScreenRecord(kInvalidInput);
  Pause(file);
}

}  // namespace astrotab
