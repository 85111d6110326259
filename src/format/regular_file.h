#pragma once
// Opening a file the user names (the defaults file, a catalog file, the
// output file). Opening never waits: a FIFO, a device or a directory under
// such a name is refused at once, and only a regular file is opened. It
// stands on the lowest floor because every floor above opens such files.

#include <cstdio>
#include <string>

namespace astrotab {

enum class FileAccess {
  kRead,    // "rb"
  kAppend,  // "ab": written at the end, created (mode 0666 less the umask) when missing
};

// The file at path (the bytes as given) as a stdio stream in binary mode;
// nullptr when the path is empty or holds a NUL byte, when it cannot be
// opened or created, or when it is not a regular file.
std::FILE* OpenRegularFile(const std::string& path, FileAccess access);

}  // namespace astrotab
