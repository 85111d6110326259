#pragma once
// The listing of a catalog: for every star its catalog number, its three
// names and its J2000.0 right ascension and declination.

#include <cstdint>
#include <string>

#include "catalog/catalog_file.h"
#include "tables/table_sink.h"

namespace astrotab {

// The title ("Catalog File NAME"), the headings and one line per record of
// the catalog's file, read from the file (the page in memory when there is
// no file: the built-in catalog). A record that cannot be read ends the
// listing with a notice of it.
//   Given:    shownName  the file's name as the title shows it
// Columns: number, name1, name2, name3, ra_hours, dec_deg,
//   pm_ra_s_per_century, pm_dec_arcsec_per_century, parallax_arcsec,
//   radial_velocity_km_s, magnitude.
void CatalogListing(const CatalogInMemory& catalog, const std::string& shownName, TableSink& sink);

// The same title and headings and the line of one star.
void CatalogStarListing(const std::string& shownName, int32_t number, const StarRecord& star, TableSink& sink);

}  // namespace astrotab
