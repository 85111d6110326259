#pragma once
// The console on a terminal: raw keys (function keys decoded from the
// terminal's escape sequences), cursor escapes, UTF-8 text. Typed lines are
// edited and echoed by the program (see line_editor.h). The terminal is
// restored on every way out (a normal exit, Ctrl+C, a fatal signal) and
// while the program is stopped (Ctrl+Z); when it is continued, raw mode comes
// back and what waits for the keyboard is drawn again. A terminal without
// cursor addressing (TERM=dumb) gets no escape sequences at all: the records
// simply scroll.

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"
#include "console/typed_echo.h"

namespace astrotab {

class TerminalConsole final : public Console, private ByteSource {
 public:
  // Takes over standard input and output, which must be terminals.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Write(std::string_view text) override;
  void NewLine() override;
  void NewPage() override;
  void ReturnToLineStart() override;
  void SetCursorPosition(int16_t column, int16_t row) override;
  void HideCursor() override;
  void ShowCursor() override;
  int16_t Rows() const override;
  int16_t Columns() const override;
  bool PlacesCursor() const override { return placesCursor_; }
  bool StopsAtScreenful() const override { return placesCursor_; }
  void WithdrawLine() override;
  KeyStroke ReadKey() override;
  TypedLine ReadLine(const LineRequest& request) override;
  char ReadChar() override;
  void RunCommand(const std::string& commandLine) override;
  void Restore() override;

 private:
  int Next(bool withinSequence) override;
  void PutBack(int byte) override { pushedBack_.push_back(byte); }
  // Waits until a byte can be read; draws the screen again after each stop.
  void WaitForInput();
  void DrawAgainAfterStop();

  std::vector<int> pushedBack_;
  KeyDecoder decoder_;
  LineHistories histories_;
  bool placesCursor_ = false;
  bool wrapsAtMargin_ = false;
  // What stands on the current line since the last line advance: a prompt
  // is written again from it after a stop.
  std::string currentLine_;
  // The echo of the line being typed, if any.
  TypedEcho* typedEcho_ = nullptr;
};

}  // namespace astrotab
