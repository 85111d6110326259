#pragma once
// The sight and the fix as tables: a sextant sight reduced step by step from
// Hs to Ho and compared with Hc at the assumed position; and the fix from
// several sights, each sight's line and residual, the fix and its error
// ellipse. The numbers are the library's (astrotab/sight.h); these make the
// lines and the rows.

#include <span>
#include <string>
#include <vector>

#include "astrotab/sight.h"
#include "tables/table_sink.h"

namespace astrotab {

// The sight's heading, the corrections one by one to 0.1', Ho, Hc, Zn and
// the intercept; its one row (the intercept's line) holds every value.
//   Given:    objectName  as the user knows it ("SUN", "SIRIUS")
//             sight       as read (the reading's conditions are shown)
//             reduced     ReduceTargetSight's, Ok()
// Columns: object, kind, jd_ut, delta_t_s, jd_tdt, gha_deg, dec_deg,
//   semidiameter_arcsec, parallax_arcsec, lat_deg, lon_deg, limb, hs_deg,
//   index_correction_arcmin, dip_arcmin, ha_deg, standard_refraction_arcmin,
//   atmosphere_factor, refraction_arcmin, semidiameter_arcmin,
//   parallax_in_altitude_arcmin, oblateness_arcmin, ho_deg, hc_deg, zn_deg,
//   intercept_nm, sense.
void SightTable(const std::string& objectName, const Sight& sight, const ReducedSight& reduced, TableSink& sink);

// The fix: a heading, a line per sight (its time, Hs, Ho, Hc at the
// dead-reckoning position of its instant, Zn, intercept and residual at the
// fix), then the fix, the crossing angle and the ellipses.
//   Given:    objectNames  per sight
//             sights       as read
//             request      the start and the run
//             result       FixFromSights's, fix.status kOk
// Columns: index, then those of SightTable, then residual_arcmin,
//   zn_at_fix_deg, lat_at_sight_deg, lon_at_sight_deg, and the fix's own in
//   every row: fix_lat_deg, fix_lon_deg, fix_jd_ut, iterations,
//   last_step_nm, crossing_angle_deg, sigma_arcmin, semi_major_nm,
//   semi_minor_nm, major_axis_deg (these four empty for two sights),
//   unit_semi_major_nm, unit_semi_minor_nm, unit_major_axis_deg.
void FixTable(const std::vector<std::string>& objectNames, std::span<const Sight> sights,
              const SightFixRequest& request, const SightFix& result, TableSink& sink);

}  // namespace astrotab
