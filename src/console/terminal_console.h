#pragma once
// The console on a terminal: raw keys (function keys decoded from the
// terminal's escape sequences), cursor escapes, UTF-8 text. Typed lines are
// read in the terminal's own line mode, with its echo and erase editing. The
// terminal is restored on every way out: a normal exit, Ctrl+C, a fatal
// signal.

#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"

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
  KeyStroke ReadKey() override;
  std::string ReadLine(size_t maxLength) override;
  char ReadChar() override;
  void RunCommand(const std::string& commandLine) override;
  void Restore() override;

 private:
  int Next(bool withinSequence) override;
  void PutBack(int byte) override { pushedBack_.push_back(byte); }
  void EnterRawMode();

  std::vector<int> pushedBack_;
  KeyDecoder decoder_;
};
