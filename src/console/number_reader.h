#pragma once
// Reading numbers: the free-form answers typed in the dialog, and the
// fixed-column fields of the defaults file.

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/output_file.h"

namespace astrotab {

// A typed answer: one number with optional sign, decimal point and exponent
// (E or D), surrounded by blanks. Nothing else is a number: not "nan", not
// "inf", not a value beyond the range of a double.
std::optional<double> ReadFreeFormReal(std::string_view text);
// The same for a whole number, which must also fit 16 bits.
std::optional<int16_t> ReadFreeFormInteger(std::string_view text);

// A fixed-column real field (blanks ignored, all blank is 0, a sign, a
// decimal point and an exponent E or D allowed; without a decimal point the
// last `impliedDecimals` digits are decimals).
std::optional<double> ReadFixedReal(std::string_view field, int impliedDecimals);
// A fixed-column integer field: blanks ignored, all blank is 0, optional sign.
std::optional<int16_t> ReadFixedInteger(std::string_view field);

// For an answer that is not a number: two empty records and " Invalid
// character in input!  Try again.", then the pause.
void ReportInvalidInput(OutputFile& file);

}  // namespace astrotab
