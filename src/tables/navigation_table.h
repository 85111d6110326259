#pragma once
// The celestial navigation table for one UT instant and an assumed position:
// Greenwich hour angle, declination, computed altitude and azimuth and the
// altitude corrections of a named object and the Sun, or of every object of
// the navigation list above the horizon (the Sun also in twilight), then the
// Greenwich hour angle of Aries.

#include <cstdint>

#include "astrotab/engine.h"
#include "catalog/catalog_file.h"
#include "catalog/object_lookup.h"
#include "tables/table_sink.h"

namespace astrotab {

inline constexpr Accuracy kNavigationAccuracy = Accuracy::kReduced;

// The list's stars are those of the built-in catalog 1 (or a file of it).
inline constexpr int16_t kNavigationCatalog = 1;

struct NavigationChoice {
  bool all = false;        // the whole navigation list
  ObjectDescriptor named;  // otherwise the object named (the Sun follows it)
};

// The nine heading records, then the lines.
//   Given:    catalog    the catalog in memory (the list's names are looked up in it)
//             jdUt       the instant, UT (places at UT + Delta T)
//             latitude, longitude  the assumed position, degrees
//   Returns:  kOk after the line of Aries, or the window status at which the
//             table ended (no line of Aries then).
// Columns: jd_ut, object, gha_deg, dec_deg, hc_deg, zn_deg,
//   refraction_arcmin, semidiameter_arcmin, parallax_arcmin, sum_arcmin (the
//   corrections empty for a body too far below the horizon); the row of
//   Aries has its GHA only.
Status NavigationTable(Engine& engine, CatalogInMemory& catalog, const NavigationChoice& choice, double jdUt,
                       double latitude, double longitude, TableSink& sink);

}  // namespace astrotab
