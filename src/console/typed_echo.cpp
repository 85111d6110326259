#include "console/typed_echo.h"

#include <cstdio>
#include <utility>

#include "format/record.h"

namespace astrotab {

namespace {

// ECMA-48, like every escape sequence of the terminal console.
constexpr char kEraseToEndOfRow[] = "\x1b[K";
constexpr char kPlainNewLine[] = "\r\n";

std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (size_t at = 0; at < text.size();) {
    const size_t bytes = CharacterBytes(text, at);
    characters.emplace_back(text.substr(at, bytes));
    at += bytes;
  }
  return characters;
}

// The characters of the line that begin before the cursor's byte. Bytes
// typed apart can make one character together, leaving the cursor inside
// it: it then stands after that character (counting the cut-off prefix on
// its own could find more characters than the line has).
size_t CharactersBefore(std::string_view line, size_t cursor) {
  size_t count = 0;
  for (size_t at = 0; at < line.size() && at < cursor; at += CharacterBytes(line, at)) ++count;
  return count;
}

size_t CommonPrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

TypedEcho::TypedEcho(const EchoLayout& layout, Output output)
    : placesCursor_(layout.placesCursor),
      wrapsAtMargin_(layout.wrapsAtMargin),
      start_(layout.startColumn > 0 ? layout.startColumn : 0),
      width_(layout.width > 0 ? layout.width : 1),
      output_(std::move(output)) {
  Reset();
}

void TypedEcho::Show(const std::string& line, size_t cursor) {
  line_ = line;
  cursorByte_ = cursor;
  std::vector<std::string> characters = Characters(line);
  const size_t target = CharactersBefore(line, cursor);
  if (placesCursor_) {
    ShowPlaced(std::move(characters), target);
  } else {
    ShowPlain(std::move(characters), target);
  }
}

void TypedEcho::WriteAgain() {
  Reset();
  const std::string line = line_;
  Show(line, cursorByte_);
}

void TypedEcho::Reset() {
  shown_.clear();
  cursor_ = 0;
  // A prompt that ends at the margin leaves the cursor waiting there.
  pending_ = start_ > 0 && start_ % width_ == 0;
  row_ = pending_ ? start_ / width_ - 1 : start_ / width_;
  column_ = pending_ ? width_ - 1 : start_ % width_;
  lastRow_ = row_;
}

void TypedEcho::ShowPlaced(std::vector<std::string> characters, size_t target) {
  const size_t same = CommonPrefix(shown_, characters);
  const size_t oldCount = shown_.size();
  if (same < oldCount || same < characters.size()) {
    MoveTo(same);
    shown_ = std::move(characters);
    for (size_t i = same; i < shown_.size(); ++i) Put(shown_[i]);
    cursor_ = shown_.size();
    if (oldCount > shown_.size()) Blank(shown_.size(), oldCount);
  }
  MoveTo(target);
}

void TypedEcho::ShowPlain(std::vector<std::string> characters, size_t target) {
  const size_t same = CommonPrefix(shown_, characters);
  const size_t oldCount = shown_.size();
  std::string out;
  if (same == oldCount && same == characters.size()) {
    // Only the cursor moves.
    if (target < cursor_) out.append(cursor_ - target, '\b');
    for (size_t i = cursor_; i < target; ++i) out += shown_[i];
  } else {
    if (cursor_ > same) out.append(cursor_ - same, '\b');
    for (size_t i = cursor_; i < same; ++i) out += shown_[i];
    for (size_t i = same; i < characters.size(); ++i) out += characters[i];
    const size_t end = characters.size();
    if (oldCount > end) {
      out.append(oldCount - end, ' ');
      out.append(oldCount - end, '\b');
    }
    out.append(end - target, '\b');
    shown_ = std::move(characters);
  }
  cursor_ = target;
  Emit(out);
}

bool TypedEcho::AtIndex(size_t index) const {
  const int position = Position(index);
  if (pending_) return position % width_ == 0 && position / width_ == row_ + 1;
  return position / width_ == row_ && position % width_ == column_;
}

// The end of a line that fills its last row lies on a row that is not there
// yet: the last character is written again, which leaves the cursor waiting
// at the margin, where the terminal's own wrap goes on.
void TypedEcho::MoveTo(size_t index) {
  if (!AtIndex(index)) {
    const int position = Position(index);
    const bool rowMissing = position > 0 && position % width_ == 0 && position / width_ > lastRow_;
    if (!rowMissing) {
      MoveToCell(position / width_, position % width_);
    } else if (index > 0 && index <= shown_.size()) {
      MoveToCell((position - 1) / width_, width_ - 1);
      Put(shown_[index - 1]);
    }
  }
  cursor_ = index;
}

void TypedEcho::MoveToCell(int row, int column) {
  char move[32];
  const int rows = row - row_;
  if (rows != 0) {
    const int n = std::snprintf(move, sizeof move, "\x1b[%d%c", rows < 0 ? -rows : rows, rows < 0 ? 'A' : 'B');
    if (n > 0) Emit(std::string_view(move, static_cast<size_t>(n)));
  }
  const int n = std::snprintf(move, sizeof move, "\x1b[%dG", column + 1);
  if (n > 0) Emit(std::string_view(move, static_cast<size_t>(n)));
  row_ = row;
  column_ = column;
  pending_ = false;
}

void TypedEcho::Put(const std::string& character) {
  if (pending_) {
    if (!wrapsAtMargin_) Emit(kPlainNewLine);
    ++row_;
    column_ = 0;
    pending_ = false;
  }
  Emit(character);
  const bool newRow = row_ > lastRow_;
  if (newRow) lastRow_ = row_;
  if (column_ + 1 == width_) {
    pending_ = true;
  } else {
    ++column_;
    // What older text the new row may hold goes; the cursor stays.
    if (newRow) Emit(kEraseToEndOfRow);
  }
}

void TypedEcho::Blank(size_t first, size_t last) {
  const int from = Position(first);
  const int to = Position(last - 1);
  for (int row = from / width_; row <= to / width_; ++row) {
    MoveToCell(row, row == from / width_ ? from % width_ : 0);
    Emit(kEraseToEndOfRow);
  }
}

}  // namespace astrotab
