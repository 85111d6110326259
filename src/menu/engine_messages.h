#pragma once
// The engine's reasons for giving no answer, as the menu's tables tell them.

#include "astrotab/types.h"

namespace astrotab {

// For a date outside the tables: " Julian Date before first allowed date."
// (or "after last allowed date.") and an empty record, on the screen, where
// the next table line would stand. Nothing for any other status.
void WriteWindowMessage(Status status);

inline bool IsWindowFailure(Status status) {
  return status == Status::kBeforeWindow || status == Status::kAfterWindow;
}

}  // namespace astrotab
