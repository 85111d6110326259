#pragma once
// The help texts of the command line's tables.

#include <cstdint>
#include <string>
#include <string_view>

namespace astrotab {

// The options a command may take, one bit each.
enum class CommandOption : uint32_t {
  kKind = 1U << 0,
  kFrom = 1U << 1,
  kStep = 1U << 2,
  kCount = 1U << 3,
  kLatitude = 1U << 4,
  kLongitude = 1U << 5,
  kZone = 1U << 6,
  kYear = 1U << 7,
  kEdition = 1U << 8,
  kDeltaT = 1U << 9,
  kAccuracy = 1U << 10,
  kFormat = 1U << 11,
  kOutput = 1U << 12,
  kCatalog = 1U << 13,
  kTwilight = 1U << 14,
  kTemperature = 1U << 15,
  kPressure = 1U << 16,
};
using CommandOptions = uint32_t;
constexpr CommandOptions operator|(CommandOption a, CommandOption b) {
  return static_cast<CommandOptions>(a) | static_cast<CommandOptions>(b);
}
constexpr CommandOptions operator|(CommandOptions a, CommandOption b) { return a | static_cast<CommandOptions>(b); }
constexpr bool Has(CommandOptions options, CommandOption option) {
  return (options & static_cast<CommandOptions>(option)) != 0;
}

// The text of `astrotab COMMAND --help`: what the command's own text says,
// then the common options it takes (`options`), then its columns and an
// example.
std::string CommandHelp(std::string_view ownText, CommandOptions options, std::string_view columnsAndExample);

}  // namespace astrotab
