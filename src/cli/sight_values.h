#pragma once
// What the sight and fix commands read: a sextant altitude as navigators
// write it ("34 12.4"), a limb, and a file of sights (CSV: a header naming
// the columns, then one sight a line).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astrotab/sight.h"
#include "cli/option_values.h"

namespace astrotab {

// Hs, degrees from 0 to 90: "34 12.4", "34°12.4'", "34:12.4", "34 12 24",
// "34.2067" (no sign, no letter; only the last part may have a fraction;
// minutes and seconds below 60).
OptionValue<double> ReadSextantAltitude(std::string_view text);

// "lower", "upper" or "center" ("centre"), in any case.
OptionValue<Limb> ReadLimb(std::string_view text);

// The columns of a sights file; body, time and hs must be there.
enum class SightColumn { kBody, kTime, kHs, kIe, kHeightOfEye, kTemperature, kPressure, kLimb };
inline constexpr std::size_t kSightColumnCount = 8;
// Their names in the header, in the order of SightColumn.
std::string_view SightColumnName(SightColumn column);

// One sight as the file writes it: the cells of each column (empty when the
// column is missing or the cell is empty: the default then applies).
struct SightCells {
  int line = 0;  // the line of the file, from 1
  std::string cells[kSightColumnCount];

  const std::string& Of(SightColumn column) const { return cells[static_cast<std::size_t>(column)]; }
};

struct SightsFileText {
  std::vector<SightCells> sights;
  std::string error;  // when the file cannot be read: "line 3: ..."
};

// At most this many sights, and bytes, in a file: a day of sights many
// times over.
inline constexpr std::size_t kMostSights = 1000;
inline constexpr std::size_t kLargestSightsFileBytes = 1 << 20;

// The sights of a file's text. Lines that are empty or start with '#' are
// skipped (a UTF-8 byte order mark at the start too); the first other line
// names the columns (in any case, blanks around them ignored, a blank or a
// hyphen inside one read as "_", each once);
// cells may be quoted ("34 12.4", with "" for a quote inside); a line may
// have fewer cells than the header, not more.
SightsFileText ParseSightsText(std::string_view text);

// The sights of the file at path: a regular file, opened without waiting,
// read to at most kLargestSightsFileBytes.
SightsFileText ReadSightsFile(const std::string& path);

}  // namespace astrotab
