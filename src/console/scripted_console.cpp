#include "console/scripted_console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "format/record.h"
#include "console/command_runner.h"

namespace {
constexpr char kWriteError[] = "astrotab: the screen could not be written to standard output: %s.\n";
}  // namespace

namespace astrotab {

ScriptedConsole::ScriptedConsole(std::istream& in, std::ostream& out, bool runsCommands)
    : in_(in), out_(out), runsCommands_(runsCommands) {}

// The stream sets its error state at the write that failed; errno still
// tells why right after it.
void ScriptedConsole::NoteWriteError() {
  if (outputLost_ || out_.good()) return;
  const int error = errno != 0 ? errno : EIO;
  outputLost_ = true;
  std::fprintf(stderr, kWriteError, std::strerror(error));
  std::fflush(stderr);
}

void ScriptedConsole::Write(std::string_view text) {
  errno = 0;
  out_ << text;
  NoteWriteError();
}

void ScriptedConsole::NewLine() { Write("\n"); }
void ScriptedConsole::NewPage() { Write("\n"); }
// Plain text cannot overwrite a line: an overprinting record starts a new one.
void ScriptedConsole::ReturnToLineStart() { Write("\n"); }

void ScriptedConsole::FlushOut() {
  errno = 0;
  out_.flush();
  NoteWriteError();
}

void ScriptedConsole::Flush() { FlushOut(); }
void ScriptedConsole::Restore() { FlushOut(); }

int ScriptedConsole::Next(bool) {
  if (!pushedBack_.empty()) {
    const int b = pushedBack_.back();
    pushedBack_.pop_back();
    return b;
  }
  // What was written stands on the screen before a read that may wait: a
  // script given whole is read without a write for every prompt (the
  // stream buffer is read directly, so the tied output is not flushed at
  // every byte either).
  std::streambuf& input = *in_.rdbuf();
  if (input.in_avail() <= 0) FlushOut();
  const int c = input.sbumpc();
  if (c == std::istream::traits_type::eof()) return kEndOfInput;
  return c & 0xFF;
}

KeyStroke ScriptedConsole::ReadKey() {
  KeyStroke key;
  if (decoder_.Decode(*this, key)) return key;
  SignalEndOfInput();
  return KeyStroke{0, kScanF10};
}

std::string PrintableText(std::string_view text) {
  std::u32string chars = DecodeUtf8(text);
  for (char32_t& c : chars) {
    if (c < 0x20 || c == 0x7F) c = U'\uFFFD';  // no control byte reaches the screen
  }
  return EncodeUtf8(chars);
}

TypedLine ScriptedConsole::ReadLine(const LineRequest& request) {
  LineEditing editing;
  editing.history = histories_.For(request.kind);
  editing.menuKeyEnds = request.menuKeyEnds;
  TypedLine typed;
  const LineEnd end = EditLine(*this, decoder_, typed.text, editing, &typed.menuKey);
  if (end == LineEnd::kEndOfInput) {
    SignalEndOfInput();
    return {};
  }
  if (end == LineEnd::kMenuKey) return typed;
  typed.text = FirstCharacters(typed.text, request.maxLength);
  // What a terminal would have shown; the blank before an answer stands only
  // when there is one, so that a plain Return leaves the line as it was.
  if (request.start == LineStart::kAfterBlank && !typed.text.empty()) Write(" ");
  Write(PrintableText(typed.text));
  return typed;
}

char ScriptedConsole::ReadChar() {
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

void ScriptedConsole::RunCommand(const std::string& commandLine) {
  Write("\n");  // the command's output starts on a line of its own
  FlushOut();
  if (runsCommands_) RunShellCommand(commandLine, true);
}

}  // namespace astrotab
