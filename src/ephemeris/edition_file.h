#pragma once
// Edition files: the tables of one year's edition, written by
// tools/fit_edition.py --edition. LoadEditionFile (astrotab/edition.h) reads one.
//
// Format, version 1. Every number is little-endian; doubles are IEEE 754
// binary64. The file is exactly kEditionFileSize bytes:
//
//   offset  size  field
//        0     8  magic "ASTEDIT" followed by the byte 0x1A
//        8     4  uint32 format version, 1
//       12     4  int32 year, 1961 .. 2059
//       16    16  source ephemeris, ASCII, NUL-padded: "DE200" or "DE405"
//       32    32  window: doubles last, first, middle, half (TDB Julian
//                 dates; half in days). first is 0h of December 15 of the
//                 year before, last = first + 400, middle = first + 200,
//                 half = 200.
//       64     8  double Delta T, TT - UT in seconds
//       72     8  double its uncertainty, seconds (0 when observed)
//       80     4  int32 Delta T kind: 1 observed, 2 extrapolated
//       84     4  uint32 table count, 12
//       88    96  per table, in the order Sun, Mercury, Venus, Earth, Earth's
//                 velocity, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto,
//                 Moon: int16 full count N, int16 reduced count, int16
//                 sub-intervals (1 or 5), int16 0. They must be those of the
//                 built-in tables (kEditionTableShapes).
//      184 26592  the coefficients, 3324 doubles: table after table, each
//                 its X, Y and Z blocks of sub-intervals x N values (the
//                 layout of coefficient_tables.h), AU and AU/day
//    26776     8  uint64 FNV-1a (64-bit) hash of bytes 0 .. 26775
//
// Beyond the hash the reader checks that the year is the one asked for, that
// the window is the year's, that every value is finite, that every table,
// full and reduced, keeps its body's distance and speed everywhere in its span,
// and that the Earth's and the Moon's neighbouring series meet at the
// sub-interval boundaries, so a file whose content was changed by hand (hash
// recomputed) is refused too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "astrotab/edition.h"

namespace astrotab {

inline constexpr std::size_t kEditionHeaderSize = 184;
inline constexpr std::size_t kEditionFileSize =
    kEditionHeaderSize + sizeof(double) * static_cast<std::size_t>(kEditionCoefficientCount) + 8;
inline constexpr uint32_t kEditionFormatVersion = 1;


// FNV-1a 64-bit hash of `bytes`.
uint64_t EditionChecksum(std::span<const unsigned char> bytes);

// Reads an edition from the bytes of a file.
//   Given:    bytes         the whole file
//             expectedYear  the year the edition must be for, or
//                           kAnyEditionYear
//   Returned: edition       filled only when the status is kDone; its tables
//                           point into `storage`
//             storage       receives the coefficients
// No allocation; `bytes` may be anything.
EditionFileStatus ParseEditionFile(std::span<const unsigned char> bytes, int16_t expectedYear, Edition& edition,
                                   std::span<double, kEditionCoefficientCount> storage);

// Reads an edition file: a regular file of exactly kEditionFileSize bytes,
// opened without blocking and read with bounded reads.
EditionFileStatus ReadEditionFile(const char* path, int16_t expectedYear, Edition& edition,
                                  std::span<double, kEditionCoefficientCount> storage);

}  // namespace astrotab
