#pragma once
// What every fuzz target shares: the check of a property (a failed one
// aborts, which libFuzzer reports as a finding with its input), a reader of
// typed values from the fuzz bytes, and an in-memory scripted console.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/scripted_console.h"

namespace astrotab {

namespace fuzz {

inline void Require(bool condition, const char* property) {
  if (condition) return;
  std::fprintf(stderr, "property failed: %s\n", property);
  std::abort();
}

// Values taken one after the other from the front of the fuzz bytes; zeros
// once they run out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  template <typename T>
  T Take() {
    T value{};
    unsigned char raw[sizeof(T)] = {};
    const size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
    if (n > 0) std::memcpy(raw, data_, n);
    data_ += n;
    size_ -= n;
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }
  // Up to n bytes as text.
  std::string Text(size_t n) {
    const size_t k = size_ < n ? size_ : n;
    std::string text(reinterpret_cast<const char*>(data_), k);
    data_ += k;
    size_ -= k;
    return text;
  }
  std::string Rest() { return Text(size_); }
  size_t Left() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

// A scripted console over keys in memory, installed while it lives; what it
// writes is kept. The end of the keys answers F10, empty lines and blanks.
class MemoryConsole {
 public:
  explicit MemoryConsole(const std::string& keys) : in_(keys), console_(in_, out_, false) {
    InstallConsole(&console_);
    SetEndOfInputHandler(nullptr);
  }
  ~MemoryConsole() { InstallConsole(nullptr); }
  MemoryConsole(const MemoryConsole&) = delete;
  MemoryConsole& operator=(const MemoryConsole&) = delete;

  std::string Screen() {
    console_.Flush();
    return out_.str();
  }

 private:
  std::istringstream in_;
  std::ostringstream out_;
  ScriptedConsole console_;
};

// Whether text is valid UTF-8 with no control byte but the line feed: what
// the screen of a script may receive.
bool IsCleanScreenText(std::string_view text);

// Occurrences of part in text.
inline int Count(std::string_view text, std::string_view part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Lines of text that begin with prefix (a record's own text, not text
// from a file that a record shows further on).
inline int CountLinesStartingWith(std::string_view text, std::string_view prefix) {
  int n = 0;
  size_t start = 0;
  while (start <= text.size()) {
    if (text.substr(start).rfind(prefix, 0) == 0) ++n;
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return n;
}

// Makes a fresh folder and enters it, for targets that write files.
void EnterScratchFolder();

}  // namespace fuzz

}  // namespace astrotab
