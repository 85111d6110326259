#include "console/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "console/output_line.h"
#include "console/run_state.h"
#include "format/regular_file.h"

namespace astrotab {

namespace {

// The open file and the name it was opened under (trailing blanks removed).
struct OutputFileState {
  std::FILE* file = nullptr;
  std::string name;
  OutputEncoding encoding = OutputEncoding::kCodePage437;
  // Whether the file holds a line, and whether a pause came since the last
  // table record: the next table is then set off by an empty line.
  bool holdsLines = false;
  bool tableEnded = true;
};
OutputFileState state;

bool HoldsBytes(std::FILE* file) {
  struct stat info {};
  return ::fstat(fileno(file), &info) == 0 && info.st_size > 0;
}

// After a write error the file is closed, so that F2 offers to open one
// again; its close failing too adds nothing to tell.
void DropAfterWriteError() {
  std::fclose(state.file);
  state.file = nullptr;
  runState.outputFileOpen = 0;
}

}  // namespace

bool OpenOutputFile(const std::string& path) {
  CloseOutputFile();
  std::FILE* file = OpenRegularFile(path, FileAccess::kAppend);
  if (file == nullptr) return false;
  state.file = file;
  state.name = path;
  state.holdsLines = HoldsBytes(file);
  state.tableEnded = true;
  runState.outputFileOpen = 1;
  return true;
}

int CloseOutputFile() {
  int error = 0;
  if (state.file != nullptr && std::fclose(state.file) != 0) error = errno != 0 ? errno : EIO;
  state.file = nullptr;
  runState.outputFileOpen = 0;
  return error;
}

const std::string& OutputFileName() { return state.name; }

void SetOutputEncoding(OutputEncoding encoding) { state.encoding = encoding; }

void EndOutputTable() { state.tableEnded = true; }

int WriteOutputRecord(std::string_view record) {
  if (state.file == nullptr) return 0;
  const char control = record.empty() ? ' ' : record.front();
  std::string line;
  // A table that does not begin with a line or page of its own.
  if (state.tableEnded && state.holdsLines && control != '0' && control != '1') line += '\n';
  state.tableEnded = false;
  line += OutputFileLine(record, state.encoding);
  errno = 0;
  const bool written = std::fwrite(line.data(), 1, line.size(), state.file) == line.size();
  // Flushed at once: a Ctrl+C or a crash loses nothing already shown.
  const bool flushed = written && std::fflush(state.file) == 0;
  if (!written || !flushed) {
    const int error = errno != 0 ? errno : EIO;
    DropAfterWriteError();
    return error;
  }
  state.holdsLines = true;
  return 0;
}

}  // namespace astrotab
