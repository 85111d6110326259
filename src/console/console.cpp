#include "console/console.h"

#include <cstdlib>
#include <utility>

#include "format/record.h"

namespace astrotab {

namespace {
Console* activeConsole = nullptr;
EndOfInputHandler endOfInputHandler;
ResumeHandler resumeHandler;
}  // namespace

void InstallConsole(Console* console) { activeConsole = console; }

Console& ActiveConsole() {
  if (activeConsole == nullptr) std::abort();  // the program installs one before any command runs
  return *activeConsole;
}

void SetEndOfInputHandler(EndOfInputHandler handler) { endOfInputHandler = std::move(handler); }

void SignalEndOfInput() {
  if (endOfInputHandler) endOfInputHandler();
}

ResumeHandler SetResumeHandler(ResumeHandler handler) {
  ResumeHandler previous = std::move(resumeHandler);
  resumeHandler = std::move(handler);
  return previous;
}

bool SignalResume() {
  if (!resumeHandler) return false;
  resumeHandler();
  return true;
}

void SetCursorPosition(int16_t column, int16_t row) { ActiveConsole().SetCursorPosition(column, row); }
KeyStroke ReadKey() { return ActiveConsole().ReadKey(); }
void HideCursor() { ActiveConsole().HideCursor(); }
void ShowCursor() { ActiveConsole().ShowCursor(); }
void FlushScreen() { ActiveConsole().Flush(); }
std::string ReadTypedLine(size_t maxLength, LineStart start) { return ActiveConsole().ReadLine(maxLength, start); }
bool FitsLength(const std::string& line, size_t maxLength) { return DecodeUtf8(line).size() <= maxLength; }
char ReadTypedChar() { return ActiveConsole().ReadChar(); }

}  // namespace astrotab
