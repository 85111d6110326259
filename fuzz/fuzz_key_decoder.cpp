// The key decoder and the line editor on any bytes, as a script or a
// terminal sends them (a terminal may time out inside a sequence), with or
// without sequences announced by a terminal description.
// Properties: decoding ends; every key takes at least one byte; a key is a
// function, cursor or editing key with a PC scan code or a character 0 to
// 255 with scan code 0; a typed line holds no control byte and at most 1024
// bytes; cutting it at characters keeps its bytes and leaves at most that
// many characters. Edited with a history and its echo on a terminal, a line
// ended by a menu key is empty, the history keeps its bound, and the echo
// writes no control byte but the ones of its movements.

#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/typed_echo.h"
#include "format/record.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

class MemorySource final : public ByteSource {
 public:
  MemorySource(const std::string& bytes, bool timesOut) : bytes_(bytes), timesOut_(timesOut) {}

  int Next(bool withinSequence) override {
    if (!pushedBack_.empty()) {
      const int b = pushedBack_.back();
      pushedBack_.pop_back();
      return b;
    }
    if (at_ >= bytes_.size()) return kEndOfInput;
    const auto b = static_cast<unsigned char>(bytes_[at_++]);
    // On a terminal 0xFE stands for a pause long enough to end a sequence.
    if (timesOut_ && b == 0xFE) return withinSequence ? kNoByte : Next(withinSequence);
    return b;
  }
  void PutBack(int byte) override { pushedBack_.push_back(byte); }
  size_t Consumed() const { return at_ - pushedBack_.size(); }

 private:
  std::string bytes_;
  bool timesOut_;
  size_t at_ = 0;
  std::vector<int> pushedBack_;
};

bool IsPcScanCode(int16_t scan) {
  return (scan >= kScanF1 && scan <= kScanF10) || (scan >= kScanHome && scan <= kScanDelete) ||
         (scan >= kScanShiftF1 && scan <= 113);
}

// What the echo may write: text, and of the control bytes CR, LF, BS and
// the escapes of its movements.
bool EchoBytesAllowed(const std::string& bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && b != '\r' && b != '\n' && b != '\b' && b != 0x1b) return false;
  }
  return true;
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  const auto flags = bytes.Take<uint8_t>();
  KeyDecoder decoder;
  if ((flags & 2) != 0) {
    // Sequences a terminal description might announce, some of them
    // prefixes of the built-in forms.
    decoder.AddSequence("\x1b[11~", kScanF1);
    decoder.AddSequence("\x1bOP", ScanF(2));
    decoder.AddSequence("\x1b[1;3P", kScanAltF1);
    decoder.AddSequence("\x1b" + bytes.Text(4), ScanF(10));
  }
  const std::string input = bytes.Rest();
  const bool timesOut = (flags & 1) != 0;

  MemorySource keys(input, timesOut);
  size_t before = keys.Consumed();
  KeyStroke key;
  while (decoder.Decode(keys, key)) {
    fuzz::Require(keys.Consumed() > before, "every key takes a byte");
    before = keys.Consumed();
    if (key.charCode == 0) {
      fuzz::Require(key.scanCode == 0 || IsPcScanCode(key.scanCode), "function keys have PC scan codes");
    } else {
      fuzz::Require(key.scanCode == 0 && key.charCode > 0 && key.charCode <= 255, "characters have no scan code");
    }
  }
  fuzz::Require(keys.Consumed() == input.size(), "decoding reads to the end");

  MemorySource typing(input, timesOut);
  std::string line;
  while (EditLine(typing, decoder, line, nullptr) == LineEnd::kReturn) {
    fuzz::Require(line.size() <= 1024, "a line holds at most 1024 bytes");
    for (const char c : line) fuzz::Require(static_cast<unsigned char>(c) >= 0x20, "no control byte in a line");
    for (const size_t characters : {size_t{8}, size_t{40}, size_t{128}}) {
      const std::string cut = FirstCharacters(line, characters);
      fuzz::Require(line.compare(0, cut.size(), cut) == 0, "a cut line keeps its bytes");
      fuzz::Require(static_cast<size_t>(Utf8Length(cut)) <= characters, "a cut line has at most its characters");
      fuzz::Require(cut.size() == line.size() || static_cast<size_t>(Utf8Length(cut)) == characters,
                    "a line is cut only when it is longer");
    }
  }

  // With a history, a menu key ending the line, and the echo of a terminal
  // with or without cursor addressing.
  MemorySource editing(input, timesOut);
  LineHistory history;
  std::string echoed;
  TypedEcho echo(EchoLayout{(flags & 4) != 0, (flags & 8) != 0, flags >> 4, 20},
                 [&echoed](std::string_view bytes) { echoed += bytes; });
  LineEditing how;
  how.echo = &echo;
  how.history = &history;
  how.menuKeyEnds = (flags & 2) != 0;
  KeyStroke menuKey;
  for (LineEnd end; (end = EditLine(editing, decoder, line, how, &menuKey)) != LineEnd::kEndOfInput;) {
    fuzz::Require(line.size() <= 1024, "an edited line holds at most 1024 bytes");
    for (const char c : line) fuzz::Require(static_cast<unsigned char>(c) >= 0x20, "no control byte in an edited line");
    if (end == LineEnd::kMenuKey) fuzz::Require(line.empty() && IsMenuKey(menuKey), "a menu key ends an empty line");
    fuzz::Require(history.Size() <= LineHistory::kMostLines, "the history keeps its bound");
  }
  fuzz::Require(EchoBytesAllowed(echoed), "the echo writes no other control byte");
  return 0;
}
