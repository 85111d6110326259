#include "shell/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/output_file.h"
#include "ephemeris/edition.h"
#include "ephemeris/edition_file.h"

namespace {

constexpr char kUsage[] =
    "Usage: astrotab [--year YYYY | --edition FILE] [--delta-t SECONDS] [--utf8]\n"
    "       astrotab --help | --version\n"
    "Astrotabulator: apparent places, sidereal time and other ephemerides for\n"
    "a window of 400 days around one year, from December 15 of the year before\n"
    "to January 19 of the year after (the edition of that year), driven by the\n"
    "function keys F1 to F10. The 1990 edition, fitted to JPL DE200, is built in.\n"
    "It reads EP.DFT and the catalog files from the current directory. When\n"
    "standard input is not a terminal it reads the keys as a terminal sends them\n"
    "(F1 = ESC O P, F5 = ESC [ 1 5 ~, ...; typed lines end at a newline) and\n"
    "writes plain text.\n"
    "\n"
    "  --year YYYY        the edition of the year YYYY, 1961 to 2059. 1990 is\n"
    "                     built in; another year is read from the cache folder\n"
    "                     ($XDG_CACHE_HOME/astrotabulator, else\n"
    "                     ~/.cache/astrotabulator), file edition-YYYY.ate, and\n"
    "                     is fitted there to JPL DE405 on first use (a few\n"
    "                     seconds; needs /usr/bin/python3 with python3-casacore\n"
    "                     and casacore-data-jpl-de405).\n"
    "  --edition FILE     the edition in FILE, as tools/fit_de200.py --edition\n"
    "                     writes it.\n"
    "  --delta-t SECONDS  TT - UT for the navigation table, in place of the\n"
    "                     edition's value (57.1 s for 1990; for other years the\n"
    "                     observed value of July 1, or an extrapolation for\n"
    "                     years after the last measurement, shown with its\n"
    "                     uncertainty in the table's heading).\n"
    "  --utf8             write the output file in UTF-8 (code page 437 otherwise).\n"
    "  --help             this text.\n"
    "  --version          the version.\n"
    "Exit status: 0 after Quit; 1 when standard output could not be written\n"
    "(closed, or a full disk); 2 for a usage error or an edition that cannot\n"
    "be read or made.\n";

// Where --year fits editions, fixed at build time.
constexpr char kPython[] = ASTRO_PYTHON;
constexpr char kFitTool[] = ASTRO_FIT_TOOL;
// The casacore tables of the JPL ephemerides (Debian casacore-data-jpl-*);
// ASTRO_EPHEMERIS_DIR points the program and the tool elsewhere.
constexpr char kEphemerisDir[] = "/usr/share/casacore/data/ephemerides";
constexpr char kDefaultSource[] = "DE405";
constexpr char kDefaultSourcePackage[] = "casacore-data-jpl-de405";
// What survives of a --delta-t no clock could have shown (seconds).
constexpr double kLargestDeltaT = 1000.0;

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

int UsageError(const char* what, const char* value) {
  std::fprintf(stderr, "astrotab: %s%s%s\n", what, value != nullptr ? ": " : "", value != nullptr ? value : "");
  std::fputs(kUsage, stderr);
  return kUsageError;
}

// A whole decimal integer, or false.
bool ParseInteger(const char* text, long& value) {
  if (*text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && *end == '\0';
}

// A whole finite decimal number, or false.
bool ParseNumber(const char* text, double& value) {
  if (*text == '\0') return false;
  char* end = nullptr;
  value = std::strtod(text, &end);
  return *end == '\0' && std::isfinite(value);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// $XDG_CACHE_HOME/astrotabulator (an absolute XDG_CACHE_HOME only) or
// $HOME/.cache/astrotabulator; empty when neither is set.
std::string CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/astrotabulator";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/astrotabulator";
  return {};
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

int LoadFile(const std::string& path) {
  const EditionFileStatus status = LoadEditionFile(path.c_str());
  if (status == EditionFileStatus::kDone) return kRun;
  const std::string_view text = EditionFileStatusText(status);
  std::fprintf(stderr, "astrotab: the edition file %s %.*s.\n", path.c_str(), static_cast<int>(text.size()),
               text.data());
  return kEditionUnavailable;
}

// The edition of a year other than 1990: from the cache, fitted there first
// when it is not yet.
int LoadYear(int year) {
  const std::string folder = CacheFolder();
  if (folder.empty()) {
    std::fputs("astrotab: no cache folder for editions: neither XDG_CACHE_HOME nor HOME is set.\n", stderr);
    return kEditionUnavailable;
  }
  const std::string path = folder + "/edition-" + std::to_string(year) + ".ate";
  if (IsRegularFile(path)) {
    const int status = LoadFile(path);
    if (status != kRun) std::fprintf(stderr, "astrotab: remove it, and --year %d fits it again.\n", year);
    return status;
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
      std::fprintf(stderr, "astrotab: the edition for %d is refused: a fit error above ten times 1990's (above).\n",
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
  return LoadFile(path);
}

int SelectEdition(const Options& options) {
  int status = kRun;
  if (options.editionPath != nullptr) {
    status = LoadFile(options.editionPath);
  } else if (options.year != 0 && options.year != kBuiltInEditionYear) {
    status = LoadYear(options.year);
  }
  if (status == kRun && options.deltaTGiven) UseGivenDeltaT(options.deltaT);
  return status;
}

}  // namespace

int HandleCommandLine(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" && argc == 2) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (option == "--version" && argc == 2) {
      std::printf("astrotab %s\n", ASTRO_VERSION);
      return 0;
    }
    if (option == "--utf8") {
      SetOutputEncoding(OutputEncoding::kUtf8);
      continue;
    }
    const bool takesValue = option == "--year" || option == "--edition" || option == "--delta-t";
    if (!takesValue) return UsageError("unknown option", argv[i]);
    if (i + 1 >= argc) return UsageError("a value must follow", argv[i]);
    const char* value = argv[++i];
    if (option == "--year") {
      long year = 0;
      if (options.year != 0 || !ParseInteger(value, year))
        return UsageError("--year takes one year, such as 2027", value);
      if (year < kFirstEditionYear || year > kLastEditionYear) {
        std::fprintf(stderr,
                     "astrotab: there is no edition for the year %s: editions cover %d to %d (the years whose\n"
                     "window lies inside the JPL ephemerides DE200 and DE405, 1960 to 2060).\n",
                     value, kFirstEditionYear, kLastEditionYear);
        return kEditionUnavailable;
      }
      options.year = static_cast<int>(year);
    } else if (option == "--edition") {
      if (options.editionPath != nullptr) return UsageError("--edition takes one file", value);
      options.editionPath = value;
    } else {
      double seconds = 0.0;
      if (options.deltaTGiven || !ParseNumber(value, seconds) || std::fabs(seconds) > kLargestDeltaT) {
        return UsageError("--delta-t takes a number of seconds, such as 69.2", value);
      }
      options.deltaTGiven = true;
      options.deltaT = seconds;
    }
  }
  if (options.year != 0 && options.editionPath != nullptr)
    return UsageError("--year and --edition exclude each other", nullptr);
  return SelectEdition(options);
}
