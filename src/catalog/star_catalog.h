#pragma once
// The catalog page in memory: up to 200 stars of the catalog last chosen,
// with the numbers that say which part of that catalog the page holds.
// At program start it holds the built-in catalog 1 (200 bright stars, the 57
// navigational stars first).

#include <array>
#include <cstdint>
#include <string_view>

#include "astrotab/types.h"

namespace astrotab {

inline constexpr int kCatalogPageSize = 200;

// An 8-character name as typed or as stored in a catalog record. The bytes
// are kept as they are (a catalog file may hold any byte).
using Name8 = std::array<char, 8>;

// The first 8 characters of text, padded with blanks.
constexpr Name8 ToName8(std::string_view text) {
  Name8 name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  for (size_t i = 0; i < name.size() && i < text.size(); ++i) name[i] = text[i];
  return name;
}

inline constexpr Name8 kBlankName8 = ToName8("");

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
  constexpr void Store(int slot, const StarRecord& record) {
    if (slot < 1 || slot > kCatalogPageSize) return;
    const auto i = static_cast<size_t>(slot - 1);
    designation[i] = record.designation;
    properName[i] = record.properName;
    dmNumber[i] = record.dmNumber;
    ra[i] = record.ra;
    dec[i] = record.dec;
    pmRa[i] = record.pmRa;
    pmDec[i] = record.pmDec;
    parallax[i] = record.parallax;
    radialVelocity[i] = record.radialVelocity;
    magnitude[i] = record.magnitude;
  }

  constexpr StarRecord Get(int slot) const {
    if (slot < 1 || slot > kCatalogPageSize) return {kBlankName8, kBlankName8, kBlankName8, 0, 0, 0, 0, 0, 0, 0};
    const auto i = static_cast<size_t>(slot - 1);
    return {designation[i], properName[i], dmNumber[i], ra[i],           dec[i],
            pmRa[i],        pmDec[i],      parallax[i], radialVelocity[i], magnitude[i]};
  }

  // Slots holding stars of the catalog: pageLast - pageFirst + 1, kept within
  // 0 .. 200 whatever the numbers say.
  constexpr int FilledSlots() const {
    const int filled = int{pageLast} - int{pageFirst} + 1;
    return filled < 0 ? 0 : (filled > kCatalogPageSize ? kCatalogPageSize : filled);
  }
};

// The page of catalog 1 made from its 200 stars (numbers as at program start).
constexpr StarCatalog MakeBuiltInCatalog(const std::array<StarRecord, kCatalogPageSize>& stars) {
  StarCatalog catalog{};
  for (int slot = 1; slot <= kCatalogPageSize; ++slot) catalog.Store(slot, stars[static_cast<size_t>(slot - 1)]);
  return catalog;
}

// The built-in catalog 1, in slot order (constant data: usable from any
// static initializer).
extern const std::array<StarRecord, kCatalogPageSize> kBuiltInStars;

// Fills the page with the built-in catalog and its numbers.
void LoadBuiltInCatalog(StarCatalog& catalog);

// The catalog values of a record, as the engine takes a star.
Star StarOf(const StarRecord& record);

// The target an object code of the lookup stands for: a body (0 .. 10), or
// the star in slot k of the page (-k). kNoPlace for a slot outside 1 .. 200,
// kUnknownTarget for any other code (not found).
Result<Target> TargetOf(const StarCatalog& page, int16_t objectCode);

}  // namespace astrotab
