#pragma once
// Reader of tests/catalog/data/catalog_places.csv (tools/catalog_reference.py):
// ERFA star places of objects of the shipped catalog files and of the user
// catalog fixture, computed from the catalogs' sources.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "csv_table.h"

namespace astrotab {

namespace fixture {

struct CatalogPlace {
  std::string object;  // "M 42", an ICRF J2000 name, or a user star's name in capitals
  int number = 0;      // catalog number
  double jdTdt = 0;
  double apparentRa = 0, apparentDec = 0;         // hours, degrees, true equator and equinox of date
  double astrometricRa = 0, astrometricDec = 0;   // hours, degrees, J2000.0
};

// The rows of one object, in date order.
inline std::vector<CatalogPlace> CatalogPlacesOf(const std::string& object) {
  static const CsvTable table = ReadCsvTable(ASTRO_CATALOG_DATA_DIR "/catalog_places.csv");
  std::vector<CatalogPlace> rows;
  for (const auto& fields : table.rows) {
    if (fields.size() != 7 || fields[0] != object) continue;
    CatalogPlace p;
    p.object = fields[0];
    p.number = std::stoi(fields[1]);
    p.jdTdt = std::stod(fields[2]);
    p.apparentRa = std::stod(fields[3]);
    p.apparentDec = std::stod(fields[4]);
    p.astrometricRa = std::stod(fields[5]);
    p.astrometricDec = std::stod(fields[6]);
    rows.push_back(p);
  }
  EXPECT_FALSE(rows.empty()) << "no reference rows for " << object;
  return rows;
}

}  // namespace fixture

}  // namespace astrotab
