#pragma once
// The F2 command and what the user is told about the output file.

#include "console/output_file.h"

namespace astrotab {

// Opens (creates, re-opens) or closes the output file.
void OutputFileCommand(OutputFile& file);

// Closes the output file; a failed close is reported on the screen.
void CloseOutputFileReporting(OutputFile& file);

}  // namespace astrotab
