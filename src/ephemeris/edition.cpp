#include "ephemeris/edition.h"

#include <cstring>

#include "ephemeris/coefficient_tables.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/time_scales.h"

namespace astrotab {

namespace {

template <std::size_t kDoubles>
constexpr EditionTable TableOf(const EphemerisTable<kDoubles>& table) {
  return {table.coefficients.data(), table.fullCount, table.reducedCount};
}

Edition MakeBuiltInEdition() {
  Edition edition;
  edition.year = kBuiltInEditionYear;
  std::memcpy(edition.source.data(), "DE200", 5);
  edition.window = kEphemerisWindow;
  edition.deltaT = DeltaT;
  edition.deltaTKind = DeltaTKind::kFixed;
  edition.tables = {TableOf(kSunTable),           TableOf(kMercuryTable), TableOf(kVenusTable),   TableOf(kEarthTable),
                    TableOf(kEarthVelocityTable), TableOf(kMarsTable),    TableOf(kJupiterTable), TableOf(kSaturnTable),
                    TableOf(kUranusTable),        TableOf(kNeptuneTable), TableOf(kPlutoTable),   TableOf(kMoonTable)};
  return edition;
}

const Edition kBuiltInEdition = MakeBuiltInEdition();

// The shared block: the edition in use.
Edition editionInUse = kBuiltInEdition;

// Julian date of 0h of a Gregorian date, by the day count without a century
// rule (valid 1901 .. 2099).
double JulianDate0h(int year, int month, int day) {
  const int n = 367 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day + 1721013;
  return n + 0.5;
}

}  // namespace

std::string_view Edition::Source() const {
  const std::size_t length = strnlen(source.data(), source.size());
  return {source.data(), length};
}

EphemerisWindow EditionWindow(int16_t year) {
  EphemerisWindow window;
  window.first = JulianDate0h(year - 1, 12, 15);
  window.last = window.first + kWindowDays;
  window.half = kWindowDays / 2.0;
  window.middle = window.first + window.half;
  return window;
}

const Edition& BuiltInEdition() { return kBuiltInEdition; }

const Edition& ActiveEdition() { return editionInUse; }

void UseEdition(const Edition& edition) {
  editionInUse = edition;
  ClearEarthPositionCache();
}

void UseGivenDeltaT(double seconds) {
  editionInUse.deltaT = seconds;
  editionInUse.deltaTUncertainty = 0.0;
  editionInUse.deltaTKind = DeltaTKind::kGiven;
}

}  // namespace astrotab
