#include "console/console.h"

#include <cstdlib>

namespace {
Console* activeConsole = nullptr;
EndOfInputHandler endOfInputHandler = nullptr;
}  // namespace

void InstallConsole(Console* console) { activeConsole = console; }

Console& ActiveConsole() {
  if (activeConsole == nullptr) std::abort();  // the program installs one before any command runs
  return *activeConsole;
}

void SetEndOfInputHandler(EndOfInputHandler handler) { endOfInputHandler = handler; }

void SignalEndOfInput() {
  if (endOfInputHandler != nullptr) endOfInputHandler();
}

void SetCursorPosition(int16_t column, int16_t row) { ActiveConsole().SetCursorPosition(column, row); }
KeyStroke ReadKey() { return ActiveConsole().ReadKey(); }
void HideCursor() { ActiveConsole().HideCursor(); }
void ShowCursor() { ActiveConsole().ShowCursor(); }
std::string ReadTypedLine(size_t maxLength) { return ActiveConsole().ReadLine(maxLength); }
char ReadTypedChar() { return ActiveConsole().ReadChar(); }
