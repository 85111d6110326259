#pragma once
// The rise and set table: line by line, each Greenwich transit of an object
// with the local rise, transit and set it leads to, for an observer, in zone
// time; for the Sun a table of civil, nautical and astronomical twilight of
// the same dates may follow.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "astrotab/engine.h"
#include "astrotab/riseset.h"
#include "catalog/object_lookup.h"
#include "tables/table_sink.h"

namespace astrotab {

inline constexpr Accuracy kRiseSetAccuracy = Accuracy::kReduced;

struct RiseSetSite {
  double latitudeDeg = 0.0;   // north positive
  double longitudeDeg = 0.0;  // east positive
  double zoneHours = 0.0;     // zone time minus UT (whole hours in the menu; quarters allowed)
};

// A twilight text: hours and minutes (or a mark) and one blank.
using TwilightText = std::array<char, 6>;

// One printed day of the twilight table: morning civil, nautical,
// astronomical, then evening civil, nautical, astronomical.
struct TwilightRow {
  int16_t year = 0;
  std::array<char, 3> monthName{};
  int16_t day = 0;
  std::array<TwilightText, 2 * kTwilightKinds> texts{};
};

// What the twilight table needs of the lines written before it.
struct TwilightDays {
  std::string longitudeText;
  std::string latitudeText;
  double zoneHours = 0.0;
  std::vector<TwilightRow> rows;  // one for every line written
};

// The headings and one line per Greenwich transit.
//   Given:    startJd   the start date (the table's one number: TDT of the
//                       places, UT of sidereal time); the first line is the
//                       first Greenwich transit on or after 0 h of its date
//             lines     the number of lines
//             twilight  whether the rows carry the twilight columns (the Sun)
//   Returned: days      the twilight texts of the lines written
//   Returns:  kOk, or the status at which the table ended: a window status,
//             kNoPlace or kUnknownTarget for an object with no place,
//             kNotConverged for an event that did not settle.
// Columns: date, transit_jd_tdt, rise, rise_azimuth_deg, transit,
//   transit_altitude_deg, transit_apparent_altitude_deg, set,
//   set_azimuth_deg, kind; with twilight civil_morning, civil_evening,
//   civil_kind, nautical_..., astronomical_... (the events ISO 8601 instants
//   of the zone, empty when there is none; the kinds say why).
Status RiseSetTable(Engine& engine, const ObjectDescriptor& object, const Result<Target>& target, double startJd,
                    int lines, const RiseSetSite& site, bool twilight, TableSink& sink, TwilightDays& days);

// The table of twilight of the days written: title, headings, one line a day.
void TwilightTable(const TwilightDays& days, TableSink& sink);

// Whether the target is the Sun, which has twilight.
bool HasTwilight(const Result<Target>& target);

}  // namespace astrotab
