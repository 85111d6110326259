#pragma once
// The sidereal time table: Greenwich apparent and mean sidereal time and the
// local apparent sidereal time of a longitude, at the tabulation instants (UT).

#include "astrotab/engine.h"
#include "tables/table_sink.h"

namespace astrotab {

inline constexpr Accuracy kSiderealTimeAccuracy = Accuracy::kFull;

// The title (the longitude as the location text shows it), the headings and
// one line per instant.
//   Given:    longitude  degrees, east positive
// Columns: jd_ut, gast_hours, gmst_hours, last_hours (each in [0, 24)).
void SiderealTimeTable(const Engine& engine, double longitude, const Tabulation& dates, TableSink& sink);

}  // namespace astrotab
