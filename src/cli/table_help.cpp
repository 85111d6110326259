#include "cli/table_help.h"

#include <array>

namespace astrotab {

namespace {

struct OptionHelp {
  CommandOption option;
  const char* text;
};

// In the order of the usage lines.
constexpr std::array<OptionHelp, 13> kCommonOptions = {{
    {CommandOption::kFrom,
     "  --from DATE         the first instant: a Julian date (2461416.25), a packed\n"
     "                      date yymmdd.hhmmss (270110.18), an ISO 8601 date and time\n"
     "                      (2027-01-10, \"2027-01-10 18:00\", 2027-01-10T18:00:30)\n"
     "                      with an optional zone offset (+05:30, -06, Z), or now.\n"},
    {CommandOption::kStep,
     "  --step STEP         the interval between lines: 90s, 30m, 1h, 1d, 1.5d, or a\n"
     "                      number of days (0.25); negative steps go back in time.\n"},
    {CommandOption::kCount, "  --count N           the number of lines (days for riseset), 1 to 100000.\n"},
    {CommandOption::kLatitude,
     "  --lat ANGLE         the observer's latitude, degrees north: 40, -33.9, 40n,\n"
     "                      \"40 30.5 N\", 40:30:15S.\n"},
    {CommandOption::kLongitude,
     "  --lon ANGLE         the observer's longitude, degrees east: -90, 151.2, 90w,\n"
     "                      \"0 07 39 W\".\n"},
    {CommandOption::kZone,
     "  --zone HOURS        the time zone, hours east of Greenwich (zone time minus\n"
     "                      UT): -6, 5.5, 5.75, +05:30, -03:45.\n"},
    {CommandOption::kYear,
     "  --year YYYY         start at January 1 of YYYY (1961 to 2059) unless --from or\n"
     "                      EP.DFT says otherwise, as the menu does; its edition is\n"
     "                      fitted into the cache when it did not come with the\n"
     "                      program. The shipped editions serve every date from 1960\n"
     "                      December 15 to 2060 January 19.\n"},
    {CommandOption::kEdition,
     "  --edition FILE      the edition in FILE serves the dates of its window, the\n"
     "                      shipped editions the others; the start is January 1 of its\n"
     "                      year.\n"},
    {CommandOption::kDeltaT, "  --delta-t SECONDS   TT - UT, in place of the editions' value.\n"},
    {CommandOption::kAccuracy,
     "  --accuracy full|reduced  the engine's accuracy; the menu's for this table\n"
     "                      unless given (reduced: about an arcsecond).\n"},
    {CommandOption::kCatalog,
     "  --catalog FILE|1..4 the star catalog: 1 or 2 STAR1.CAT (the built-in stars),\n"
     "                      3 RADIO1.CAT, 4 MESSIER.CAT (from the current folder or\n"
     "                      beside the program), or a catalog file.\n"},
    {CommandOption::kFormat,
     "  --format FORMAT     text (the default: the menu's table as its output file\n"
     "                      holds it, in UTF-8), csv (a header of column names, one\n"
     "                      row per line, full precision) or json (one object per line).\n"},
    {CommandOption::kOutput,
     "  --output FILE       write FILE (replaced whole at the end) instead of standard\n"
     "                      output.\n"},
}};

constexpr char kDefaults[] =
    "Values not given come from EP.DFT in the current folder when it is there, as in\n"
    "the menu, else from the built-in defaults (1990 January 1, 40 N, 90 W, a day, 5\n"
    "lines, zone -6).\n";
constexpr char kExitStatus[] =
    "Exit status: 0 done; 1 when the table ends early (a date outside the editions)\n"
    "or the output cannot be written; 2 for a mistake in the arguments.\n";

}  // namespace

std::string CommandHelp(std::string_view ownText, CommandOptions options, std::string_view columnsAndExample) {
  std::string text(ownText);
  text += "\n";
  for (const OptionHelp& help : kCommonOptions) {
    if (Has(options, help.option)) text += help.text;
  }
  text += "  --help              this text.\n\n";
  if (Has(options, CommandOption::kFrom)) text += kDefaults;
  text += columnsAndExample;
  text += kExitStatus;
  return text;
}

}  // namespace astrotab
