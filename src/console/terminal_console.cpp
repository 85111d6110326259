#include "console/terminal_console.h"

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
#include "console/terminfo_keys.h"
#include "console/scripted_console.h"

namespace {

constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
// Milliseconds to wait for the rest of an escape sequence before taking
// Escape as a key of its own.
constexpr int kSequenceTimeoutMs = 60;

// The terminal as we found it, kept where a signal handler can reach it.
struct termios savedTermios {};
volatile sig_atomic_t termiosSaved = 0;
volatile sig_atomic_t rawModeActive = 0;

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

// Async-signal-safe: tcsetattr and write only.
void RestoreTerminalState() {
  if (termiosSaved != 0) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTermios);
  rawModeActive = 0;
  WriteAll(kShowCursor, sizeof kShowCursor - 1);
}

void RestoreAndReraise(int signal) {
  RestoreTerminalState();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void InstallRestoringHandlers() {
  static constexpr std::array<int, 8> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                                  SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
  for (const int s : kSignals) {
    struct sigaction action {};
    action.sa_handler = RestoreAndReraise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(s, &action, nullptr);
  }
  std::atexit(RestoreTerminalState);
}

}  // namespace

TerminalConsole::TerminalConsole() {
  if (tcgetattr(STDIN_FILENO, &savedTermios) == 0) termiosSaved = 1;
  InstallRestoringHandlers();
  AddTerminfoKeys(decoder_);
  EnterRawMode();
}

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::EnterRawMode() {
  if (termiosSaved == 0) return;
  struct termios raw = savedTermios;
  // Keys one by one without echo; Ctrl+C still raises SIGINT, and output
  // processing still turns "\n" into a new line.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  rawModeActive = 1;
}

void TerminalConsole::Restore() { RestoreTerminalState(); }

void TerminalConsole::Write(std::string_view text) { WriteAll(text.data(), text.size()); }
// Each new line is cleared first, so that a record written over older text
// (the menu at the bottom of the screen) leaves nothing of it standing.
constexpr char kNewLine[] = "\r\n\x1b[K";
void TerminalConsole::NewLine() { WriteAll(kNewLine, sizeof kNewLine - 1); }
void TerminalConsole::NewPage() { WriteAll(kNewLine, sizeof kNewLine - 1); }  // the screen is never cleared
void TerminalConsole::ReturnToLineStart() { WriteAll("\r", 1); }

void TerminalConsole::SetCursorPosition(int16_t column, int16_t row) {
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", (row & 0xFF) + 1, (column & 0xFF) + 1);
  if (n > 0) WriteAll(buffer, static_cast<size_t>(n));
}

void TerminalConsole::HideCursor() { WriteAll(kHideCursor, sizeof kHideCursor - 1); }
void TerminalConsole::ShowCursor() { WriteAll(kShowCursor, sizeof kShowCursor - 1); }

int16_t TerminalConsole::Rows() const {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row >= 12 && size.ws_row < 1000) {
    return static_cast<int16_t>(size.ws_row);
  }
  return 25;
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

std::string TerminalConsole::ReadLine(size_t maxLength) {
  // Typed characters are echoed as they come, erasures rubbed out.
  class TerminalEcho final : public LineEcho {
   public:
    void Typed(char byte) override { WriteAll(&byte, 1); }
    void Erased() override { WriteAll("\b \b", 3); }
  } echo;
  std::string line;
  if (EditLine(*this, decoder_, line, &echo) == LineEnd::kEndOfInput) {
    SignalEndOfInput();
    return {};
  }
  // The cursor stays after the answer; the next record starts its own line.
  return FirstCharacters(line, maxLength);
}

char TerminalConsole::ReadChar() {
  const int b = Next(false);
  if (b == kEndOfInput) {
    SignalEndOfInput();
    return ' ';
  }
  const char c = static_cast<char>(b);
  if (b >= 0x20 && b < 0x7F) WriteAll(&c, 1);
  return c;
}

void TerminalConsole::RunCommand(const std::string& commandLine) {
  NewLine();  // the command's output starts on a line of its own
  RestoreTerminalState();
  RunShellCommand(commandLine, false);
  EnterRawMode();
}
