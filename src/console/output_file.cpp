#include "console/output_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "format/regular_file.h"

namespace astrotab {

namespace {

bool HoldsBytes(std::FILE* file) {
  struct stat info {};
  return ::fstat(fileno(file), &info) == 0 && info.st_size > 0;
}

}  // namespace

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Open(const std::string& path) {
  Close();
  std::FILE* file = OpenRegularFile(path, FileAccess::kAppend);
  if (file == nullptr) return false;
  file_ = file;
  name_ = path;
  holdsLines_ = HoldsBytes(file);
  tableEnded_ = true;
  return true;
}

int OutputFile::Close() {
  int error = 0;
  if (file_ != nullptr && std::fclose(file_) != 0) error = errno != 0 ? errno : EIO;
  file_ = nullptr;
  return error;
}

int OutputFile::Write(std::string_view record) {
  if (file_ == nullptr) return 0;
  const char control = record.empty() ? ' ' : record.front();
  std::string& line = line_;  // kept between records: no allocation per line
  line.clear();
  // A table that does not begin with a line or page of its own.
  if (tableEnded_ && holdsLines_ && control != '0' && control != '1') line += '\n';
  tableEnded_ = false;
  AppendOutputFileLine(record, encoding_, line);
  errno = 0;
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
  // Flushed at once: a Ctrl+C or a crash loses nothing already shown.
  const bool flushed = written && std::fflush(file_) == 0;
  if (!written || !flushed) {
    const int error = errno != 0 ? errno : EIO;
    // Closed, so that F2 offers to open one again; its close failing too
    // adds nothing to tell.
    std::fclose(file_);
    file_ = nullptr;
    return error;
  }
  holdsLines_ = true;
  return 0;
}

}  // namespace astrotab
