#pragma once
// The pause after a table or a message: "Pause - Please enter a blank line (to
// continue) or a DOS command." A line that is not empty is run by /bin/sh. A
// menu key (F1 to F10, Alt+F1) ends the pause as a blank line does, and is
// held for the menu, which runs its command next (console.h); nothing typed
// before it is run.

#include "console/output_file.h"

namespace astrotab {

// The pause also ends the table of the output file: the next table record
// begins another table.
void Pause(OutputFile& file);

}  // namespace astrotab
