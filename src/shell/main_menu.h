#pragma once
// The main program: title, menu, the key loop and Quit.

#include "menu/session.h"
#include "shell/command_line.h"

namespace astrotab {

void DrawMainScreen(const Session& session);
// Start-up and the key loop; returns only through Quit (F10 and the end of
// the input: the output file closed, the end box, the cursor shown, exit
// status 0, or 1 when the screen could not be written: standard output
// closed or on a full disk).
[[noreturn]] void RunMainProgram(const RunOptions& options);

}  // namespace astrotab
