#include "console/console.h"

#include <cstdlib>
#include <utility>

#include "format/record.h"

namespace astrotab {

namespace {
Console* activeConsole = nullptr;
EndOfInputHandler endOfInputHandler;
ResumeHandler resumeHandler;
unsigned long inputsTaken = 0;
KeyStroke heldMenuKey{};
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
KeyStroke ReadKey() {
  ++inputsTaken;
  return ActiveConsole().ReadKey();
}
void HideCursor() { ActiveConsole().HideCursor(); }
void ShowCursor() { ActiveConsole().ShowCursor(); }
void FlushScreen() { ActiveConsole().Flush(); }
TypedLine ReadTypedLine(const LineRequest& request) {
  if (MenuKeyHeld()) return {};
  ++inputsTaken;
  return ActiveConsole().ReadLine(request);
}

std::string ReadTypedLine(size_t maxLength, LineStart start, LineKind kind) {
  LineRequest request;
  request.maxLength = maxLength;
  request.start = start;
  request.kind = kind;
  return ReadTypedLine(request).text;
}

bool FitsLength(const std::string& line, size_t maxLength) { return DecodeUtf8(line).size() <= maxLength; }

char ReadTypedChar() {
  if (MenuKeyHeld()) return ' ';
  ++inputsTaken;
  return ActiveConsole().ReadChar();
}

unsigned long InputsTaken() { return inputsTaken; }

void HoldMenuKey(KeyStroke key) { heldMenuKey = key; }
bool MenuKeyHeld() { return heldMenuKey.scanCode != 0; }

KeyStroke TakeHeldMenuKey() {
  const KeyStroke key = heldMenuKey;
  heldMenuKey = KeyStroke{};
  return key;
}

}  // namespace astrotab
