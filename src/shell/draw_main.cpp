// astrotab-draw: the almanac's pages, drawn apart from the menu's program so
// that the menu starts without loading the drawing libraries. `astrotab
// almanac ...` runs it.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "almanac/almanac_command.h"

using namespace astrotab;

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 1 ? 2 : 1), argv + argc);
  if (argc > 1 && std::string_view(argv[1]) == "almanac") return RunAlmanacCommand(args);
  std::cerr << "astrotab-draw: draws the almanac's pages for astrotab; run astrotab almanac --help.\n";
  return 2;
}
