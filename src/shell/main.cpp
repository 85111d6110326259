// Astrotabulator: the program. Its options (command_line.h) choose the
// edition and the output file's encoding.

#include <unistd.h>

#include <iostream>
#include <memory>

#include "console/console.h"
#include "shell/command_line.h"
#include "shell/main_menu.h"
#include "console/scripted_console.h"
#include "console/terminal_console.h"


using namespace astrotab;

int main(int argc, char** argv) {
  // The editions are chosen before anything else runs.
  RunOptions options;
  const int exitStatus = HandleCommandLine(argc, argv, options);
  if (exitStatus >= 0) return exitStatus;

  std::unique_ptr<Console> console;
  if (isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0) {
    console = std::make_unique<TerminalConsole>();
  } else {
    std::ios::sync_with_stdio(false);
    console = std::make_unique<ScriptedConsole>(std::cin, std::cout);
  }
  InstallConsole(console.get());
  RunMainProgram(options);
}
