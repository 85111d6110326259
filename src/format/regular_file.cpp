#include "format/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace astrotab {

std::FILE* OpenRegularFile(const std::string& path, FileAccess access) {
  if (path.empty() || path.find('\0') != std::string::npos) return nullptr;
  const bool reading = access == FileAccess::kRead;
  // O_NONBLOCK: opening a FIFO would otherwise wait for its other end (for
  // ever, when nobody comes). O_NOCTTY: a terminal device never becomes ours.
  const int flags = (reading ? O_RDONLY : (O_WRONLY | O_APPEND | O_CREAT)) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // A regular file never blocks; without the flag its reads and writes are the ordinary ones.
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, reading ? "rb" : "ab");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace astrotab
