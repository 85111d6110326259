// ParseCatalogNumber on any eight bytes, against a second reading written
// from the rule itself: the text without its blanks must be an optional
// sign and digits, worth at most 32767; anything else is 0.

#include <string>

#include "catalog/object_lookup.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

int Reference(const Name8& text) {
  std::string compact;
  for (const char c : text)
    if (c != ' ') compact += c;
  size_t i = 0;
  int sign = 1;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) sign = compact[i++] == '-' ? -1 : 1;
  long value = 0;
  for (; i < compact.size(); ++i) {
    if (compact[i] < '0' || compact[i] > '9') return 0;
    value = value * 10 + (compact[i] - '0');
  }
  return value > 32767 ? 0 : sign * static_cast<int>(value);
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  const Name8 text = ToName8(bytes.Text(8));
  const int16_t number = ParseCatalogNumber(text);
  fuzz::Require(number >= -32767 && number <= 32767, "the number fits 16 bits with its sign");
  fuzz::Require(number == Reference(text), "the number is the one the rule gives");
  return 0;
}
