// Records made by any sequence of placements, appends and clears of any
// bytes.
// Properties: the record is valid UTF-8 whose character count is its
// Length(); and it equals the record a plain model makes of the same steps
// (a row of characters, each text decoded first, a byte that starts no
// character becoming U+FFFD), so that the fast path for plain text and the
// path for glyphs agree with each other and with the model.

#include <cstdint>
#include <string>

#include "format/record.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

struct Model {
  std::u32string cells;

  void Clear(char control) { cells.assign(1, static_cast<char32_t>(static_cast<unsigned char>(control))); }
  void At(int column, const std::string& text) {
    const std::u32string chars = DecodeUtf8(text);
    const size_t start = static_cast<size_t>(column < 2 ? 1 : column - 1);
    if (cells.size() < start + chars.size()) cells.resize(start + chars.size(), U' ');
    cells.replace(start, chars.size(), chars);
  }
  void Append(const std::string& text) { cells += DecodeUtf8(text); }
};

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  const char control = bytes.Take<char>();
  Record record(control);
  Model model;
  model.Clear(control);
  for (int step = 0; step < 64 && bytes.Left() > 0; ++step) {
    const auto operation = bytes.Take<uint8_t>() % 3;
    const int column = bytes.Take<int8_t>();
    const std::string text = bytes.Text(bytes.Take<uint8_t>() % 16);
    if (operation == 0) {
      record.At(column, text);
      model.At(column, text);
    } else if (operation == 1) {
      record.Append(text);
      model.Append(text);
    } else {
      const char newControl = text.empty() ? ' ' : text[0];
      record.Clear(newControl);
      model.Clear(newControl);
    }
    fuzz::Require(record.Text() == EncodeUtf8(model.cells), "the record is the model's row of characters");
    fuzz::Require(record.Length() == static_cast<int>(model.cells.size()), "Length counts the characters");
    fuzz::Require(Utf8Length(record.View()) == record.Length(), "the bytes hold Length characters");
  }
  return 0;
}
