#pragma once
// A catalog file from a CSV table of objects: the rows are read and checked
// here, and written only when every row is sound.
//
// The CSV: lines starting with "#" and empty lines are skipped; the first
// other line names the columns, in any order:
//   name                  first name (required, not blank)
//   name2, name3          second and third names (optional)
//   ra                    J2000.0 right ascension, hours: decimal (12.5) or
//                         h:m:s (12:30:00.0) or h:m
//   dec                   J2000.0 declination, degrees: decimal or ±d:m:s or ±d:m
//   pm_ra_mas_per_year    proper motion in right ascension times cos dec,
//                         milliarcseconds per year (as Gaia and SIMBAD give it)
//   pm_ra_s_per_century   or: seconds of time per Julian century (not times cos dec)
//   pm_dec_mas_per_year   proper motion in declination, mas per year
//   pm_dec_arcsec_per_century  or: seconds of arc per Julian century
//   parallax_mas          parallax, milliarcseconds
//   parallax_arcsec       or: seconds of arc
//   radial_velocity_km_s  km/s, positive receding
//   magnitude             visual magnitude
// Optional numbers may be left empty: they are stored as 0. Fields may be
// quoted ("..." with "" for a quote). Names are UTF-8; each must have a code
// page 437 form of at most 8 characters, and a to z are stored as capitals
// (the lookup compares what is typed in capitals).

#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_record.h"
#include "catalog/star_catalog.h"

namespace astrotab {

// Most data records a catalog may have: the header count and the catalog
// numbers are 16-bit.
inline constexpr int kMaxCatalogRecords = 32767;

struct CsvProblem {
  int line;             // line of the file (1 first); 0 for the file as a whole
  std::string message;  // what is wrong, in words
};

struct CatalogTable {
  std::vector<StarRecord> stars;     // the rows in order, in the catalog's units
  std::vector<CsvProblem> problems;  // empty when every row is sound
  // Names (as stored: capitals, code page 437) that stand on more than one
  // row, each with the line of its first row: typed, such a name finds the
  // lowest catalog number only. Sound catalogs may have them (radio sources
  // share short names); they are told, not refused.
  std::vector<CsvProblem> sharedNames;
};

// Reads the CSV text (all of it) into stars, or lists every problem found.
CatalogTable ReadCatalogCsv(std::string_view text);

// The header and data records of a catalog file with these stars: the count
// right-aligned in bytes 1 to 8, the identification (code page 437) in 9 to 68.
std::string CatalogFileBytes(const std::string& identification, const std::vector<StarRecord>& stars);

// The identification as code page 437, checked: 1 to 60 characters, not all
// blanks. Returns the problem in words, or an empty text when it is sound.
std::string CheckIdentification(std::string_view utf8, std::string& cp437);

}  // namespace astrotab
