#pragma once
// The twelve built-in Chebyshev coefficient tables, engine-internal.
// Defined in coefficient_tables.cpp, which tools/fit_edition.py generates from
// JPL DE200; only ephemeris_position.cpp reads them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace astrotab {

// One table: three blocks of coefficients in the order X, Y, Z, then the full
// count N and the reduced count Nr. A whole-window table holds N coefficients
// per block, a five-sub-interval table 5*N (sub-interval k at k*N .. k*N+N-1,
// 0-based). Every series is c1/2 + c2 T1(t) + ... + cn T(n-1)(t).
template <std::size_t kDoubles>
struct EphemerisTable {
  std::array<double, kDoubles> coefficients;
  int16_t fullCount;
  int16_t reducedCount;
};

// Whole-window tables (barycentric positions, AU; the Earth's velocity, AU/day).
extern const EphemerisTable<3 * 40> kSunTable;
extern const EphemerisTable<3 * 200> kMercuryTable;
extern const EphemerisTable<3 * 40> kVenusTable;
extern const EphemerisTable<3 * 120> kEarthVelocityTable;
extern const EphemerisTable<3 * 24> kMarsTable;
extern const EphemerisTable<3 * 10> kJupiterTable;
extern const EphemerisTable<3 * 6> kSaturnTable;
extern const EphemerisTable<3 * 6> kUranusTable;
extern const EphemerisTable<3 * 6> kNeptuneTable;
extern const EphemerisTable<3 * 6> kPlutoTable;
// Five-sub-interval tables: the barycentric Earth and the geocentric Moon, AU.
extern const EphemerisTable<3 * 5 * 50> kEarthTable;
extern const EphemerisTable<3 * 5 * 80> kMoonTable;

// Number of sub-intervals of the Earth and Moon tables.
inline constexpr int16_t kSubIntervalCount = 5;

}  // namespace astrotab
