// astrotab-draw: the almanac's pages and the charts, drawn apart from the
// menu's program so that the menu starts without loading the drawing
// libraries. `astrotab almanac ...` and `astrotab chart ...` run it.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/almanac_command.h"
#include "charts/chart_command.h"

using namespace astrotab;

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 1 ? 2 : 1), argv + argc);
  if (argc > 1 && std::string_view(argv[1]) == "almanac") return RunAlmanacCommand(args);
  if (argc > 1 && std::string_view(argv[1]) == "chart") return RunChartCommand(args, std::cout, std::cerr);
  std::cerr << "astrotab-draw: draws the almanac's pages and the charts for astrotab; run astrotab almanac --help"
               " or astrotab chart --help.\n";
  return 2;
}
