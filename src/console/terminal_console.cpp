#include "console/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

#include "console/command_runner.h"
#include "console/line_editor.h"
#include "console/scripted_console.h"
#include "console/terminal_modes.h"
#include "console/terminfo_keys.h"
#include "format/record.h"

namespace astrotab {

namespace {

// ECMA-48 sequences; every terminal whose terminfo entry has cursor
// addressing understands them (xterm, tmux, screen, the Linux console).
constexpr char kCursorUp[] = "\x1b[A";
// A new line is cleared first, so that a record written over older text
// (the menu at the bottom of the screen) leaves nothing of it standing.
constexpr char kNewLine[] = "\r\n\x1b[K";
constexpr char kPlainNewLine[] = "\r\n";
// Milliseconds to wait for the rest of an escape sequence before taking
// Escape as a key of its own.
constexpr int kSequenceTimeoutMs = 60;
// The size assumed when the terminal does not tell its own.
constexpr int16_t kAssumedRows = 25;
constexpr int16_t kAssumedColumns = 80;
constexpr unsigned kLargestSize = 999;
// A current line longer than this is not kept for drawing it again.
constexpr size_t kLongestKeptLine = 4096;

void WriteAll(const char* data, size_t size) { WriteToTerminal(data, size); }

template <size_t N>
void WriteText(const char (&text)[N]) {
  WriteAll(text, N - 1);
}

int16_t SizeOrAssumed(unsigned short size, int16_t assumed) {
  if (size == 0) return assumed;
  return static_cast<int16_t>(size < kLargestSize ? size : kLargestSize);
}

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Continuation bytes that follow a UTF-8 lead byte.
int ContinuationsAfter(char lead) {
  const auto b = static_cast<unsigned char>(lead);
  if (b >= 0xF0) return 3;
  if (b >= 0xE0) return 2;
  if (b >= 0xC0) return 1;
  return 0;
}

}  // namespace

// The echo of a typed line. Where the cursor can be placed, the echo knows
// where each character stands, so that the line goes on at the start of the
// next row past the right margin (the terminal's own wrap where it has one,
// so that its scrollback keeps the line whole) and an erasure goes back over
// the margin to the row above. Columns count from the start of the line the
// prompt is on.
class TerminalConsole::TypedEcho final : public LineEcho {
 public:
  TypedEcho(bool placesCursor, bool wrapsAtMargin, int startColumn, int width)
      : placesCursor_(placesCursor),
        wrapsAtMargin_(wrapsAtMargin),
        startColumn_(startColumn),
        width_(width > 0 ? width : 1) {
    Reset();
  }

  void Typed(char byte) override {
    typed_ += byte;
    Show(byte);
  }

  void Erased() override {
    while (!typed_.empty() && IsContinuationByte(typed_.back())) typed_.pop_back();
    if (typed_.empty()) return;
    typed_.pop_back();
    continuationsLeft_ = 0;
    clearRowAfterCharacter_ = false;
    if (!placesCursor_) {
      WriteText("\b \b");
      return;
    }
    const int target = Column() - 1;  // where the erased character stands
    // The cursor is on the row above the next column only while it waits at
    // the margin of a full row.
    if (!atMargin_ && Column() % width_ == 0) WriteText(kCursorUp);
    char move[24];
    const int n = std::snprintf(move, sizeof move, "\x1b[%dG\x1b[K", target % width_ + 1);
    if (n > 0) WriteAll(move, static_cast<size_t>(n));
    --characters_;
    atMargin_ = false;
  }

  // The text typed so far, after the prompt was written again.
  void WriteAgain() {
    Reset();
    for (const char byte : typed_) Show(byte);
  }

 private:
  int Column() const { return startColumn_ + characters_; }

  void Reset() {
    characters_ = 0;
    atMargin_ = startColumn_ > 0 && startColumn_ % width_ == 0;
    continuationsLeft_ = 0;
    clearRowAfterCharacter_ = false;
  }

  void Show(char byte) {
    if (!placesCursor_) {
      WriteAll(&byte, 1);
      return;
    }
    if (IsContinuationByte(byte) && continuationsLeft_ > 0) {
      --continuationsLeft_;
    } else {
      if (clearRowAfterCharacter_) ClearRestOfRow();  // the character before was cut short
      if (atMargin_) {
        if (wrapsAtMargin_) {
          clearRowAfterCharacter_ = true;  // once the character stands at the start of its row
        } else {
          WriteText(kNewLine);
        }
      }
      ++characters_;
      atMargin_ = Column() % width_ == 0;
      continuationsLeft_ = ContinuationsAfter(byte);
    }
    WriteAll(&byte, 1);
    if (clearRowAfterCharacter_ && continuationsLeft_ == 0) ClearRestOfRow();
  }

  // What older text the new row may hold goes; the cursor stays.
  void ClearRestOfRow() {
    WriteText("\x1b[K");
    clearRowAfterCharacter_ = false;
  }

