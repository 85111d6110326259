// The free-form number reader of the dialog and the fixed-column fields of
// the defaults file, on any text.
// Properties: a number read is finite; only blanks, tabs, digits, signs, a
// point and an exponent letter make a number; a whole number read is also
// read as the same real; a fixed field with a decimal point reads as the
// same text typed free-form, and one without as that value scaled by the
// implied decimals (to rounding); fixed integer fields and free-form whole
// numbers agree.

#include <cmath>
#include <string>

#include "console/number_reader.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

bool OnlyNumberCharacters(const std::string& text) {
  return text.find_first_not_of(" \t0123456789+-.EeDd") == std::string::npos;
}

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const auto real = ReadFreeFormReal(text);
  const auto whole = ReadFreeFormInteger(text);
  if (real) {
    fuzz::Require(std::isfinite(*real), "a free-form number is finite");
    fuzz::Require(OnlyNumberCharacters(text), "only number characters make a free-form number");
  }
  if (whole) {
    fuzz::Require(real && *real == *whole, "a whole number reads as the same real");
  }

  const std::string compact = WithoutBlanks(text);
  const auto fixed = ReadFixedReal(text, 5);
  const auto fixedWhole = ReadFixedInteger(text);
  if (compact.empty()) {
    fuzz::Require(fixed && *fixed == 0.0 && fixedWhole && *fixedWhole == 0, "an all-blank field reads as 0");
    return 0;
  }
  if (fixed) fuzz::Require(std::isfinite(*fixed), "a fixed field reads finite");
  if (compact.find('\t') != std::string::npos) return 0;  // a tab is a blank only to the free-form reader
  fuzz::Require(fixedWhole == ReadFreeFormInteger(compact), "fixed and free-form whole numbers agree");
  if (compact.find('.') != std::string::npos) {
    fuzz::Require(fixed == ReadFreeFormReal(compact), "with a point the implied decimals do not count");
  } else if (fixed && compact.size() < 16 && compact.find_first_of("EeDd") == std::string::npos) {
    const auto plain = ReadFreeFormReal(compact);
    fuzz::Require(plain && std::fabs(*plain / 1e5 - *fixed) <= 1e-15 * std::fabs(*fixed),
                  "without a point the last five digits are decimals");
  }
  return 0;
}
