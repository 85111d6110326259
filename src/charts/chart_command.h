#pragma once
// astrotab chart: a year of daylight and twilight at a place, the Moon's
// phases, or the planets' elongations from the Sun, drawn as an SVG, a PDF
// or a PNG (chosen by the output name), or the figures behind the chart as
// CSV.

#include <ostream>
#include <string>
#include <vector>

namespace astrotab {

// Runs the command.
//   Given:    arguments  the words after "chart": the chart (daylight, moon
//                        or planets) and its options
//             out, err   where the chart or its CSV (unless --output names
//                        a file) and the messages go
//   Returns:  the exit status: 0 done (also after --help); 1 a failure (a
//             year outside the editions, an output that cannot be written,
//             a chart that cannot be drawn); 2 a usage error. Every failure
//             is one line on err.
int RunChartCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace astrotab
