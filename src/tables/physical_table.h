#pragma once
// The physical ephemeris table of a planet or the Moon at the tabulation
// instants (dynamical time): illumination (light time, magnitude, diameter,
// illuminated fraction, phase angle, defect) or rotation (sub-Earth and
// sub-solar points, the sub-solar point and the north pole on the disk).

#include <cstdint>

#include "astrotab/engine.h"
#include "astrotab/physical.h"
#include "catalog/object_lookup.h"
#include "tables/table_sink.h"

namespace astrotab {

enum class PhysicalTableKind { kIllumination, kRotation };

// Tables read by eye, to about an arcsecond.
inline constexpr Accuracy kPhysicalAccuracy = Accuracy::kReduced;

// Whether the object code is one of the bodies with a physical ephemeris:
// Mercury to Pluto but the Earth, and the Moon.
bool HasPhysicalEphemeris(int16_t objectCode);

// The title, the headings and one line per instant.
//   Returns:  kOk, or the status of the instant at which the table ended
//             (a window status).
// Columns: illumination jd_tdb, light_time_min, magnitude (empty for the
//   Moon), surface_brightness, diameter_arcsec, polar_diameter_arcsec,
//   illuminated_fraction, phase_angle_deg, defect_arcsec; rotation jd_tdb,
//   sub_earth_longitude_deg, sub_earth_latitude_deg, sub_solar_longitude_deg,
//   sub_solar_latitude_deg, sub_solar_distance_arcsec,
//   sub_solar_position_angle_deg, north_pole_distance_arcsec,
//   north_pole_position_angle_deg.
Status PhysicalTable(Engine& engine, Body body, const ObjectDescriptor& object, PhysicalTableKind kind,
                     const Tabulation& dates, TableSink& sink);

}  // namespace astrotab
