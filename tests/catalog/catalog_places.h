#pragma once
// Reader of tests/catalog/data/catalog_places.csv (tools/catalog_reference.py):
// ERFA star places of objects of the shipped catalog files and of the user
// catalog fixture, computed from the catalogs' sources.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
  std::ifstream in(ASTRO_CATALOG_DATA_DIR "/catalog_places.csv");
  EXPECT_TRUE(in.good()) << "cannot open catalog_places.csv";
  std::vector<CatalogPlace> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::stringstream fields(line);
    CatalogPlace p;
    std::string field;
    std::getline(fields, p.object, ',');
    if (p.object != object) continue;
    std::getline(fields, field, ',');
    p.number = std::stoi(field);
    for (double* value : {&p.jdTdt, &p.apparentRa, &p.apparentDec, &p.astrometricRa, &p.astrometricDec}) {
      std::getline(fields, field, ',');
      *value = std::stod(field);
    }
    rows.push_back(p);
  }
  EXPECT_FALSE(rows.empty()) << "no reference rows for " << object;
  return rows;
}

}  // namespace fixture
