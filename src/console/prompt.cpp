#include "console/prompt.h"

#include "console/console.h"
#include "console/records.h"

namespace astrotab {

std::string AskLine(std::string_view prompt, size_t maxLength) {
  ShowCursor();
  WriteEmptyRecords(2);
  WriteScreenRecord(prompt);
  std::string typed = ReadTypedLine(maxLength);
  HideCursor();
  return typed;
}

}  // namespace astrotab
