#pragma once
// A typed line from the bytes a terminal sends, the same on a terminal and in
// a script: printable characters are kept, Backspace and Delete erase the last
// character, Ctrl+U the whole line, function and cursor keys are dropped, and
// the line ends at Return or a newline.

#include <string>

#include "console/key_decoder.h"

namespace astrotab {

// Told of what the typing does, to show it on a terminal.
class LineEcho {
 public:
  virtual ~LineEcho() = default;
  virtual void Typed(char byte) = 0;
  virtual void Erased() = 0;  // one character
};

enum class LineEnd { kReturn, kEndOfInput };

// kEndOfInput when the input ends (or Ctrl+D is typed) before anything of
// the line; a line cut short by the end of the input is returned as it is.
// echo may be null.
LineEnd EditLine(ByteSource& source, const KeyDecoder& decoder, std::string& line, LineEcho* echo);

}  // namespace astrotab
