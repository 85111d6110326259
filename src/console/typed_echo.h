#pragma once
// The echo of a line being typed at a terminal. Where the cursor can be
// placed, the echo knows the row and column of every character, counted
// from the start of the line the prompt is on: the line goes on at the
// start of the next row past the right margin (the terminal's own wrap
// where it has one, so that its scrollback keeps the line whole), and an
// edit rewrites what changed from the first character that differs, blanks
// what is left of a longer line and puts the cursor where the editor has
// it. Without cursor addressing the cursor goes back with backspaces and
// forward by writing the characters again.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_editor.h"

namespace astrotab {

struct EchoLayout {
  bool placesCursor = false;   // ECMA-48 cursor movement works
  bool wrapsAtMargin = false;  // text goes on at the start of the next row
  int startColumn = 0;         // characters on the line before the typed text (the prompt)
  int width = 80;              // columns of the screen
};

class TypedEcho final : public LineEcho {
 public:
  using Output = std::function<void(std::string_view bytes)>;

  TypedEcho(const EchoLayout& layout, Output output);

  void Show(const std::string& line, size_t cursor) override;
  // The text typed so far and the cursor in it, after the prompt was
  // written again.
  void WriteAgain();

 private:
  void Reset();
  int Position(size_t index) const { return start_ + static_cast<int>(index); }
  void ShowPlaced(std::vector<std::string> characters, size_t target);
  void ShowPlain(std::vector<std::string> characters, size_t target);
  bool AtIndex(size_t index) const;
  void MoveTo(size_t index);
  void MoveToCell(int row, int column);
  void Put(const std::string& character);
  void Blank(size_t first, size_t last);
  void Emit(std::string_view bytes) { output_(bytes); }

  const bool placesCursor_;
  const bool wrapsAtMargin_;
  const int start_;
  const int width_;
  const Output output_;
  std::vector<std::string> shown_;  // the characters on the screen
  size_t cursor_ = 0;               // the cursor stands before character cursor_
  // The cursor's cell, rows counted from the prompt's first row. After a
  // character in the last column the cursor waits on it (pending_) until
  // the next one goes to the start of the row below.
  int row_ = 0;
  int column_ = 0;
  bool pending_ = false;
  int lastRow_ = 0;  // the lowest row the line has reached
  std::string line_;
  size_t cursorByte_ = 0;
};

}  // namespace astrotab
