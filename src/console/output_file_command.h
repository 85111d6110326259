#pragma once

namespace astrotab {
// The F2 command and what the user is told about the output file.

// Opens (creates, re-opens) or closes the output file.
void OutputFileCommand();

// Closes the output file; a failed close is reported on the screen.
void CloseOutputFileReporting();

}  // namespace astrotab
