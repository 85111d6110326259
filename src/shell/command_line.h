#pragma once

namespace astrotab {
// The command line: --help, --version, and the edition of the run (--year,
// --edition, --delta-t), chosen before anything else runs.

// Handles the options. Returns -1 when the program is to run (the edition
// chosen and in use), otherwise the exit status the program ends with: 0
// after --help or --version, 2 after a usage error or an edition that cannot
// be had (the message is on standard error).
int HandleCommandLine(int argc, char** argv);

}  // namespace astrotab
