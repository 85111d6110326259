#include "console/line_editor.h"

namespace astrotab {

namespace {
constexpr int kBackspace = 0x08;
constexpr int kDelete = 0x7F;
constexpr int kEraseLine = 0x15;  // Ctrl+U
constexpr int kEndOfText = 0x04;  // Ctrl+D
constexpr int kEscape = 0x1B;
constexpr size_t kMostBytes = 1024;  // what a line may hold; more is ignored

// Removes the last character: its continuation bytes and its lead byte.
bool EraseLast(std::string& line) {
  if (line.empty()) return false;
  while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) line.pop_back();
  if (!line.empty()) line.pop_back();
  return true;
}
}  // namespace

LineEnd EditLine(ByteSource& source, const KeyDecoder& decoder, std::string& line, LineEcho* echo) {
  line.clear();
  for (;;) {
    const int b = source.Next(false);
    if (b == ByteSource::kEndOfInput || b == ByteSource::kNoByte) {
      return line.empty() ? LineEnd::kEndOfInput : LineEnd::kReturn;
    }
    if (b == kEndOfText && line.empty()) return LineEnd::kEndOfInput;
    if (b == '\n') return LineEnd::kReturn;
    if (b == '\r') {
      // A script written with DOS line ends: its "\r\n" is one end of line.
      const int next = source.Next(true);
      if (next >= 0 && next != '\n') source.PutBack(next);
      return LineEnd::kReturn;
    }
    if (b == kBackspace || b == kDelete || b == kEraseLine) {
      do {
        if (!EraseLast(line)) break;
        if (echo != nullptr) echo->Erased();
      } while (b == kEraseLine);
      continue;
    }
    if (b == kEscape) {  // a function or cursor key while typing: not part of the line
      source.PutBack(b);
      KeyStroke ignored;
      decoder.Decode(source, ignored);
      continue;
    }
    if (b < 0x20 || line.size() >= kMostBytes) continue;
    line += static_cast<char>(b);
    if (echo != nullptr) echo->Typed(static_cast<char>(b));
  }
}

}  // namespace astrotab
