#include "format/number_fields.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Asterisks(int width) { return std::string(width > 0 ? static_cast<size_t>(width) : 0, '*'); }

std::string RightAlign(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return Asterisks(width);
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::string FormatInteger(int64_t value, int width, bool showPlus) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, showPlus ? "%+lld" : "%lld", static_cast<long long>(value));
  return RightAlign(buffer, width);
}

std::string FormatFixed(double value, int width, int decimals, bool showPlus) {
  if (width < 1) return {};
  if (!std::isfinite(value) || decimals < 0 || decimals > 30) return Asterisks(width);
  // Anything of more than 40 integer digits can never fit a table field.
  if (std::fabs(value) >= 1e40) return Asterisks(width);
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, showPlus ? "%+.*f" : "%.*f", decimals, value);
  std::string text = buffer;
  if (static_cast<int>(text.size()) > width) {
    // No room for the leading zero: "0.500" becomes ".500", "-0.5" becomes "-.5".
    const size_t zero = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (text.size() > zero + 1 && text[zero] == '0' && text[zero + 1] == '.') text.erase(zero, 1);
  }
  return RightAlign(text, width);
}
