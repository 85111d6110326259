// Astrotabulator: the program. A command as the first argument runs one
// table (cli/table_commands.h), or makes the almanac's daily pages or the
// charts of a year (through astrotab-draw, `astrotab almanac ...`,
// `astrotab chart ...`); otherwise the menu starts, its options
// (command_line.h) choosing the edition and the output file's encoding.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/table_commands.h"
#include "console/console.h"
#include "format/regular_file.h"
#include "shell/command_line.h"
#include "shell/defaults_file.h"
#include "shell/main_menu.h"
#include "console/scripted_console.h"
#include "console/terminal_console.h"

namespace astrotab {

namespace {

// A standard stream the program was started without gets /dev/null, so
// that no file opened later takes its number: the output file would
// otherwise receive the screen. Standard output is opened for reading only,
// so that writing the screen fails and is reported as lost.
void OccupyClosedStandardStreams() {
  constexpr int kStreams[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  for (const int fd : kStreams) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int flags = fd == STDERR_FILENO ? O_WRONLY : O_RDONLY;
    const int opened = ::open("/dev/null", flags);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

// What the command line's tables need of the program: its editions and its
// defaults file, as the menu has them.
TableCommandServices CommandServices() {
  TableCommandServices services;
  services.loadEditions = LoadEditionOption;
  services.startValues = [](int16_t editionYear) -> std::optional<StartValues> {
    const std::optional<DefaultsFileValues> read = DefaultsOfNextStart(editionYear);
    if (!read) return std::nullopt;
    StartValues start{read->values, {}};
    // The notes as one line each, without the record's blank.
    for (const ImpliedDecimalsNote& note : read->notes) start.notes.push_back(ImpliedDecimalsMessage(note).substr(1));
    return start;
  };
  return services;
}

// The subcommands that draw run the drawing program beside this one, which
// links the drawing libraries this one need not load.
constexpr std::string_view kDrawingCommands[] = {"almanac", "chart"};
constexpr char kDrawingProgram[] = "astrotab-draw";

bool IsDrawingCommand(std::string_view word) {
  for (const std::string_view command : kDrawingCommands) {
    if (word == command) return true;
  }
  return false;
}

int RunDrawingProgram(char** argv) {
  const std::string self = RunningProgramPath();
  const size_t slash = self.rfind('/');
  const std::string path = (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/" + kDrawingProgram;
  std::vector<char*> args{const_cast<char*>(path.c_str())};
  for (char** arg = argv + 1; *arg != nullptr; ++arg) args.push_back(*arg);
  args.push_back(nullptr);
  ::execv(path.c_str(), args.data());
  const int error = errno;
  std::cerr << "astrotab: " << path << " could not be started: " << std::strerror(error) << ".\n";
  return 1;
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

int main(int argc, char** argv) {
  OccupyClosedStandardStreams();
  // Commands run without the menu: those that draw, and a table alone.
  if (argc > 1 && IsDrawingCommand(argv[1])) return RunDrawingProgram(argv);
  if (argc > 1 && IsTableCommand(argv[1])) {
    // A write beyond a file-size limit fails (EFBIG) and is told, instead
    // of ending the program in the middle of a line.
    std::signal(SIGXFSZ, SIG_IGN);
    return RunTableCommand(argc - 1, argv + 1, CommandServices());
  }
  // The editions are chosen before anything else runs.
  RunOptions options;
  const int exitStatus = HandleCommandLine(argc, argv, options);
  if (exitStatus >= 0) return exitStatus;
  // Under a file-size limit a write beyond it fails (EFBIG) and is reported
  // like a full disk, instead of ending the program with nothing said.
  std::signal(SIGXFSZ, SIG_IGN);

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
