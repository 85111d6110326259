#include "console/output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "format/record.h"
#include "format/regular_file.h"
#include "console/console.h"
#include "console/output_line.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "console/run_state.h"
#include "console/scripted_console.h"

namespace {

constexpr size_t kNameLength = 40;
constexpr char kPrompt[] = " Enter name of output file: ";
constexpr char kOutputFile[] = " Output file ";
constexpr char kClosed[] = "closed.";
constexpr char kNoMoreData[] = " No more data will be added until file is re - opened.";
constexpr char kReopened[] = "re - opened.";
constexpr char kAppended[] = " Data will be appended to bottom of file.";
constexpr char kCreated[] = "created.";
constexpr char kCannotOpen[] = "cannot be opened; no output file is open.";
constexpr char kNameTooLong[] = " A file name may have at most 40 characters; no output file is open.";
constexpr char kWriteError[] = "could not be written and is closed: ";
constexpr char kCloseError[] = "could not be closed, its last lines may be lost: ";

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

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The name goes to the file system byte for byte; the screen shows it converted.
void WriteFileMessage(const std::string& name, const char* what) {
  WriteScreenRecord(std::string(kOutputFile) + PrintableText(name) + " " + what);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool HoldsBytes(std::FILE* file) {
  struct stat info {};
  return ::fstat(fileno(file), &info) == 0 && info.st_size > 0;
}

// The system's reason for the last failure, as the end of a message.
std::string Reason(int error) { return std::string(std::strerror(error)) + "."; }

// After a write error: the file is closed, so that F2 offers to open one
// again; its close failing too adds nothing to tell.
void DropAfterWriteError(int error) {
  WriteFileMessage(state.name, (kWriteError + Reason(error)).c_str());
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

void CloseOutputFile() {
  if (state.file != nullptr && std::fclose(state.file) != 0) {
    WriteFileMessage(state.name, (kCloseError + Reason(errno)).c_str());
  }
  state.file = nullptr;
  runState.outputFileOpen = 0;
}

void SetOutputEncoding(OutputEncoding encoding) { state.encoding = encoding; }

void EndOutputTable() { state.tableEnded = true; }

void WriteOutputRecord(std::string_view record) {
  if (state.file == nullptr) return;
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
    DropAfterWriteError(errno != 0 ? errno : EIO);
    return;
  }
  state.holdsLines = true;
}

void OutputFileCommand() {
  if (runState.outputFileOpen != 0) {
    WriteFileMessage(state.name, kClosed);
    WriteScreenRecord(kNoMoreData);
    CloseOutputFile();
  } else {
    const std::string typed = AskLine(kPrompt, kWholeLine);
    const std::string name = WithoutTrailingBlanks(typed);
    if (name.find_first_not_of(' ') == std::string::npos) return;
    FlushScreen();  // the question and its answer stand on the screen before the file is touched
    const bool existed = Exists(name);
    // Opened first, so that no message announces a file that is not there;
    // a longer name is refused rather than cut to another file's name.
    if (!FitsLength(name, kNameLength)) {
      WriteScreenRecord(kNameTooLong);
    } else if (!OpenOutputFile(name)) {
      WriteFileMessage(name, kCannotOpen);
    } else if (existed) {
      WriteFileMessage(name, kReopened);
      WriteScreenRecord(kAppended);
    } else {
      WriteFileMessage(name, kCreated);
    }
  }
  WriteScreenRecord(" ");
  Pause();
}
