#pragma once
// The output file that receives a copy of every table, in code page 437
// unless UTF-8 is asked for.

#include <string>
#include <string_view>

#include "console/output_line.h"

namespace astrotab {

// The file itself writes nothing on the screen: it answers with the system's
// error number (0 when all went well), and the record writer and the F2
// command say what happened.

// Opens `path` (its bytes as typed) for appending, creating it when needed.
// False when it can be neither opened nor created, or is no regular file (a
// FIFO, a device, a directory); opening never waits.
bool OpenOutputFile(const std::string& path);
// Closes the file (nothing when none is open). Returns 0, or the error
// number of a failed close.
int CloseOutputFile();
// The name the open (or last) file was opened under.
const std::string& OutputFileName();
void SetOutputEncoding(OutputEncoding encoding);
// Writes one record (carriage control first) and flushes it, so that nothing
// already shown is lost. Returns 0, or the error number of a failed write;
// the file is then closed and outputFileOpen cleared.
int WriteOutputRecord(std::string_view record);
// Called at the pause: the next table record begins another table, which is
// set off from the lines before it by one empty line.
void EndOutputTable();

}  // namespace astrotab
