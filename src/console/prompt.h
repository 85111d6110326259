#pragma once
// The pattern of every question: the cursor shown, two empty records, the
// prompt (the cursor stays after it), the answer read, the cursor hidden.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"

namespace astrotab {

// Returns the typed line (at most maxLength characters, without its newline);
// Up and Down at the prompt bring back the lines typed earlier at questions
// of the same kind. While a menu key is held (console.h) nothing is asked and
// the answer is empty.
std::string AskLine(std::string_view prompt, size_t maxLength, LineKind kind = LineKind::kOther);

}  // namespace astrotab
