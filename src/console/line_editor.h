#pragma once
// A typed line from the bytes a terminal sends, the same on a terminal and in
// a script. Printable characters go in at the cursor; Left and Right (Ctrl+B,
// Ctrl+F), Home and End (Ctrl+A, Ctrl+E) move it; Backspace erases the
// character before it, Delete (and Ctrl+D on a line that is not empty) the
// one under it, Ctrl+U everything before it, Ctrl+K everything after it,
// Ctrl+W the word before it; Up and Down bring back the lines typed earlier
// at the same kind of question. Other function and cursor keys are dropped,
// and the line ends at Return or a newline.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace astrotab {

// Told of what the typing does, to show it on a terminal.
class LineEcho {
 public:
  virtual ~LineEcho() = default;
  // The line as it stands now, and the cursor in it: a byte offset at the
  // start of a character, or the line's end.
  virtual void Show(const std::string& line, size_t cursor) = 0;
};

// The lines typed at one kind of question, oldest first.
class LineHistory {
 public:
  // Enough for a session at the keyboard; the oldest lines go first.
  static constexpr size_t kMostLines = 100;

  // Keeps a typed line; a blank line and a repeat of the newest are not kept.
  void Add(const std::string& line);
  size_t Size() const { return lines_.size(); }
  const std::string& At(size_t index) const { return lines_[index]; }

 private:
  std::vector<std::string> lines_;
};

// One history for each kind of question; LineKind::kOther has none.
class LineHistories {
 public:
  LineHistory* For(LineKind kind) {
    if (kind == LineKind::kOther) return nullptr;
    return &histories_[static_cast<size_t>(kind)];
  }

 private:
  std::array<LineHistory, kLineKinds> histories_;
};

enum class LineEnd { kReturn, kEndOfInput, kMenuKey };

struct LineEditing {
  LineEcho* echo = nullptr;
  // Browsed with Up and Down; the line is added to it at Return.
  LineHistory* history = nullptr;
  // A menu key (IsMenuKey) ends the line with kMenuKey; the line is then
  // empty and the key is in `menuKey`.
  bool menuKeyEnds = false;
};

// kEndOfInput when the input ends (or Ctrl+D is typed) before anything of
// the line; a line cut short by the end of the input is returned as it is.
LineEnd EditLine(ByteSource& source, const KeyDecoder& decoder, std::string& line, const LineEditing& editing,
                 KeyStroke* menuKey = nullptr);
// Without a history; echo may be null.
LineEnd EditLine(ByteSource& source, const KeyDecoder& decoder, std::string& line, LineEcho* echo);

}  // namespace astrotab
