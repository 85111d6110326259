#pragma once
// The console when standard input is not a terminal: keys are decoded from
// the byte stream exactly as a terminal would send them, typed lines end at a
// newline, and the screen is plain UTF-8 text without cursor escapes. What a
// line or a one-letter answer reads is echoed, as a terminal would show it.

#include <istream>
#include <ostream>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/line_editor.h"
// FirstCharacters: a typed line is cut at characters, its bytes kept.
#include "format/record.h"

namespace astrotab {

class ScriptedConsole final : public Console, private ByteSource {
 public:
  // runsCommands: false in tests that must not start a shell.
  ScriptedConsole(std::istream& in, std::ostream& out, bool runsCommands = true);

  void Write(std::string_view text) override;
  void NewLine() override;
  void NewPage() override;
  void ReturnToLineStart() override;
  void Flush() override;
  void SetCursorPosition(int16_t, int16_t) override {}
  void HideCursor() override {}
  void ShowCursor() override {}
  int16_t Rows() const override { return 25; }
  int16_t Columns() const override { return 80; }
  bool PlacesCursor() const override { return false; }
  KeyStroke ReadKey() override;
  TypedLine ReadLine(const LineRequest& request) override;
  char ReadChar() override;
  void RunCommand(const std::string& commandLine) override;
  // Writes out what the stream still holds.
  void Restore() override;
  bool OutputLost() const override { return outputLost_; }

 private:
  int Next(bool withinSequence) override;
  void PutBack(int byte) override { pushedBack_.push_back(byte); }
  // Flushes the screen; a write that failed is told on standard error, once.
  void FlushOut();
  void NoteWriteError();

  std::istream& in_;
  std::ostream& out_;
  bool runsCommands_;
  std::vector<int> pushedBack_;
  KeyDecoder decoder_;
  LineHistories histories_;
  bool outputLost_ = false;
};

// The text with control characters replaced, safe to echo to a screen.
std::string PrintableText(std::string_view text);

}  // namespace astrotab
