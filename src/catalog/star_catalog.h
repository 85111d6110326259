#pragma once
// The catalog page in memory: up to 200 stars of the catalog last chosen,
// with the numbers that say which part of that catalog the page holds.
// At program start it holds the built-in catalog 1 (200 bright stars, the 57
// navigational stars first).

#include <array>
#include <cstdint>

inline constexpr int kCatalogPageSize = 200;

using Name8 = std::array<char, 8>;

// One star as a catalog file record holds it (J2000.0 mean equator and equinox).
struct StarRecord {
  Name8 designation;     // Bayer or Flamsteed designation, "ALP  AND"
  Name8 properName;      // proper name cut to 8 characters, or blanks
  Name8 dmNumber;        // Durchmusterung zone and number, "+28    4"
  double ra;             // hours
  double dec;            // degrees
  double pmRa;           // seconds of time per Julian century
  double pmDec;          // seconds of arc per Julian century
  float parallax;        // seconds of arc (0 when none was measured)
  float radialVelocity;  // km/s, positive receding
  float magnitude;       // visual magnitude
};

// Slot k (1 .. 200) of the page is entry k - 1 of every array.
struct StarCatalog {
  std::array<Name8, kCatalogPageSize> designation;
  std::array<Name8, kCatalogPageSize> properName;
  std::array<Name8, kCatalogPageSize> dmNumber;
  std::array<double, kCatalogPageSize> ra;
  std::array<double, kCatalogPageSize> dec;
  std::array<double, kCatalogPageSize> pmRa;
  std::array<double, kCatalogPageSize> pmDec;
  std::array<float, kCatalogPageSize> parallax;
  std::array<float, kCatalogPageSize> radialVelocity;
  std::array<float, kCatalogPageSize> magnitude;

  int16_t catalogNumber = 1;  // 1 .. 10 as chosen, 99 for a catalog named by file
  int16_t firstNumber = 1;    // catalog number of the first data record
  int16_t lastNumber = 200;   // catalog number of the last data record
  int16_t pageFirst = 1;      // catalog number in slot 1
  int16_t pageLast = 200;     // catalog number in the last filled slot

  // slot is 1 .. 200; out-of-range slots are ignored (Store) or give an
  // all-blank, all-zero record (Get).
  void Store(int slot, const StarRecord& record);
  StarRecord Get(int slot) const;
};

// The built-in catalog 1, in slot order.
extern const std::array<StarRecord, kCatalogPageSize> kBuiltInStars;

// Fills the page with the built-in catalog and its numbers.
void LoadBuiltInCatalog(StarCatalog& catalog);

// The page in memory, shared by the lookup, Change Catalog and the engine.
extern StarCatalog starCatalog;
