#pragma once
// The output file that receives a copy of every table, in code page 437
// unless UTF-8 is asked for. The menu's session owns the one of a run.

#include <cstdio>
#include <string>
#include <string_view>

#include "console/output_line.h"

namespace astrotab {

// The file itself writes nothing on the screen: it answers with the system's
// error number (0 when all went well), and the record writer and the F2
// command say what happened.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Opens `path` (its bytes as typed) for appending, creating it when needed.
  // False when it can be neither opened nor created, or is no regular file (a
  // FIFO, a device, a directory); opening never waits.
  bool Open(const std::string& path);
  // Closes the file (nothing when none is open). Returns 0, or the error
  // number of a failed close.
  int Close();
  bool IsOpen() const { return file_ != nullptr; }
  // The name the open (or last) file was opened under.
  const std::string& Name() const { return name_; }
  void SetEncoding(OutputEncoding encoding) { encoding_ = encoding; }
  // Writes one record (carriage control first) and flushes it, so that nothing
  // already shown is lost. Returns 0, or the error number of a failed write;
  // the file is then closed.
  int Write(std::string_view record);
  // Called at the pause: the next table record begins another table, which is
  // set off from the lines before it by one empty line.
  void EndTable() { tableEnded_ = true; }

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  std::string line_;
  OutputEncoding encoding_ = OutputEncoding::kCodePage437;
  // Whether the file holds a line, and whether a pause came since the last
  // table record: the next table is then set off by an empty line.
  bool holdsLines_ = false;
  bool tableEnded_ = true;
};

}  // namespace astrotab
