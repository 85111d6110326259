#pragma once
// The output file that receives a copy of every table, in code page 437
// unless UTF-8 is asked for.

#include <string>
#include <string_view>

#include "console/output_line.h"

// Opens `path` (its bytes as typed) for appending, creating it when needed.
// False when it can be neither opened nor created, or is no regular file (a
// FIFO, a device, a directory); opening never waits.
bool OpenOutputFile(const std::string& path);
// A failed close is reported on the screen.
void CloseOutputFile();
void SetOutputEncoding(OutputEncoding encoding);
// Writes one record (carriage control first) and flushes it, so that nothing
// already shown is lost. On a write error the file is closed and that is
// reported on the screen.
void WriteOutputRecord(std::string_view record);
// Called at the pause: the next table record begins another table, which is
// set off from the lines before it by one empty line.
void EndOutputTable();
// The F2 command: open (create / re-open) or close the output file.
void OutputFileCommand();
