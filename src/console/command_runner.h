#pragma once
// Runs a line typed at the pause with /bin/sh -c and waits for it.

#include <string>

namespace astrotab {

// stdinFromNull: the command's standard input is /dev/null (in a script the
// bytes that follow are the program's own keys, not the command's).
void RunShellCommand(const std::string& commandLine, bool stdinFromNull);

}  // namespace astrotab
