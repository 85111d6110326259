#pragma once
// The command line: --help, --version, and the editions and start year of
// the run (--year, --edition, --delta-t), chosen before anything else runs.

#include <memory>
#include <optional>
#include <string>

#include "astrotab/edition.h"
#include "console/output_line.h"

namespace astrotab {

// What the options choose for the run.
struct RunOptions {
  // Every date the run can tabulate: the shipped editions (the built-in 1990
  // edition inside its window, the DE405 edition of each year elsewhere),
  // after an edition file named with --edition wherever its window reaches.
  std::shared_ptr<const EditionSet> editions;
  // The year of the built-in start date, January 1 (--year, or the year of
  // the named edition).
  int16_t startYear = kBuiltInEditionYear;
  std::optional<double> deltaT;  // seconds, --delta-t
  OutputEncoding encoding = OutputEncoding::kCodePage437;
};

// Handles the options. Returns -1 when the program is to run (options then
// filled), otherwise the exit status the program ends with: 0 after --help
// or --version, 2 after a usage error or an edition that cannot be had (the
// message is on standard error).
int HandleCommandLine(int argc, char** argv, RunOptions& options);

// The editions of --year YEAR or --edition FILE (the other one 0 or empty),
// as the menu loads them: -1 with editions set, or exit status 2 with the
// message on standard error.
int LoadEditionOption(int year, const std::string& editionPath, std::shared_ptr<const EditionSet>& editions);

}  // namespace astrotab
