#pragma once
// Fixed-width number fields of the tables: right-aligned, a row of asterisks
// of the field's width when the value does not fit (or is not a number).

#include <cstdint>
#include <string>

// Integer right-aligned in `width` columns; `showPlus` puts "+" before
// positive values and zero.
std::string FormatInteger(int64_t value, int width, bool showPlus = false);

// Fixed point with `decimals` decimals right-aligned in `width` columns. The
// leading zero of a magnitude below 1 is dropped when the field has no room
// for it (0.5 in width 4 with 3 decimals is [.500]). `showPlus` as above.
// NaN and infinities give asterisks.
std::string FormatFixed(double value, int width, int decimals, bool showPlus = false);
