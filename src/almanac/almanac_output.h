#pragma once
// The pages as plain text and the hourly figures as CSV.

#include <string>
#include <vector>

#include "almanac/almanac_layout.h"
#include "astrotab/almanac.h"

namespace astrotab {

// The pages one after another, UTF-8, each line ended by a newline and a
// form feed line between two pages.
std::string AlmanacText(const std::vector<TextPage>& pages);

// The CSV of the hourly places: a heading line, then for every hour of the
// page Aries (GHA only), the Sun, the Moon (with v, d and HP) and the planets.
// Degrees and arcminutes with the digits of the computation, not of the page.
std::string AlmanacCsvHeading();
void AppendAlmanacCsv(const AlmanacPage& page, std::string& csv);

}  // namespace astrotab
