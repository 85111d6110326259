#include "console/pause.h"

#include <string>

#include "console/console.h"
#include "console/output_file.h"
#include "console/records.h"

namespace astrotab {

namespace {
constexpr char kPauseText[] = " Pause - Please enter a blank line (to continue) or a DOS command.";
constexpr size_t kCommandLength = 128;
constexpr char kTooLong[] = " A command may have at most 128 characters; this one was not run.";
}  // namespace

void Pause(OutputFile& file) {
  file.EndTable();
  if (MenuKeyHeld()) return;  // the command is being left for the menu
  LineRequest request;
  // The typed command stands apart from the text of the pause.
  request.start = LineStart::kAfterBlank;
  request.kind = LineKind::kCommand;
  request.menuKeyEnds = true;
  for (;;) {
    WriteQuestionRecord(kPauseText);
    ShowCursor();
    TypedLine typed = ReadTypedLine(request);
    HideCursor();
    if (typed.EndedByMenuKey()) {
      HoldMenuKey(typed.menuKey);
      return;
    }
    std::string& line = typed.text;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    // A command cut short could do something else than what was typed.
    if (!FitsLength(line, kCommandLength)) {
      WriteScreenRecord(kTooLong);
      continue;
    }
    if (!line.empty()) ActiveConsole().RunCommand(line);
    return;
  }
}

}  // namespace astrotab
