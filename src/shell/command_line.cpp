#include "shell/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astrotab/edition.h"
#include "cli/table_commands.h"
#include "ephemeris/edition_files.h"
#include "format/record.h"

namespace astrotab {

namespace {

constexpr char kUsage[] =
    "Usage: astrotab [--year YYYY | --edition FILE] [--delta-t SECONDS] [--utf8]\n"
    "       astrotab COMMAND [ARGUMENTS] [OPTIONS]   (below)\n"
    "       astrotab --help | --version\n"
    "Astrotabulator: apparent places, sidereal time and other ephemerides for\n"
    "any date from 1960 December 15 to 2060 January 19, driven by the function\n"
    "keys F1 to F10. The tables of 1989 December 15 to 1991 January 19, fitted\n"
    "to JPL DE200, are built in; every other date is served by the edition of\n"
    "its year, fitted to JPL DE405, that comes with the program (the folder\n"
    "editions beside it, or share/astrotabulator/editions where it is\n"
    "installed). It reads EP.DFT and the catalog files from the current\n"
    "directory. When standard input is not a terminal it reads the keys as a\n"
    "terminal sends them (F1 = ESC O P, F5 = ESC [ 1 5 ~, ...; typed lines end\n"
    "at a newline) and writes plain text.\n"
    "\n"
    "  --year YYYY        start at January 1 of the year YYYY, 1961 to 2059\n"
    "                     (1990 without it); the title names the year of the\n"
    "                     start date. Without the shipped edition of that year\n"
    "                     it is read from the cache ($XDG_CACHE_HOME/astrotabulator,\n"
    "                     else ~/.cache/astrotabulator), file edition-YYYY.ate,\n"
    "                     and fitted there on first use (needs /usr/bin/python3\n"
    "                     with python3-casacore and casacore-data-jpl-de405).\n"
    "  --edition FILE     the edition in FILE, as tools/fit_edition.py --edition\n"
    "                     writes it: it serves the dates of its window, the\n"
    "                     shipped editions the others; the start is January 1\n"
    "                     of its year.\n"
    "  --delta-t SECONDS  TT - UT for the navigation table, a decimal number of\n"
    "                     seconds from -99.99 to 200, in place of the date's\n"
    "                     own (57.1 s inside the built-in 1990 window; elsewhere\n"
    "                     the observed value of the instant, or after the last\n"
    "                     measurement an extrapolation, shown with its\n"
    "                     uncertainty in the table's heading).\n"
    "  --utf8             write the output file in UTF-8 (code page 437 otherwise).\n"
    "  --help             this text.\n"
    "  --version          the version.\n"
    "Exit status: 0 after Quit; 1 when standard output could not be written\n"
    "(closed, or a full disk); 2 for a usage error or an edition that cannot\n"
    "be read or made.\n";

// Where --year fits editions, fixed at build time.
constexpr char kPython[] = ASTRO_FIT_PYTHON;
constexpr char kFitTool[] = ASTRO_FIT_TOOL;
// The casacore tables of the JPL ephemerides (Debian casacore-data-jpl-*);
// ASTRO_EPHEMERIS_DIR points the program and the tool elsewhere.
constexpr char kEphemerisDir[] = "/usr/share/casacore/data/ephemerides";
constexpr char kDefaultSource[] = "DE405";
constexpr char kDefaultSourcePackage[] = "casacore-data-jpl-de405";
// The --delta-t accepted, seconds: far beyond any Delta T of the editions
// (33 s in 1961, about 75 s in 2059), and what the navigation heading's field
// of six characters with two decimals can show.
constexpr double kSmallestDeltaT = -99.99;
constexpr double kLargestDeltaT = 200.0;

constexpr int kUsageError = 2;
constexpr int kEditionUnavailable = 2;
constexpr int kRun = -1;
// Exit statuses of the fitting tool.
constexpr int kToolRefused = 3;
constexpr int kToolNotInstalled = 4;

struct Options {
  int year = 0;  // 0: not given
  const char* editionPath = nullptr;
  bool deltaTGiven = false;
  double deltaT = 0.0;
};

// An option the program does not know, or one without its value: one line,
// and where the usage is told.
int UsageError(const char* what, const char* value) {
  std::fprintf(stderr, "astrotab: %s%s%s; try 'astrotab --help'\n", what, value != nullptr ? ": " : "",
               value != nullptr ? ShownInMessage(value).c_str() : "");
  return kUsageError;
}

// A value the program cannot take: one line.
int ValueError(const char* what, const char* value) {
  std::fprintf(stderr, "astrotab: %s: %s\n", what, ShownInMessage(value).c_str());
  return kUsageError;
}

// The text without the blanks (spaces, tabs, line ends) around it.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Digits, optionally after a sign; with `fraction`, also one decimal point
// among or after them. At least one digit.
bool IsDecimal(std::string_view text, bool fraction) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  bool digit = false, point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && fraction && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A whole decimal integer, blanks around it allowed, or false.
bool ParseInteger(const char* text, long& value) {
  std::string_view digits = Trimmed(text);
  if (!IsDecimal(digits, false)) return false;
  if (digits.front() == '+') digits.remove_prefix(1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size();
}

// A decimal number (digits and a point: no exponent, no hexadecimal, no
// infinity), blanks around it allowed, or false.
bool ParseDecimal(const char* text, double& value) {
  std::string_view number = Trimmed(text);
  if (!IsDecimal(number, true)) return false;
  if (number.front() == '+') number.remove_prefix(1);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  return error == std::errc() && end == number.data() + number.size() && std::isfinite(value);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// $XDG_CACHE_HOME/astrotabulator (an absolute XDG_CACHE_HOME only) or
// $HOME/.cache/astrotabulator (an absolute HOME only); empty when neither.
std::string CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/astrotabulator";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/astrotabulator";
  return {};
}

// Why CacheFolder() is empty, for the message.
void ReportNoCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string why;
  if (xdg != nullptr && xdg[0] != '\0') why = "XDG_CACHE_HOME (" + std::string(xdg) + ") is a relative path, and ";
  if (home == nullptr || home[0] == '\0') {
    why += xdg != nullptr && xdg[0] != '\0' ? "HOME is not set" : "neither XDG_CACHE_HOME nor HOME is set";
  } else {
    why += "HOME (" + std::string(home) + ") is a relative path";
  }
  std::fprintf(stderr, "astrotab: no cache folder for editions: %s.\n", why.c_str());
}

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Runs the fitting tool for `year` into `path`; its report goes to standard
// error, like the progress line. Returns its exit status (127: not run).
int RunFitTool(int year, const std::string& path) {
  std::fflush(stdout);
  std::fflush(stderr);
  const std::string yearText = std::to_string(year);
  const pid_t pid = ::fork();
  if (pid < 0) return 127;
  if (pid == 0) {
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    const int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    const char* argv[] = {kPython, kFitTool, "--year", yearText.c_str(), "--edition", path.c_str(), nullptr};
    ::execv(kPython, const_cast<char* const*>(argv));
    _exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 127;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

// An edition file read, or nothing with the reason on standard error.
std::shared_ptr<const Edition> LoadFile(const std::string& path, int16_t expectedYear) {
  const LoadedEdition loaded = LoadEditionFile(path.c_str(), expectedYear);
  if (loaded.status == EditionFileStatus::kDone) return loaded.edition;
  const std::string_view text = EditionFileStatusText(loaded.status);
  std::fprintf(stderr, "astrotab: the edition file %s %.*s.\n", path.c_str(), static_cast<int>(text.size()),
               text.data());
  return nullptr;
}

// The shipped editions with `edition` (one the shipped folder does not
// have) among the preferred ones.
std::shared_ptr<const EditionSet> ShippedWith(std::shared_ptr<const Edition> edition, bool beforeBuiltIn) {
  std::vector<std::shared_ptr<const Edition>> preferred = {SharedBuiltInEdition()};
  preferred.insert(beforeBuiltIn ? preferred.begin() : preferred.end(), std::move(edition));
  return EditionSet::WithFolder(std::move(preferred), FindEditionFolder());
}

// The editions of a run that starts in `year`: the shipped ones, whose
// edition of that year is read once now so that a damaged file is told at
// the start; without it, the year's edition from the cache (fitted there
// first when it is not yet) besides them.
int LoadYear(int year, RunOptions& run) {
  if (year == kBuiltInEditionYear) return kRun;
  const std::string shipped = FindEditionFolder();
  if (!shipped.empty() && IsRegularFile(EditionFilePath(shipped, year))) {
    return LoadFile(EditionFilePath(shipped, year), static_cast<int16_t>(year)) != nullptr ? kRun
                                                                                           : kEditionUnavailable;
  }
  const std::string folder = CacheFolder();
  if (folder.empty()) {
    ReportNoCacheFolder();
    return kEditionUnavailable;
  }
  const std::string path = EditionFilePath(folder, year);
  if (IsRegularFile(path)) {
    auto edition = LoadFile(path, static_cast<int16_t>(year));
    if (edition == nullptr) {
      std::fprintf(stderr, "astrotab: remove it, and --year %d fits it again.\n", year);
      return kEditionUnavailable;
    }
    run.editions = ShippedWith(std::move(edition), false);
    return kRun;
  }

  const char* dirOverride = std::getenv("ASTRO_EPHEMERIS_DIR");
  const std::string ephemeris =
      std::string(dirOverride != nullptr && dirOverride[0] != '\0' ? dirOverride : kEphemerisDir) + "/" +
      kDefaultSource;
  if (!IsRegularFile(ephemeris + "/table.dat")) {
    std::fprintf(stderr,
                 "astrotab: there is no edition for %d yet (%s), and JPL %s is not installed to fit one\n"
                 "(no casacore table %s): install the Debian package %s, or use --edition FILE.\n",
                 year, path.c_str(), kDefaultSource, ephemeris.c_str(), kDefaultSourcePackage);
    return kEditionUnavailable;
  }
  if (!MakeFolders(folder)) {
    std::fprintf(stderr, "astrotab: cannot make the cache folder %s: %s.\n", folder.c_str(), std::strerror(errno));
    return kEditionUnavailable;
  }
  std::fprintf(stderr, "astrotab: fitting the edition for %d to JPL %s into %s ...\n", year, kDefaultSource,
               path.c_str());
  const int toolStatus = RunFitTool(year, path);
  if (toolStatus != 0) {
    if (toolStatus == kToolRefused) {
      std::fprintf(stderr, "astrotab: the edition for %d is refused: a table misses the limits of the fit (above).\n",
                   year);
    } else if (toolStatus == kToolNotInstalled) {
      std::fprintf(stderr, "astrotab: JPL %s is not installed (Debian package %s).\n", kDefaultSource,
                   kDefaultSourcePackage);
    } else {
      std::fprintf(stderr, "astrotab: the fitting tool failed (%s %s, exit status %d).\n", kPython, kFitTool,
                   toolStatus);
    }
    return kEditionUnavailable;
  }
  std::fprintf(stderr, "astrotab: the edition for %d is ready.\n", year);
  auto edition = LoadFile(path, static_cast<int16_t>(year));
  if (edition == nullptr) return kEditionUnavailable;
  run.editions = ShippedWith(std::move(edition), false);
  return kRun;
}

int SelectEdition(const Options& options, RunOptions& run) {
  int status = kRun;
  if (options.editionPath != nullptr) {
    // The named file is preferred, over the built-in 1990 edition too.
    auto edition = LoadFile(options.editionPath, kAnyEditionYear);
    if (edition == nullptr) return kEditionUnavailable;
    run.startYear = edition->year;
    run.editions = ShippedWith(std::move(edition), true);
  } else if (options.year != 0) {
    run.startYear = static_cast<int16_t>(options.year);
    status = LoadYear(options.year, run);
  }
  if (status != kRun) return status;
  if (run.editions == nullptr) run.editions = ShippedEditions();
  if (options.deltaTGiven) run.deltaT = options.deltaT;
  return kRun;
}

}  // namespace

int LoadEditionOption(int year, const std::string& editionPath, std::shared_ptr<const EditionSet>& editions) {
  Options options;
  options.year = year;
  options.editionPath = editionPath.empty() ? nullptr : editionPath.c_str();
  RunOptions run;
  const int status = SelectEdition(options, run);
  if (status == kRun) editions = run.editions;
  return status;
}

int HandleCommandLine(int argc, char** argv, RunOptions& run) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" && argc == 2) {
      std::fputs(kUsage, stdout);
      std::fputs("\n", stdout);
      const std::string_view summary = TableCommandsSummary();
      std::fwrite(summary.data(), 1, summary.size(), stdout);
      return 0;
    }
    if (option == "--version" && argc == 2) {
      std::printf("astrotab %s\n", ASTRO_VERSION);
      return 0;
    }
    if (option == "--utf8") {
      run.encoding = OutputEncoding::kUtf8;
      continue;
    }
    const bool takesValue = option == "--year" || option == "--edition" || option == "--delta-t";
    if (!takesValue && IsTableCommand(option)) {
      return UsageError("a command comes first, its options after it", argv[i]);
    }
    if (!takesValue) return UsageError("unknown option", argv[i]);
    if (i + 1 >= argc) return UsageError("a value must follow", argv[i]);
    const char* value = argv[++i];
    if (option == "--year") {
      long year = 0;
      if (options.year != 0 || !ParseInteger(value, year))
        return ValueError("--year takes one year, such as 2027", value);
      if (year < kFirstEditionYear || year > kLastEditionYear) {
        std::fprintf(stderr,
                     "astrotab: there is no edition for the year %ld: editions cover %d to %d (the years whose\n"
                     "window lies inside the JPL ephemerides DE200 and DE405, 1960 to 2060).\n",
                     year, kFirstEditionYear, kLastEditionYear);
        return kEditionUnavailable;
      }
      options.year = static_cast<int>(year);
    } else if (option == "--edition") {
      if (options.editionPath != nullptr) return ValueError("--edition takes one file", value);
      options.editionPath = value;
    } else {
      double seconds = 0.0;
      if (options.deltaTGiven || !ParseDecimal(value, seconds) || seconds < kSmallestDeltaT ||
          seconds > kLargestDeltaT) {
        return ValueError("--delta-t takes a decimal number of seconds from -99.99 to 200, such as 69.2", value);
      }
      options.deltaTGiven = true;
      options.deltaT = seconds;
    }
  }
  if (options.year != 0 && options.editionPath != nullptr)
    return UsageError("--year and --edition exclude each other", nullptr);
  return SelectEdition(options, run);
}

}  // namespace astrotab
