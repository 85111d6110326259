#include "console/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/command_runner.h"
#include "console/line_editor.h"
#include "console/scripted_console.h"
#include "console/terminfo_keys.h"
#include "format/record.h"

namespace {

// ECMA-48 sequences; every terminal whose terminfo entry has cursor
// addressing understands them (xterm, tmux, screen, the Linux console).
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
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

// What the signal handlers reach: set up before they are installed; the
// flags change afterwards, each by a single store.
struct TerminalShared {
  struct termios saved {};  // the terminal as we found it
  struct termios raw {};    // our mode: keys one by one, no echo
  volatile sig_atomic_t termiosSaved = 0;
  // Raw mode is ours: after a stop it comes back.
  volatile sig_atomic_t rawModeWanted = 0;
  volatile sig_atomic_t cursorHidden = 0;
  volatile sig_atomic_t writesCursorVisibility = 0;
  // Each continuation writes a byte here; the key wait reads it and draws
  // the screen again.
  int continuedRead = -1;
  int continuedWrite = -1;
};
TerminalShared shared;

void WriteAll(const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

template <size_t N>
void WriteText(const char (&text)[N]) {
  WriteAll(text, N - 1);
}

// The handlers below call only tcsetattr, write, sigaction and raise.

// The terminal as the shell wants it: its own modes, the cursor shown.
void RestoreModes() {
  if (shared.termiosSaved != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &shared.saved);
  if (shared.writesCursorVisibility != 0) WriteText(kShowCursor);
}

void LeaveRawMode() {
  shared.rawModeWanted = 0;
  RestoreModes();
}

// After a stop: raw mode and the cursor as they were, and a note for the
// key wait.
void TakeBackTheTerminal() {
  if (shared.rawModeWanted != 0) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &shared.raw);
    if (shared.cursorHidden != 0 && shared.writesCursorVisibility != 0) WriteText(kHideCursor);
  }
  if (shared.continuedWrite >= 0) {
    const char note = 'c';
    [[maybe_unused]] const ssize_t ignored = ::write(shared.continuedWrite, &note, 1);
  }
}

void OnFatalSignal(int signal) {
  LeaveRawMode();
  WriteText(kPlainNewLine);  // the shell's prompt on a line of its own
  ::raise(signal);  // the handler was reset to the default: the signal now ends the process
}

void OnStop(int) {
  const int savedErrno = errno;
  if (shared.rawModeWanted != 0) RestoreModes();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  ::raise(SIGTSTP);  // not blocked here (SA_NODEFER): the process stops until it is continued
  stop.sa_handler = OnStop;
  stop.sa_flags = SA_NODEFER | SA_RESTART;
  sigaction(SIGTSTP, &stop, nullptr);
  TakeBackTheTerminal();
  errno = savedErrno;
}

// Also after a stop the program did not see (SIGSTOP).
void OnContinue(int) {
  const int savedErrno = errno;
  TakeBackTheTerminal();
  errno = savedErrno;
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

void InstallHandlers() {
  static constexpr std::array<int, 8> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                                       SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
  for (const int s : kFatalSignals) Install(s, OnFatalSignal, SA_RESETHAND);
  // A shell without job control ignores Ctrl+Z for its children; so do we.
  struct sigaction inherited {};
  if (sigaction(SIGTSTP, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN) {
    Install(SIGTSTP, OnStop, SA_NODEFER | SA_RESTART);
  }
  // SA_RESTART keeps file reads and writes whole; the key wait's poll is
  // interrupted all the same, and the pipe wakes it besides.
  Install(SIGCONT, OnContinue, SA_RESTART);
  std::atexit(LeaveRawMode);
}

void OpenContinuationPipe() {
  int fds[2] = {-1, -1};
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // no redrawing after a stop, all else works
  shared.continuedRead = fds[0];
  shared.continuedWrite = fds[1];
}

// True when a continuation was noted since the last call.
bool TakeContinuations() {
  bool any = false;
  char buffer[64];
  while (shared.continuedRead >= 0 && ::read(shared.continuedRead, buffer, sizeof buffer) > 0) any = true;
  return any;
}

struct termios RawModeOf(const struct termios& normal) {
  struct termios raw = normal;
  // Keys one by one without echo; Ctrl+C and Ctrl+Z still raise their
  // signals, and output processing still turns "\n" into a new line.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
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
  if (tcgetattr(STDIN_FILENO, &shared.saved) == 0) {
    shared.raw = RawModeOf(shared.saved);
    shared.termiosSaved = 1;
  }
  const TerminalAbilities abilities = LoadTerminfo(decoder_);
  placesCursor_ = abilities.addressesCursor;
  wrapsAtMargin_ = abilities.wrapsAtMargin;
  // Without cursor addressing no escape sequence at all is written.
  shared.writesCursorVisibility = abilities.addressesCursor && abilities.hidesCursor ? 1 : 0;
  OpenContinuationPipe();
  InstallHandlers();
  EnterRawMode();
}

TerminalConsole::~TerminalConsole() { Restore(); }

namespace {

// Holds back Ctrl+Z and the continuation while the mode changes, so that a
// stop never sees the flag and the terminal disagree.
class StopsHeld {
 public:
  StopsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTSTP);
    sigaddset(&stops, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &stops, &previous_);
  }
  ~StopsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace

void TerminalConsole::EnterRawMode() {
  if (shared.termiosSaved == 0) return;
  const StopsHeld held;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &shared.raw);
  shared.rawModeWanted = 1;
}

void TerminalConsole::Restore() {
  const StopsHeld held;
  LeaveRawMode();
}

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

void TerminalConsole::HideCursor() {
  shared.cursorHidden = 1;
  if (shared.writesCursorVisibility != 0) WriteText(kHideCursor);
}

void TerminalConsole::ShowCursor() {
  shared.cursorHidden = 0;
  if (shared.writesCursorVisibility != 0) WriteText(kShowCursor);
}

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
    std::array<struct pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {shared.continuedRead, POLLIN, 0}}};
    const nfds_t count = shared.continuedRead >= 0 ? 2 : 1;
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
  const int b = Next(false);
  if (b == kEndOfInput) {
    SignalEndOfInput();
    return ' ';
  }
  const char c = static_cast<char>(b);
  if (b >= 0x20 && b < 0x7F) Write(std::string_view(&c, 1));
  return c;
}

void TerminalConsole::RunCommand(const std::string& commandLine) {
  NewLine();  // the command's output starts on a line of its own
  const bool cursorWasHidden = shared.cursorHidden != 0;
  Restore();
  RunShellCommand(commandLine, false);
  TakeContinuations();  // a stop during the command: the command's output stands, nothing to draw again
  EnterRawMode();
  if (cursorWasHidden) HideCursor();
  currentLine_.clear();
}
