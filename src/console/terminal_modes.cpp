#include "console/terminal_modes.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace astrotab {

namespace {

// ECMA-48, like every escape sequence of the terminal console.
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kNewLine[] = "\r\n";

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
  // The two dispositions of Ctrl+Z the stop handler switches between.
  struct sigaction stopByDefault {};
  struct sigaction stopByHandler {};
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

void LeaveRawModeNow() {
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
  LeaveRawModeNow();
  WriteText(kNewLine);  // the shell's prompt on a line of its own
  ::raise(signal);  // the handler was reset to the default: the signal now ends the process
}

void OnStop(int) {
  const int savedErrno = errno;
  if (shared.rawModeWanted != 0) RestoreModes();
  sigaction(SIGTSTP, &shared.stopByDefault, nullptr);
  ::raise(SIGTSTP);  // not blocked here (SA_NODEFER): the process stops until it is continued
  sigaction(SIGTSTP, &shared.stopByHandler, nullptr);
  TakeBackTheTerminal();
  errno = savedErrno;
}

// Also after a stop the program did not see (SIGSTOP).
void OnContinue(int) {
  const int savedErrno = errno;
  TakeBackTheTerminal();
  errno = savedErrno;
}

struct sigaction Action(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  return action;
}

void Install(int signal, void (*handler)(int), int flags) {
  const struct sigaction action = Action(handler, flags);
  sigaction(signal, &action, nullptr);
}

void InstallHandlers() {
  static constexpr std::array<int, 8> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                                       SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
  for (const int s : kFatalSignals) Install(s, OnFatalSignal, SA_RESETHAND);
  // A shell without job control ignores Ctrl+Z for its children; so do we.
  struct sigaction inherited {};
  if (sigaction(SIGTSTP, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN) {
    shared.stopByDefault = Action(SIG_DFL, 0);
    shared.stopByHandler = Action(OnStop, SA_NODEFER | SA_RESTART);
    sigaction(SIGTSTP, &shared.stopByHandler, nullptr);
  }
  // SA_RESTART keeps file reads and writes whole; the key wait's poll is
  // interrupted all the same, and the pipe wakes it besides.
  Install(SIGCONT, OnContinue, SA_RESTART);
  std::atexit(LeaveRawModeNow);
}

void OpenContinuationPipe() {
  int fds[2] = {-1, -1};
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // no redrawing after a stop, all else works
  shared.continuedRead = fds[0];
  shared.continuedWrite = fds[1];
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

void TakeOverTerminal(bool writesCursorVisibility) {
  if (tcgetattr(STDIN_FILENO, &shared.saved) == 0) {
    shared.raw = RawModeOf(shared.saved);
    shared.termiosSaved = 1;
  }
  shared.writesCursorVisibility = writesCursorVisibility ? 1 : 0;
  OpenContinuationPipe();
  InstallHandlers();
}

void EnterRawMode() {
  if (shared.termiosSaved == 0) return;
  const StopsHeld held;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &shared.raw);
  shared.rawModeWanted = 1;
}

void LeaveRawMode() {
  const StopsHeld held;
  LeaveRawModeNow();
}

void SetCursorHidden(bool hidden) {
  shared.cursorHidden = hidden ? 1 : 0;
  if (shared.writesCursorVisibility == 0) return;
  if (hidden) {
    WriteText(kHideCursor);
  } else {
    WriteText(kShowCursor);
  }
}

bool CursorHidden() { return shared.cursorHidden != 0; }

void WriteToTerminal(const char* data, size_t size) { WriteAll(data, size); }

int ContinuationNotes() { return shared.continuedRead; }

bool TakeContinuations() {
  bool any = false;
  char buffer[64];
  while (shared.continuedRead >= 0 && ::read(shared.continuedRead, buffer, sizeof buffer) > 0) any = true;
  return any;
}

}  // namespace astrotab
