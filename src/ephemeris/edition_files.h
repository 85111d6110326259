#pragma once
// Where the edition files that come with the program are: the folder
// "editions" beside the program (a build folder, where the build copies
// them), else the installation's data folder (cmake --install puts them in
// <prefix>/share/astrotabulator/editions). The files are named
// edition-YYYY.ate.

#include <string>
#include <string_view>

namespace astrotab {

// The installation's data folder of the editions, fixed at build time.
std::string InstalledEditionFolder();

// The first of `besideProgram` (the program's folder + "/editions") and
// `installed` that is a folder; empty when neither is.
//   Given: program    the path of the program file
//          installed  the installation's edition folder
std::string FindEditionFolder(const std::string& program, const std::string& installed);

// The "editions" folder beside the running program (/proc/self/exe), else
// beside the file that holds this library's code (a shared object that links
// it, such as a Python module), else InstalledEditionFolder(). Empty when
// none is there.
std::string FindEditionFolder();

// The file of a year's edition in `folder`: folder/edition-YYYY.ate.
std::string EditionFilePath(const std::string& folder, int year);

// The year of an edition file's name (edition-YYYY.ate), 0 for any other name.
int EditionYearOfFileName(std::string_view name);

}  // namespace astrotab