  const bool placesCursor_;
  const bool wrapsAtMargin_;
  const int startColumn_;
  const int width_;
  std::string typed_;
  int characters_ = 0;  // on the screen, after the prompt
  bool atMargin_ = false;  // the last row is full and the cursor waits at its end
  int continuationsLeft_ = 0;  // of the character being typed
  bool clearRowAfterCharacter_ = false;
};

TerminalConsole::TerminalConsole() {
  const TerminalAbilities abilities = LoadTerminfo(decoder_);
  placesCursor_ = abilities.addressesCursor;
  wrapsAtMargin_ = abilities.wrapsAtMargin;
  // Without cursor addressing no escape sequence at all is written.
  TakeOverTerminal(abilities.addressesCursor && abilities.hidesCursor);
  EnterRawMode();
}

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::Restore() { LeaveRawMode(); }

void TerminalConsole::Write(std::string_view text) {
  WriteAll(text.data(), text.size());
  if (currentLine_.size() < kLongestKeptLine) currentLine_ += text;
}

void TerminalConsole::NewLine() {
  if (placesCursor_) {
    WriteText(kNewLine);
  } else {
    WriteText(kPlainNewLine);
  }
  currentLine_.clear();
}

void TerminalConsole::NewPage() { NewLine(); }  // the screen is never cleared

void TerminalConsole::ReturnToLineStart() {
  WriteAll("\r", 1);
  currentLine_.clear();
}

void TerminalConsole::SetCursorPosition(int16_t column, int16_t row) {
  if (!placesCursor_) return;
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", (row & 0xFF) + 1, (column & 0xFF) + 1);
  if (n > 0) WriteAll(buffer, static_cast<size_t>(n));
  currentLine_.clear();
}

void TerminalConsole::HideCursor() { SetCursorHidden(true); }
void TerminalConsole::ShowCursor() { SetCursorHidden(false); }

int16_t TerminalConsole::Rows() const {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return kAssumedRows;
  return SizeOrAssumed(size.ws_row, kAssumedRows);
}

int16_t TerminalConsole::Columns() const {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return kAssumedColumns;
  return SizeOrAssumed(size.ws_col, kAssumedColumns);
}

void TerminalConsole::DrawAgainAfterStop() {
  // The shell wrote its job messages below: what waited is written anew
  // under them, with the cursor where it was.
  if (typedEcho_ == nullptr && SignalResume()) return;
  const std::string line = currentLine_;
  NewLine();
  Write(line);
  if (typedEcho_ != nullptr) typedEcho_->WriteAgain();
}

void TerminalConsole::WaitForInput() {
  for (;;) {
    std::array<struct pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {ContinuationNotes(), POLLIN, 0}}};
    const nfds_t count = ContinuationNotes() >= 0 ? 2 : 1;
    const int ready = poll(fds.data(), count, -1);
    if (ready < 0 && errno != EINTR) return;  // the read tells what is wrong
    if (TakeContinuations()) {
      DrawAgainAfterStop();
      continue;
    }
    if (ready > 0) return;
  }
}

int TerminalConsole::Next(bool withinSequence) {
  if (!pushedBack_.empty()) {
    const int b = pushedBack_.back();
    pushedBack_.pop_back();
    return b;
  }
  if (withinSequence) {
    struct pollfd fd {STDIN_FILENO, POLLIN, 0};
    int ready = 0;
    do {
      ready = poll(&fd, 1, kSequenceTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return kNoByte;
  } else {
    WaitForInput();
  }
  unsigned char byte = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return kEndOfInput;
  }
}

KeyStroke TerminalConsole::ReadKey() {
  KeyStroke key;
  if (decoder_.Decode(*this, key)) return key;
  SignalEndOfInput();
  return KeyStroke{0, kScanF10};
}

std::string TerminalConsole::ReadLine(size_t maxLength, LineStart start) {
  if (start == LineStart::kAfterBlank) Write(" ");
  TypedEcho echo(placesCursor_, wrapsAtMargin_, Utf8Length(currentLine_), Columns());
  typedEcho_ = &echo;
  std::string line;
  const LineEnd end = EditLine(*this, decoder_, line, &echo);
  typedEcho_ = nullptr;
  if (end == LineEnd::kEndOfInput) {
    SignalEndOfInput();
    return {};
  }
  // The cursor stays after the answer; the next record starts its own line.
  if (currentLine_.size() < kLongestKeptLine) currentLine_ += line;
  return FirstCharacters(line, maxLength);
}

char TerminalConsole::ReadChar() {
  // Read as a key, so that a function key pressed here is taken whole (as a
  // character that is no letter) and its bytes do not answer what follows.
  KeyStroke key;
  if (!decoder_.Decode(*this, key)) {
    SignalEndOfInput();
    return ' ';
  }
  const char c = static_cast<char>(key.charCode);
  if (key.charCode >= 0x20 && key.charCode < 0x7F) Write(std::string_view(&c, 1));
  return c;
}

void TerminalConsole::RunCommand(const std::string& commandLine) {
  NewLine();  // the command's output starts on a line of its own
  const bool cursorWasHidden = CursorHidden();
  LeaveRawMode();
  RunShellCommand(commandLine, false);
  TakeContinuations();  // a stop during the command: the command's output stands, nothing to draw again
  EnterRawMode();
  if (cursorWasHidden) HideCursor();
  currentLine_.clear();
}

}  // namespace astrotab
