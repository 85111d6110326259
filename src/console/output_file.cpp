#include "console/output_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "format/record.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "console/run_state.h"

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
constexpr char kWriteError[] = "could not be written: the table is on the screen only.";

// The open file and the name it was opened under (trailing blanks removed).
struct OutputFileState {
  std::FILE* file = nullptr;
  std::string name;
  bool writeErrorReported = false;
};
OutputFileState state;

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void WriteFileMessage(const std::string& name, const char* what) {
  WriteScreenRecord(std::string(kOutputFile) + name + " " + what);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool OpenOutputFile(const std::string& path) {
  CloseOutputFile();
  if (path.empty() || IsDirectory(path)) return false;
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) return false;
  state.file = file;
  state.name = path;
  state.writeErrorReported = false;
  runState.outputFileOpen = 1;
  return true;
}

void CloseOutputFile() {
  if (state.file != nullptr) std::fclose(state.file);
  state.file = nullptr;
  runState.outputFileOpen = 0;
}

// One line of the file per record: "0" leaves an empty line first, "1" a form
// feed; an overprinting "+" record cannot overprint in a text file and gets a
// line of its own. The text goes out in code page 437.
void WriteOutputRecord(std::string_view record) {
  if (state.file == nullptr) return;
  const char control = record.empty() ? ' ' : record.front();
  std::string line;
  if (control == '0') line += '\n';
  if (control == '1') line += '\f';
  if (record.size() > 1) line += Utf8ToCp437(record.substr(1));
  line += '\n';
  const bool written = std::fwrite(line.data(), 1, line.size(), state.file) == line.size();
  // Flushed at once: a Ctrl+C or a crash loses nothing already shown.
  const bool flushed = std::fflush(state.file) == 0;
  if ((!written || !flushed) && !state.writeErrorReported) {
    state.writeErrorReported = true;
    WriteFileMessage(state.name, kWriteError);
  }
}

void OutputFileCommand() {
  if (runState.outputFileOpen != 0) {
    WriteFileMessage(state.name, kClosed);
    WriteScreenRecord(kNoMoreData);
    CloseOutputFile();
  } else {
    const std::string typed = AskLine(kPrompt, kNameLength);
    const std::string name = WithoutTrailingBlanks(typed);
    if (name.find_first_not_of(' ') == std::string::npos) return;
    const bool existed = Exists(name);
    // Opened first, so that no message announces a file that is not there.
    if (!OpenOutputFile(name)) {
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
