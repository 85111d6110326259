#pragma once
// Opening a file the user names (the defaults file, a catalog file, the
// output file). Opening never waits: a FIFO, a device or a directory under
// such a name is refused at once, and only a regular file is opened. It
// stands on the lowest floor because every floor above opens such files.

#include <cstdio>
#include <string>
#include <string_view>

namespace astrotab {

enum class FileAccess {
  kRead,    // "rb"
  kAppend,  // "ab": written at the end, created (mode 0666 less the umask) when missing
};

// The file at path (the bytes as given) as a stdio stream in binary mode;
// nullptr when the path is empty or holds a NUL byte, when it cannot be
// opened or created, or when it is not a regular file.
std::FILE* OpenRegularFile(const std::string& path, FileAccess access);

// Puts a file holding `bytes` at path (the bytes as given): they are written
// to a temporary file of a new name beside it (mkstemp, so that nothing
// planted under a temporary name is written through) and renamed over the
// path, so that a reader finds the old file or the new one whole, never a
// part. The file keeps the permissions of the one it replaces (a new one
// gets 0666 less the umask). A symlink at path is replaced, its target
// left alone. Returns 0, or the error number of what failed (the temporary
// file is then removed).
int ReplaceFile(const std::string& path, std::string_view bytes);

// The path of the running program (/proc/self/exe); empty when /proc does
// not tell it.
std::string RunningProgramPath();

}  // namespace astrotab
