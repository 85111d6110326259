#include "console/output_file_command.h"

#include <sys/stat.h>

#include <string>

#include "console/console.h"
#include "console/output_file.h"
#include "console/output_messages.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"

namespace astrotab {

namespace {

// A file name as long as the file system allows one name to be (NAME_MAX
// on Linux), which leaves room for a path of several folders.
constexpr size_t kLongestName = 255;  // bytes
constexpr char kPrompt[] = " Enter name of output file: ";
constexpr char kClosed[] = "closed.";
constexpr char kNoMoreData[] = " No more data will be added until file is re - opened.";
constexpr char kReopened[] = "re - opened.";
constexpr char kAppended[] = " Data will be appended to bottom of file.";
constexpr char kCreated[] = "created.";
constexpr char kCannotOpen[] = "cannot be opened; no output file is open.";
constexpr char kNameTooLong[] = " A file name may have at most 255 bytes; no output file is open.";
constexpr char kCloseError[] = "could not be closed, its last lines may be lost: ";

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

void OpenNamedFile(OutputFile& file) {
  const std::string typed = AskLine(kPrompt, kWholeLine, LineKind::kFileName);
  const std::string name = WithoutTrailingBlanks(typed);
  if (name.find_first_not_of(' ') == std::string::npos) return;
  FlushScreen();  // the question and its answer stand on the screen before the file is touched
  const bool existed = Exists(name);
  // Opened first, so that no message announces a file that is not there;
  // a longer name is refused rather than cut to another file's name.
  if (name.size() > kLongestName) {
    WriteScreenRecord(kNameTooLong);
  } else if (!file.Open(name)) {
    WriteScreenRecord(OutputFileMessage(name, kCannotOpen));
  } else if (existed) {
    WriteScreenRecord(OutputFileMessage(name, kReopened));
    WriteScreenRecord(kAppended);
  } else {
    WriteScreenRecord(OutputFileMessage(name, kCreated));
  }
  WriteScreenRecord(" ");
  Pause(file);
}

}  // namespace

void CloseOutputFileReporting(OutputFile& file) {
  const std::string name = file.Name();
  if (const int error = file.Close(); error != 0) {
    WriteScreenRecord(OutputFileMessage(name, kCloseError + ErrorReason(error)));
  }
}

void OutputFileCommand(OutputFile& file) {
  if (!file.IsOpen()) {
    OpenNamedFile(file);
    return;
  }
  WriteScreenRecord(OutputFileMessage(file.Name(), kClosed));
  WriteScreenRecord(kNoMoreData);
  CloseOutputFileReporting(file);
  WriteScreenRecord(" ");
  Pause(file);
}

}  // namespace astrotab
