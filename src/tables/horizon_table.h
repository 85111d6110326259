#pragma once
// The horizon table: an object on the observer's sky at the tabulation
// instants, in the time of a zone: the topocentric altitude without and with
// refraction, the azimuth, the hour angle, the air mass and the parallactic
// angle.

#include "astrotab/engine.h"
#include "astrotab/horizon.h"
#include "catalog/object_lookup.h"
#include "tables/table_sink.h"

namespace astrotab {

inline constexpr Accuracy kHorizonAccuracy = Accuracy::kFull;

struct HorizonSite {
  double latitudeDeg = 0.0;   // geodetic, north positive
  double longitudeDeg = 0.0;  // east positive
  double zoneHours = 0.0;  // the zone of the table's times, hours east of Greenwich
  Atmosphere atmosphere;
};

// The title, the observer, the air, the headings and one line per instant.
//   Given:    dates  UT Julian dates
//   Returns:  kOk, or the status of the instant at which the table ended
//             (its line not written).
// Columns: jd_ut, zone_time, altitude_deg, apparent_altitude_deg,
//   refraction_arcmin, azimuth_deg, hour_angle_hours, air_mass (empty below
//   the horizon), parallactic_angle_deg, ra_hours, dec_deg (topocentric,
//   true equator and equinox of date), distance_au (from the observer;
//   empty for a star).
Status HorizonTable(Engine& engine, const ObjectDescriptor& object, const Result<Target>& target,
                    const HorizonSite& site, const Tabulation& dates, TableSink& sink);

}  // namespace astrotab
