#include "console/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "console/command_runner.h"
#include "console/line_editor.h"
#include "console/typed_echo.h"
#include "console/scripted_console.h"
#include "console/terminal_modes.h"
#include "console/terminfo_keys.h"
#include "format/record.h"

namespace astrotab {

namespace {

// ECMA-48 sequences; every terminal whose terminfo entry has cursor
// addressing understands them (xterm, tmux, screen, the Linux console).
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

}  // namespace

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

TypedLine TerminalConsole::ReadLine(const LineRequest& request) {
  if (request.start == LineStart::kAfterBlank) Write(" ");
  TypedEcho echo(EchoLayout{placesCursor_, wrapsAtMargin_, Utf8Length(currentLine_), Columns()},
                 [](std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); });
  typedEcho_ = &echo;
  LineEditing editing;
  editing.echo = &echo;
  editing.history = histories_.For(request.kind);
  editing.menuKeyEnds = request.menuKeyEnds;
  TypedLine typed;
  const LineEnd end = EditLine(*this, decoder_, typed.text, editing, &typed.menuKey);
  typedEcho_ = nullptr;
  if (end == LineEnd::kEndOfInput) {
    SignalEndOfInput();
    return {};
  }
  if (end == LineEnd::kMenuKey) return typed;
  // The cursor stays after the answer; the next record starts its own line.
  if (currentLine_.size() < kLongestKeptLine) currentLine_ += typed.text;
  typed.text = FirstCharacters(typed.text, request.maxLength);
  return typed;
}

void TerminalConsole::WithdrawLine() {
  if (!placesCursor_) return;
  WriteText("\r\x1b[K\x1b[A");
  currentLine_.clear();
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
