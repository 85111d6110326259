#pragma once
// The pattern of every question: the cursor shown, two empty records, the
// prompt (the cursor stays after it), the answer read, the cursor hidden.

#include <cstddef>
#include <string>
#include <string_view>

namespace astrotab {

// Returns the typed line (at most maxLength characters, without its newline).
std::string AskLine(std::string_view prompt, size_t maxLength);

}  // namespace astrotab
