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

// The PC scan codes of the editing and cursor keys (character code 0).
inline constexpr int16_t kScanHome = 71;
inline constexpr int16_t kScanUp = 72;
inline constexpr int16_t kScanPageUp = 73;
inline constexpr int16_t kScanLeft = 75;
inline constexpr int16_t kScanRight = 77;
inline constexpr int16_t kScanEnd = 79;
inline constexpr int16_t kScanDown = 80;
inline constexpr int16_t kScanPageDown = 81;
inline constexpr int16_t kScanInsert = 82;
inline constexpr int16_t kScanDelete = 83;

// The keys the menu acts on: F1 to F10 and Alt+F1.
inline constexpr bool IsMenuKey(const KeyStroke& key) {
  return key.charCode == 0 && ((key.scanCode >= kScanF1 && key.scanCode <= kScanF10) || key.scanCode == kScanAltF1);
}

// ReadLine's maxLength that keeps the whole typed line.
inline constexpr size_t kWholeLine = static_cast<size_t>(-1);

enum class LineStart { kAtCursor, kAfterBlank };

// What a question asks for. Up and Down bring back the lines typed earlier
// at questions of the same kind (since the program started).
enum class LineKind { kOther, kObjectName, kDate, kNumber, kFileName, kCommand };
inline constexpr int kLineKinds = static_cast<int>(LineKind::kCommand) + 1;

struct LineRequest {
  size_t maxLength = kWholeLine;  // characters kept of the typed line
  LineStart start = LineStart::kAtCursor;
  LineKind kind = LineKind::kOther;
  // A menu key (IsMenuKey) ends the line, which is then empty and has the
  // key; otherwise function keys are no part of a line and are dropped.
  bool menuKeyEnds = false;
};

struct TypedLine {
  std::string text;     // without its newline
  KeyStroke menuKey{};  // the menu key that ended the line (scan code 0: none)
  bool EndedByMenuKey() const { return menuKey.scanCode != 0; }
};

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
  // True when long output is to stop at every screenful (a terminal with
  // cursor addressing; never a script).
  virtual bool StopsAtScreenful() const { return false; }
  // Clears the current line and puts the cursor back at the end of the line
  // above, so that the next line advance writes over the cleared line (the
  // pager's "-- more --" goes this way).
  virtual void WithdrawLine() {}

  // Input. At the end of input the console calls the end-of-input handler
  // (which ends the program as Quit does); if that returns, these answer F10,
  // an empty line and a blank.
  virtual KeyStroke ReadKey() = 0;
  // One typed line of at most request.maxLength characters, without its
  // newline; kWholeLine keeps all of it. The echo starts at the cursor or,
  // with LineStart::kAfterBlank, one blank after it.
  virtual TypedLine ReadLine(const LineRequest& request) = 0;
  // One character, as a question of one letter reads it.
  virtual char ReadChar() = 0;

  // Runs a command line with the terminal in its normal mode; returns when
  // the command has finished.
  virtual void RunCommand(const std::string& commandLine) = 0;

  // Puts the terminal back as it was found (idempotent); what is still
  // held back is written out.
  virtual void Restore() = 0;
  // True when some of what was written could not be (standard output
  // closed or on a full disk); the program then ends with status 1.
  virtual bool OutputLost() const { return false; }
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
std::string ReadTypedLine(size_t maxLength, LineStart start = LineStart::kAtCursor,
                          LineKind kind = LineKind::kOther);
TypedLine ReadTypedLine(const LineRequest& request);
// Whether a typed line has at most maxLength characters.
bool FitsLength(const std::string& line, size_t maxLength);
char ReadTypedChar();

// Counts the times the program has read from the keyboard (keys, lines and
// characters); what was written before the last one, the user has seen.
unsigned long InputsTaken();

// A menu key pressed where the command did not ask for one (at the pause,
// at the question whether to save the initial values) ends the command: it
// is held for the menu, which runs its command next. While a key is held,
// the command's remaining questions are not asked: lines read as empty
// (which leaves a question), characters as a blank, and the pause does not
// wait.
void HoldMenuKey(KeyStroke key);
bool MenuKeyHeld();
// The held key, which is no longer held; scan code 0 when none is.
KeyStroke TakeHeldMenuKey();

}  // namespace astrotab
