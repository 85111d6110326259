#pragma once

// Fixed-width number fields of the tables, in the manner of Fortran I and F
// editing: right-aligned, a row of asterisks of the field's width when the
// value does not fit (or is not a number).

#include <cstdint>
#include <string>
#include <string_view>

namespace astrotab {

// A field's text held in place, for the lines that are made by the
// thousand: no allocation. Fields wider than kCapacity are cut to it (no
// table has one).
class FieldText {
 public:
  static constexpr int kCapacity = 80;

  std::string_view View() const { return {text_, static_cast<size_t>(length_)}; }
  operator std::string_view() const { return View(); }

  // Room for `length` characters (0 .. kCapacity), to be written.
  char* Resize(int length);

 private:
  char text_[kCapacity] = {};
  int length_ = 0;
};

// Integer right-aligned in `width` columns; `showPlus` puts "+" before
// positive values and zero. A width below 1 gives an empty text.
std::string FormatInteger(int64_t value, int width, bool showPlus = false);
FieldText IntegerField(int64_t value, int width, bool showPlus = false);

// Fixed point with `decimals` decimals right-aligned in `width` columns.
// Rounds to nearest, halves away from zero. The leading zero of a magnitude
// below 1 is dropped when the field has no room for it (0.5 in width 4 with 3
// decimals is [.500]). With no decimals the point still stands (45.3 in width
// 3 is [45.]). `showPlus` as above; a negative zero counts as zero. NaN,
// infinities, magnitudes of 1e40 or more and decimals outside 0 to 30 give
// asterisks; a width below 1 gives an empty text.
std::string FormatFixed(double value, int width, int decimals, bool showPlus = false);
FieldText FixedField(double value, int width, int decimals, bool showPlus = false);

// 10^n: from a table where every power is exact (0 to 22), else std::pow.
double PowerOfTen(int n);

// The fields written at `out`, exactly max(width, 0) characters.
void WriteInteger(int64_t value, int width, bool showPlus, char* out);
void WriteFixed(double value, int width, int decimals, bool showPlus, char* out);

}  // namespace astrotab
