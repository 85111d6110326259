#include "console/scripted_console.h"

#include "format/record.h"
#include "console/command_runner.h"
#include "console/line_editor.h"

namespace astrotab {

ScriptedConsole::ScriptedConsole(std::istream& in, std::ostream& out, bool runsCommands)
    : in_(in), out_(out), runsCommands_(runsCommands) {}

void ScriptedConsole::Write(std::string_view text) { out_ << text; }
void ScriptedConsole::NewLine() { out_ << '\n'; }
void ScriptedConsole::NewPage() { out_ << '\n'; }
// Plain text cannot overwrite a line: an overprinting record starts a new one.
void ScriptedConsole::ReturnToLineStart() { out_ << '\n'; }
void ScriptedConsole::Flush() { out_.flush(); }

int ScriptedConsole::Next(bool) {
  if (!pushedBack_.empty()) {
    const int b = pushedBack_.back();
    pushedBack_.pop_back();
    return b;
  }
  const int c = in_.get();
  if (c == std::istream::traits_type::eof()) return kEndOfInput;
  return c & 0xFF;
}

KeyStroke ScriptedConsole::ReadKey() {
  out_.flush();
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

std::string ScriptedConsole::ReadLine(size_t maxLength, LineStart start) {
  out_.flush();
  std::string line;
  if (EditLine(*this, decoder_, line, nullptr) == LineEnd::kEndOfInput) {
    SignalEndOfInput();
    return {};
  }
  line = FirstCharacters(line, maxLength);
  // What a terminal would have shown; the blank before an answer stands only
  // when there is one, so that a plain Return leaves the line as it was.
  if (start == LineStart::kAfterBlank && !line.empty()) out_ << ' ';
  out_ << PrintableText(line);
  return line;
}

char ScriptedConsole::ReadChar() {
  out_.flush();
  // Read as a key, so that a function key pressed here is taken whole (as a
  // character that is no letter) and its bytes do not answer what follows.
  KeyStroke key;
  if (!decoder_.Decode(*this, key)) {
    SignalEndOfInput();
    return ' ';
  }
  const char c = static_cast<char>(key.charCode);
  if (key.charCode >= 0x20 && key.charCode < 0x7F) out_ << c;
  return c;
}

void ScriptedConsole::RunCommand(const std::string& commandLine) {
  out_ << '\n';  // the command's output starts on a line of its own
  out_.flush();
  if (runsCommands_) RunShellCommand(commandLine, true);
}

}  // namespace astrotab
