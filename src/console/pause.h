#pragma once

namespace astrotab {
// The pause after a table or a message: "Pause - Please enter a blank line (to
// continue) or a DOS command." A line that is not empty is run by /bin/sh.

void Pause();

}  // namespace astrotab
