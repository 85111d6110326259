#pragma once
// The edition in use: the window of 400 days, the twelve Chebyshev tables
// over it, the Delta T, the year it is made for and the JPL ephemeris it was
// fitted from. The 1990 edition (DE200) is built into the program; others are
// read from edition files (edition_file.h). One edition is chosen at start-up,
// before anything asks the engine, and stays for the whole run: it is one of
// the engine's shared blocks, beside the engine state.

#include <array>
#include <cstdint>
#include <string_view>

namespace astrotab {

// The window of the tables (TDB Julian dates); both ends are allowed.
struct EphemerisWindow {
  double last = 0.0;
  double first = 0.0;
  double middle = 0.0;
  double half = 0.0;  // days
};

// The twelve tables of an edition, in this order.
enum EditionTableIndex : int {
  kSunTableIndex,
  kMercuryTableIndex,
  kVenusTableIndex,
  kEarthTableIndex,
  kEarthVelocityTableIndex,
  kMarsTableIndex,
  kJupiterTableIndex,
  kSaturnTableIndex,
  kUranusTableIndex,
  kNeptuneTableIndex,
  kPlutoTableIndex,
  kMoonTableIndex,
  kEditionTableCount
};

// One table: X, Y and Z blocks of fullCount coefficients per series (five
// series per block for the Earth and the Moon), and the reduced count.
struct EditionTable {
  const double* coefficients = nullptr;
  int16_t fullCount = 0;
  int16_t reducedCount = 0;
};

// Spans, counts and sub-intervals are the same in every edition.
struct EditionTableShape {
  int16_t fullCount;
  int16_t reducedCount;
  int16_t subIntervals;  // 1: one series over the window; 5: five of 80 days
};
inline constexpr std::array<EditionTableShape, kEditionTableCount> kEditionTableShapes = {{
    {40, 16, 1},   // Sun
    {200, 120, 1}, // Mercury
    {40, 20, 1},   // Venus
    {50, 20, 5},   // Earth
    {120, 10, 1},  // Earth's velocity
    {24, 14, 1},   // Mars
    {10, 6, 1},    // Jupiter
    {6, 4, 1},     // Saturn
    {6, 4, 1},     // Uranus
    {6, 4, 1},     // Neptune
    {6, 4, 1},     // Pluto
    {80, 50, 5},   // Moon
}};

// Doubles of all twelve tables together (3324).
constexpr int EditionCoefficientCount() {
  int count = 0;
  for (const EditionTableShape& shape : kEditionTableShapes) count += 3 * shape.subIntervals * shape.fullCount;
  return count;
}
inline constexpr int kEditionCoefficientCount = EditionCoefficientCount();

// The years an edition can be made for: the window needs December 15 of the
// year before to January 19 of the year after inside the JPL ephemerides
// that Debian ships (1960 to 2060).
inline constexpr int16_t kFirstEditionYear = 1961;
inline constexpr int16_t kLastEditionYear = 2059;
inline constexpr int16_t kBuiltInEditionYear = 1990;
inline constexpr double kWindowDays = 400.0;

// Where the edition's Delta T comes from.
enum class DeltaTKind : int16_t {
  kFixed = 0,         // the built-in edition's own constant
  kObserved = 1,      // measured (value of July 1 of the year)
  kExtrapolated = 2,  // beyond the last measurement; see deltaTUncertainty
  kGiven = 3,         // given on the command line
};

struct Edition {
  int16_t year = 0;
  std::array<char, 8> source{};  // "DE200" or "DE405", NUL-padded
  EphemerisWindow window;
  double deltaT = 0.0;             // TT - UT, seconds
  double deltaTUncertainty = 0.0;  // seconds; 0 unless extrapolated
  DeltaTKind deltaTKind = DeltaTKind::kFixed;
  std::array<EditionTable, kEditionTableCount> tables{};

  std::string_view Source() const;
};

// The window of a year's edition: 0h TDB of December 15 of the year before,
// for 400 days (to January 19 of the year after, or January 18 after a leap
// year). Years 1901 .. 2099.
EphemerisWindow EditionWindow(int16_t year);

// The 1990 edition: the generated tables of coefficient_tables.cpp, DE200,
// Delta T 57.1 s.
const Edition& BuiltInEdition();

// The edition in use (the built-in one until UseEdition is called).
const Edition& ActiveEdition();

// Makes `edition` the one in use; its coefficients must live for the rest of
// the run. Called once at start-up. Also empties the Earth position cache.
void UseEdition(const Edition& edition);

// Replaces the Delta T of the edition in use by a given value (seconds).
void UseGivenDeltaT(double seconds);

}  // namespace astrotab
