#pragma once
// Turns the bytes a terminal sends into key strokes with PC scan codes:
// F1..F10 59..68, Shift 84..93, Ctrl 94..103, Alt 104..113, and the cursor
// and editing keys (Home 71, the arrows, End 79, Delete 83; console.h), all
// with character code 0; any other key is its character code with scan
// code 0 (so that no typed character can ever pass for a function key).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

namespace astrotab {

// Where the bytes come from. Next returns a byte 0..255, kNoByte when none
// arrives in time (only a terminal times out, inside an escape sequence), or
// kEndOfInput.
class ByteSource {
 public:
  static constexpr int kNoByte = -1;
  static constexpr int kEndOfInput = -2;
  virtual ~ByteSource() = default;
  virtual int Next(bool withinSequence) = 0;
  // Gives a byte back, to be returned by the next call of Next.
  virtual void PutBack(int byte) = 0;
};

class KeyDecoder {
 public:
  // Sequences the terminal description announces (terminfo key strings);
  // they are tried before the built-in xterm, VT220/rxvt, screen/tmux and
  // Linux console forms.
  void AddSequence(const std::string& bytes, int16_t scanCode);
  // False only when the input ended before a key.
  bool Decode(ByteSource& source, KeyStroke& key) const;

 private:
  std::vector<std::pair<std::string, int16_t>> announced_;
};

// Scan code of function key n (1..10) with the xterm modifier parameter
// (1 none, 2 Shift, 3 Alt, 5 Ctrl); 0 for combinations without a PC code.
int16_t FunctionKeyScanCode(int n, int modifier);

}  // namespace astrotab
