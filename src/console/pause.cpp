#include "console/pause.h"

#include <string>

#include "console/console.h"
#include "console/records.h"

namespace {
constexpr char kPauseText[] = " Pause - Please enter a blank line (to continue) or a DOS command.";
constexpr size_t kCommandLength = 128;
}  // namespace

void Pause() {
  WriteScreenRecord(kPauseText);
  ShowCursor();
  std::string line = ReadTypedLine(kCommandLength);
  HideCursor();
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  if (!line.empty()) ActiveConsole().RunCommand(line);
}
