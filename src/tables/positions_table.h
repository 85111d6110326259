#pragma once
// The positions table of one object at the tabulation instants: apparent or
// astrometric geocentric right ascension and declination (TDT), heliocentric
// ecliptic coordinates of date or barycentric rectangular coordinates of
// J2000.0 (TDB).

#include <cstdint>

#include "astrotab/engine.h"
#include "catalog/object_lookup.h"
#include "tables/table_sink.h"

namespace astrotab {

enum class PositionsKind { kApparent, kAstrometric, kHeliocentric, kBarycentric };

// The positions are read to the last printed digit.
inline constexpr Accuracy kPositionsAccuracy = Accuracy::kFull;

// Why an object cannot have a kind of positions.
enum class PositionsRefusal {
  kNone,
  kImpossible,       // the Earth seen from the Earth, the Sun about the Sun
  kSolarSystemOnly,  // a star has no heliocentric or barycentric table
};
PositionsRefusal RefusalOf(PositionsKind kind, int16_t objectCode);

// The title, the two heading records and one line per instant.
//   Given:    object  the object looked up (its name heads the table)
//             target  its target (TargetOf the object code)
//   Returns:  kOk, or the status of the instant at which the table ended
//             (its line not written): a window status, kNoPlace for a star
//             whose values give none, that of the target when it has none.
// Columns: apparent and astrometric jd_tdt, ra_hours, dec_deg, distance_au
//   (empty for a star); heliocentric jd_tdb, longitude_deg, latitude_deg,
//   distance_au; barycentric jd_tdb, x_au, y_au, z_au.
Status PositionsTable(Engine& engine, PositionsKind kind, const ObjectDescriptor& object, const Result<Target>& target,
                      const Tabulation& dates, TableSink& sink);

}  // namespace astrotab
