#pragma once
// The command line's tables: "astrotab positions MARS --from 1990-01-01"
// runs one table and exits, beside the menu, which starts when the first
// argument is no command. The tables are the menu's (tables/), written as
// the output file holds them or as CSV or JSON, and the horizon table of an
// object over a night.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astrotab/edition.h"
#include "console/initial_values.h"

namespace astrotab {

// The values a run starts from when no option gives them, as the menu
// starts with them.
struct StartValues {
  InitialValues values;
  std::vector<std::string> notes;  // what was read in another way than written (EP.DFT's implied decimals)
};

// What the program around the commands provides: it knows how editions are
// found and fitted and how the defaults file is read.
struct TableCommandServices {
  // The editions of --year YEAR (editionPath empty) or of --edition FILE
  // (year 0), as the menu loads them. Returns -1 with editions set, or the
  // exit status, its message on standard error.
  std::function<int(int year, const std::string& editionPath, std::shared_ptr<const EditionSet>& editions)>
      loadEditions;
  // The values of EP.DFT in the current directory, or the built-in ones
  // (the start date January 1 of editionYear) when there is no such file;
  // nothing when the file is there and cannot be read.
  std::function<std::optional<StartValues>(int16_t editionYear)> startValues;
};

// Whether a first argument names a command ("positions", "horizon", ...).
bool IsTableCommand(std::string_view word);

// Runs the command argv[0] with its arguments argv[1 .. argc - 1].
// Returns the exit status: 0 done; 1 when the table ended early (a date
// outside the editions), or the output could not be written; 2 for a
// mistake in the arguments (one line on standard error).
int RunTableCommand(int argc, char** argv, const TableCommandServices& services);

// The commands, one line each, for the program's --help.
std::string_view TableCommandsSummary();

}  // namespace astrotab
