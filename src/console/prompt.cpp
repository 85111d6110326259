#include "console/prompt.h"

#include "console/console.h"
#include "console/records.h"

namespace astrotab {

std::string AskLine(std::string_view prompt, size_t maxLength, LineKind kind) {
  if (MenuKeyHeld()) return {};  // the command is being left: the question is not asked
  ShowCursor();
  WriteEmptyRecords(2);
  WriteQuestionRecord(prompt);
  std::string typed = ReadTypedLine(maxLength, LineStart::kAtCursor, kind);
  HideCursor();
  return typed;
}

}  // namespace astrotab
