#include "ephemeris/edition_files.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string_view>
#include <vector>

#include "format/regular_file.h"

namespace astrotab {

namespace {

constexpr std::string_view kEditionFolderName = "/editions";

bool IsFolder(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file that holds this code: the program, or a shared object linking the
// library; empty when the loader does not say.
std::string CodeFilePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&CodeFilePath), &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

}  // namespace

std::string InstalledEditionFolder() { return ASTRO_INSTALLED_EDITIONS_DIR; }

std::string FindEditionFolder(const std::string& program, const std::string& installed) {
  const std::size_t slash = program.rfind('/');
  if (slash != std::string::npos) {
    const std::string beside = program.substr(0, slash) + std::string(kEditionFolderName);
    if (IsFolder(beside)) return beside;
  }
  return IsFolder(installed) ? installed : std::string();
}

std::string FindEditionFolder() {
  const std::string besideProgram = FindEditionFolder(RunningProgramPath(), std::string());
  if (!besideProgram.empty()) return besideProgram;
  return FindEditionFolder(CodeFilePath(), InstalledEditionFolder());
}

namespace {
constexpr std::string_view kFilePrefix = "edition-";
constexpr std::string_view kFileSuffix = ".ate";
}  // namespace

std::string EditionFilePath(const std::string& folder, int year) {
  return folder + "/" + std::string(kFilePrefix) + std::to_string(year) + std::string(kFileSuffix);
}

int EditionYearOfFileName(std::string_view name) {
  constexpr size_t kDigits = 4;
  if (name.size() != kFilePrefix.size() + kDigits + kFileSuffix.size() || !name.starts_with(kFilePrefix) ||
      !name.ends_with(kFileSuffix)) {
    return 0;
  }
  int year = 0;
  for (const char c : name.substr(kFilePrefix.size(), kDigits)) {
    if (c < '0' || c > '9') return 0;
    year = 10 * year + (c - '0');
  }
  return year;
}

}  // namespace astrotab
