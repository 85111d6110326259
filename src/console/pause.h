#pragma once
// The pause after a table or a message: "Pause - Please enter a blank line (to
// continue) or a DOS command." A line that is not empty is run by /bin/sh.

#include "console/output_file.h"

namespace astrotab {

// The pause also ends the table of the output file: the next table record
// begins another table.
void Pause(OutputFile& file);

}  // namespace astrotab
