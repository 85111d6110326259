// Astrotabulator: the program. Its options: --utf8 (the output file in
// UTF-8 instead of code page 437), --help and --version.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "console/console.h"
#include "console/output_file.h"
#include "shell/main_menu.h"
#include "console/scripted_console.h"
#include "console/terminal_console.h"

namespace {

constexpr char kUsage[] =
    "Usage: astrotab [--utf8] | --help | --version\n"
    "Astrotabulator: apparent places, sidereal time and other ephemerides for\n"
    "1989 December 15 to 1991 January 19, driven by the function keys F1 to F10.\n"
    "It reads EP.DFT and the catalog files from the current directory. When\n"
    "standard input is not a terminal it reads the keys as a terminal sends them\n"
    "(F1 = ESC O P, F5 = ESC [ 1 5 ~, ...; typed lines end at a newline) and\n"
    "writes plain text.\n"
    "  --utf8     write the output file in UTF-8 (code page 437 otherwise)\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("astrotab %s\n", ASTRO_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--utf8") == 0) {
    SetOutputEncoding(OutputEncoding::kUtf8);
  } else if (argc > 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  std::unique_ptr<Console> console;
  if (isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0) {
    console = std::make_unique<TerminalConsole>();
  } else {
    std::ios::sync_with_stdio(false);
    console = std::make_unique<ScriptedConsole>(std::cin, std::cout);
  }
  InstallConsole(console.get());
  RunMainProgram();
}
