#include "console/line_editor.h"

#include <string_view>

#include "format/record.h"

namespace astrotab {

namespace {

constexpr int kCtrlA = 0x01;
constexpr int kCtrlB = 0x02;
constexpr int kCtrlD = 0x04;
constexpr int kCtrlE = 0x05;
constexpr int kCtrlF = 0x06;
constexpr int kBackspace = 0x08;
constexpr int kCtrlK = 0x0B;
constexpr int kCtrlU = 0x15;
constexpr int kCtrlW = 0x17;
constexpr int kEscape = 0x1B;
constexpr int kDelete = 0x7F;  // what most terminals send for Backspace
constexpr size_t kMostBytes = 1024;  // what a line may hold; more is ignored

bool IsContinuation(int byte) { return (byte & 0xC0) == 0x80; }

// Continuation bytes a UTF-8 lead byte announces.
int ContinuationsAfter(int lead) {
  if (lead >= 0xF0) return 3;
  if (lead >= 0xE0) return 2;
  if (lead >= 0xC0) return 1;
  return 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line being typed and the cursor in it, with what the keys do to them.
// Characters are counted as DecodeUtf8 counts them, so that the cursor
// moves as the echo shows the line.
class Editor {
 public:
  Editor(std::string& line, const LineEditing& editing) : line_(line), editing_(editing) {
    if (editing_.history != nullptr) browsing_ = editing_.history->Size();
  }

  void Insert(const std::string& bytes) {
    if (line_.size() + bytes.size() > kMostBytes) return;
    line_.insert(cursor_, bytes);
    cursor_ += bytes.size();
    Show();
  }
  void EraseBefore() {
    if (cursor_ == 0) return;
    const size_t start = PreviousStart(cursor_);
    Erase(start, cursor_);
  }
  void EraseUnder() {
    if (cursor_ < line_.size()) Erase(cursor_, cursor_ + CharacterBytes(line_, cursor_));
  }
  void EraseToStart() { Erase(0, cursor_); }
  void EraseToEnd() { Erase(cursor_, line_.size()); }
  // The word before the cursor, and the blanks between it and the cursor.
  void EraseWord() {
    size_t start = cursor_;
    while (start > 0 && IsBlank(line_[start - 1])) start = PreviousStart(start);
    while (start > 0 && !IsBlank(line_[start - 1])) start = PreviousStart(start);
    Erase(start, cursor_);
  }
  void Left() {
    if (cursor_ > 0) MoveTo(PreviousStart(cursor_));
  }
  void Right() {
    if (cursor_ < line_.size()) MoveTo(cursor_ + CharacterBytes(line_, cursor_));
  }
  void Home() { MoveTo(0); }
  void End() { MoveTo(line_.size()); }

  // Up: the line typed before the one shown; the line being typed is kept
  // for coming back with Down.
  void Older() {
    LineHistory* history = editing_.history;
    if (history == nullptr || browsing_ == 0) return;
    if (browsing_ == history->Size()) draft_ = line_;
    --browsing_;
    Replace(history->At(browsing_));
  }
  void Newer() {
    LineHistory* history = editing_.history;
    if (history == nullptr || browsing_ >= history->Size()) return;
    ++browsing_;
    Replace(browsing_ == history->Size() ? draft_ : history->At(browsing_));
  }

  // Return: the cursor goes to the end, where the next record begins.
  void Finish() {
    End();
    if (editing_.history != nullptr) editing_.history->Add(line_);
  }
  // A menu key: nothing of the line stays.
  void Abandon() {
    line_.clear();
    cursor_ = 0;
    Show();
  }

  bool Empty() const { return line_.empty(); }

 private:
  // The start of the character that ends at `at`.
  size_t PreviousStart(size_t at) const {
    size_t start = 0;
    for (size_t i = 0; i < at;) {
      start = i;
      i += CharacterBytes(line_, i);
    }
    return start;
  }
  void Erase(size_t from, size_t to) {
    if (from >= to) return;
    line_.erase(from, to - from);
    cursor_ = from;
    Show();
  }
  void MoveTo(size_t at) {
    if (at == cursor_) return;
    cursor_ = at;
    Show();
  }
  void Replace(const std::string& text) {
    line_ = text;
    cursor_ = line_.size();
    Show();
  }
  void Show() {
    if (editing_.echo != nullptr) editing_.echo->Show(line_, cursor_);
  }

  std::string& line_;
  const LineEditing& editing_;
  size_t cursor_ = 0;
  size_t browsing_ = 0;  // the history line shown; Size() for the line being typed
  std::string draft_;
};

// A character of more than one byte arrives in one piece: its continuation
// bytes are read with the lead byte, so that it goes in whole.
std::string CharacterFrom(ByteSource& source, int lead) {
  std::string bytes(1, static_cast<char>(lead));
  for (int k = ContinuationsAfter(lead); k > 0; --k) {
    const int next = source.Next(true);
    if (next < 0) break;
    if (!IsContinuation(next)) {
      source.PutBack(next);
      break;
    }
    bytes += static_cast<char>(next);
  }
  return bytes;
}

// What a cursor, editing or function key does; true when it ends the line.
bool ApplyKey(const KeyStroke& key, Editor& editor, const LineEditing& editing, KeyStroke* menuKey) {
  if (editing.menuKeyEnds && IsMenuKey(key)) {
    if (menuKey != nullptr) *menuKey = key;
    editor.Abandon();
    return true;
  }
  if (key.charCode != 0) return false;
  switch (key.scanCode) {
    case kScanLeft: editor.Left(); break;
    case kScanRight: editor.Right(); break;
    case kScanHome: editor.Home(); break;
    case kScanEnd: editor.End(); break;
    case kScanDelete: editor.EraseUnder(); break;
    case kScanUp: editor.Older(); break;
    case kScanDown: editor.Newer(); break;
    default: break;  // other function keys are no part of a line
  }
  return false;
}

// What a control byte does.
void ApplyControl(int byte, Editor& editor) {
  switch (byte) {
    case kBackspace:
    case kDelete: editor.EraseBefore(); break;
    case kCtrlA: editor.Home(); break;
    case kCtrlE: editor.End(); break;
    case kCtrlB: editor.Left(); break;
    case kCtrlF: editor.Right(); break;
    case kCtrlD: editor.EraseUnder(); break;
    case kCtrlK: editor.EraseToEnd(); break;
    case kCtrlU: editor.EraseToStart(); break;
    case kCtrlW: editor.EraseWord(); break;
    default: break;  // other control characters are no part of a line
  }
}

}  // namespace

void LineHistory::Add(const std::string& line) {
  if (line.find_first_not_of(" \t") == std::string::npos) return;
  if (!lines_.empty() && lines_.back() == line) return;
  if (lines_.size() >= kMostLines) lines_.erase(lines_.begin());
  lines_.push_back(line);
}

LineEnd EditLine(ByteSource& source, const KeyDecoder& decoder, std::string& line, const LineEditing& editing,
                 KeyStroke* menuKey) {
  line.clear();
  Editor editor(line, editing);
  for (;;) {
    const int b = source.Next(false);
    if (b == ByteSource::kEndOfInput || b == ByteSource::kNoByte) {
      return editor.Empty() ? LineEnd::kEndOfInput : LineEnd::kReturn;
    }
    if (b == kCtrlD && editor.Empty()) return LineEnd::kEndOfInput;
    if (b == '\n' || b == '\r') {
      // A script written with DOS line ends: its "\r\n" is one end of line.
      if (b == '\r') {
        const int next = source.Next(true);
        if (next >= 0 && next != '\n') source.PutBack(next);
      }
      editor.Finish();
      return LineEnd::kReturn;
    }
    if (b == kEscape) {  // a function, cursor or editing key
      source.PutBack(b);
      KeyStroke key;
      if (decoder.Decode(source, key) && ApplyKey(key, editor, editing, menuKey)) return LineEnd::kMenuKey;
      continue;
    }
    if (b < 0x20 || b == kDelete) {
      ApplyControl(b, editor);
      continue;
    }
    editor.Insert(b >= 0x80 ? CharacterFrom(source, b) : std::string(1, static_cast<char>(b)));
  }
}

LineEnd EditLine(ByteSource& source, const KeyDecoder& decoder, std::string& line, LineEcho* echo) {
  LineEditing editing;
  editing.echo = echo;
  return EditLine(source, decoder, line, editing);
}

}  // namespace astrotab
