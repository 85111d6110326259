#pragma once
// The console: the one platform interface every command talks to. Two kinds
// stand behind it: a terminal (raw keys, cursor escapes, UTF-8 box drawing)
// and a script (standard input not a terminal: keys decoded from the byte
// stream, plain text out). Commands reach the installed console through the
// free functions below.

#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <string_view>

namespace astrotab {

struct KeyStroke {
  int16_t charCode = 0;  // 0 for function keys
  int16_t scanCode = 0;  // F1 = 59 .. F10 = 68, Shift 84.., Ctrl 94.., Alt 104..
};

// Scan codes of the keys the commands test.
inline constexpr int16_t kScanF1 = 59;
inline constexpr int16_t kScanF10 = 68;
inline constexpr int16_t kScanShiftF1 = 84;
inline constexpr int16_t kScanCtrlF1 = 94;
inline constexpr int16_t kScanAltF1 = 104;

inline constexpr int16_t ScanF(int n) { return static_cast<int16_t>(kScanF1 + n - 1); }

// ReadLine's maxLength that keeps the whole typed line.
inline constexpr size_t kWholeLine = static_cast<size_t>(-1);

enum class LineStart { kAtCursor, kAfterBlank };

class Console {
 public:
  virtual ~Console() = default;

  // Text (UTF-8) at the cursor; the cursor stays after it.
  virtual void Write(std::string_view text) = 0;
  // Line advances of the records.
  virtual void NewLine() = 0;
  virtual void NewPage() = 0;
  virtual void ReturnToLineStart() = 0;
  // Gets what was written onto the screen now (a console that buffers its
  // output holds it back otherwise until the next question).
  virtual void Flush() {}

  virtual void SetCursorPosition(int16_t column, int16_t row) = 0;
  virtual void HideCursor() = 0;
  virtual void ShowCursor() = 0;
  virtual int16_t Rows() const = 0;
  virtual int16_t Columns() const = 0;
  // True when the cursor can be placed on a row (a terminal with cursor
  // addressing); otherwise every record simply scrolls.
  virtual bool PlacesCursor() const = 0;

  // Input. At the end of input the console calls the end-of-input handler
  // (which ends the program as Quit does); if that returns, these answer F10,
  // an empty line and a blank.
  virtual KeyStroke ReadKey() = 0;
  // One typed line of at most maxLength characters, without its newline;
  // kWholeLine keeps all of it. The echo starts at the cursor or, with
  // LineStart::kAfterBlank, one blank after it.
  virtual std::string ReadLine(size_t maxLength, LineStart start) = 0;
  // One character, as a question of one letter reads it.
  virtual char ReadChar() = 0;

  // Runs a command line with the terminal in its normal mode; returns when
  // the command has finished.
  virtual void RunCommand(const std::string& commandLine) = 0;

  // Puts the terminal back as it was found (idempotent).
  virtual void Restore() = 0;
};

using EndOfInputHandler = std::function<void()>;
// Draws again what waits for a key after the program was stopped (Ctrl+Z)
// and continued; the menu installs one while it waits.
using ResumeHandler = std::function<void()>;

// The console every command uses; installed once by the program (and by tests).
void InstallConsole(Console* console);
Console& ActiveConsole();
void SetEndOfInputHandler(EndOfInputHandler handler);
void SignalEndOfInput();  // for the console implementations
// Returns the handler it replaces.
ResumeHandler SetResumeHandler(ResumeHandler handler);
// For the console implementations: false when no handler is installed.
bool SignalResume();

// A resume handler for as long as the object lives, around a key wait.
class ResumeDrawing {
 public:
  explicit ResumeDrawing(ResumeHandler handler) : previous_(SetResumeHandler(std::move(handler))) {}
  ~ResumeDrawing() { SetResumeHandler(std::move(previous_)); }
  ResumeDrawing(const ResumeDrawing&) = delete;
  ResumeDrawing& operator=(const ResumeDrawing&) = delete;

 private:
  ResumeHandler previous_;
};

// The console operations of the commands.
void SetCursorPosition(int16_t column, int16_t row);
KeyStroke ReadKey();
void HideCursor();
void ShowCursor();
void FlushScreen();
std::string ReadTypedLine(size_t maxLength, LineStart start = LineStart::kAtCursor);
// Whether a typed line has at most maxLength characters.
bool FitsLength(const std::string& line, size_t maxLength);
char ReadTypedChar();

}  // namespace astrotab
