#pragma once
// astrotab almanac: the daily pages of a nautical almanac for any span of
// days (three to a page) or a whole year, as text, PDF or the hourly CSV.

#include <cstdio>
#include <string>
#include <vector>

namespace astrotab {

// Runs the command.
//   Given:    arguments  the words after "almanac"
//             out, err   where the pages (unless --output names a file) and
//                        the messages go
//   Returns:  the exit status: 0 done (also after --help); 1 when a date
//             lies outside the editions or the output cannot be written;
//             2 for a usage error.
int RunAlmanacCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
int RunAlmanacCommand(const std::vector<std::string>& arguments);

}  // namespace astrotab
