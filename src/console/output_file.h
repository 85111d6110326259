#pragma once
// The output file that receives a copy of every table, in code page 437.

#include <string>
#include <string_view>

// Opens `path` for appending (creating it when needed). False when it can be
// neither opened nor created.
bool OpenOutputFile(const std::string& path);
void CloseOutputFile();
// Writes one record (carriage control first) and flushes it, so that nothing
// already shown is lost. A write error is reported on the screen once.
void WriteOutputRecord(std::string_view record);
// The F2 command: open (create / re-open) or close the output file.
void OutputFileCommand();
