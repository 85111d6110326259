// Evaluation of the Chebyshev tables of the edition in use.

#include "ephemeris/ephemeris_position.h"

#include <cstddef>

#include "ephemeris/coefficient_tables.h"
#include "ephemeris/edition.h"
#include "format/message_sink.h"
#include "ephemeris/engine_state.h"

namespace astrotab {

namespace {

// The tables and window of the edition in use.
const EditionTable& Table(int index) { return ActiveEdition().tables[static_cast<std::size_t>(index)]; }
const EphemerisWindow& Window() { return ActiveEdition().window; }

// Whole-window position table of body 0, 1, 2 or 4 .. 9.
const EditionTable& WholeWindowTable(int16_t body) {
  switch (body) {
    case kMercury: return Table(kMercuryTableIndex);
    case kVenus: return Table(kVenusTableIndex);
    case kMars: return Table(kMarsTableIndex);
    case kJupiter: return Table(kJupiterTableIndex);
    case kSaturn: return Table(kSaturnTableIndex);
    case kUranus: return Table(kUranusTableIndex);
    case kNeptune: return Table(kNeptuneTableIndex);
    case kPluto: return Table(kPlutoTableIndex);
    default: return Table(kSunTableIndex);
  }
}

// State kept between calls (EarthPositionCache).
struct EarthPositionCache {
  double date = 0.0;
  int16_t mode = 0;
  Vector3 position{0.0, 0.0, 0.0};
};
EarthPositionCache earthCache;

constexpr double kCacheTolerance = 1e-8;  // day

// L = half / 5 = 40 days.
double SubIntervalHalf() { return Window().half / kSubIntervalCount; }

// The count n of every series: N in full mode, Nr in reduced mode.
int16_t SeriesCount(const EditionTable& table) {
  return engineState.evaluationLevel >= 2 ? table.reducedCount : table.fullCount;
}

// Whole-window table at normalized time t.
// The three components' Clenshaw recurrences run side by side in one loop:
// the same operations per component as ChebyshevSum (so the same results, to
// the bit), but three independent chains the processor can overlap.
void ChebyshevSum3(const double* x, const double* y, const double* z, int16_t count, double t, Vector3& result) {
  double bx = x[count - 1], by = y[count - 1], bz = z[count - 1];
  double bx1 = 0.0, by1 = 0.0, bz1 = 0.0;
  double bx2 = 0.0, by2 = 0.0, bz2 = 0.0;
  const double twoT = 2.0 * t;
  for (int j = count - 2; j >= 0; --j) {
    bx2 = bx1;
    by2 = by1;
    bz2 = bz1;
    bx1 = bx;
    by1 = by;
    bz1 = bz;
    bx = x[j] + twoT * bx1 - bx2;
    by = y[j] + twoT * by1 - by2;
    bz = z[j] + twoT * bz1 - bz2;
  }
  result = {(bx - bx2) / 2.0, (by - by2) / 2.0, (bz - bz2) / 2.0};
}

void EvaluateWholeWindow(const EditionTable& table, double t, Vector3& result) {
  const double* x = table.coefficients;
  ChebyshevSum3(x, x + table.fullCount, x + 2 * table.fullCount, SeriesCount(table), t, result);
}

// Sub-interval k (0 .. 4) of a five-sub-interval table at normalized time t.
// The stride between sub-intervals is the full count also in reduced mode.
void EvaluateSubInterval(const EditionTable& table, int k, double t, Vector3& result) {
  const std::ptrdiff_t block = static_cast<std::ptrdiff_t>(kSubIntervalCount) * table.fullCount;
  const double* x = table.coefficients + static_cast<std::ptrdiff_t>(k) * table.fullCount;
  ChebyshevSum3(x, x + block, x + 2 * block, SeriesCount(table), t, result);
}

// Index of the sub-interval containing jd: the integer part of
// (jd - first) / (2 L), a boundary belonging to the later sub-interval and the
// last date to the fifth; clamped into 0 .. 4 (NaN gives 0).
int SubIntervalIndex(double jd) {
  const double q = (jd - Window().first) / (2.0 * SubIntervalHalf());
  if (!(q >= 0.0)) return 0;
  if (q >= kSubIntervalCount - 1) return kSubIntervalCount - 1;
  return static_cast<int>(q);
}

// Normalized time of jd in sub-interval k: (jd - midpoint) / L.
double SubIntervalTime(double jd, int k) {
  const double half = SubIntervalHalf();
  const double midpoint = Window().first + k * 2.0 * half + half;
  return (jd - midpoint) / half;
}

bool EarthCacheHit(double jdTdb) {
  const double difference = jdTdb - earthCache.date;
  return difference < kCacheTolerance && difference > -kCacheTolerance &&
         engineState.evaluationLevel >= earthCache.mode;
}

// Whether a TDB date lies in the window of the tables. NaN compares false both ways and is taken as after
// the window (status 2), as is +infinity; -infinity is before it.
bool DateInWindow(double jdTdb, int16_t& status) {
  if (Window().first > jdTdb) {
    status = kStatusBeforeWindow;
    EmitMessage(" Julian Date before first allowed date.");
    EmitMessage(" ");
    return false;
  }
  if (!(jdTdb <= Window().last)) {
    status = kStatusAfterWindow;
    EmitMessage(" Julian Date after last allowed date.");
    EmitMessage(" ");
    return false;
  }
  return true;
}

}  // namespace

void ChebyshevSum(const double* coefficients, int16_t count, double t, double& result) {
  double b = coefficients[count - 1];
  double b1 = 0.0;
  double b2 = 0.0;
  const double twoT = 2.0 * t;
  for (int j = count - 2; j >= 0; --j) {
    b2 = b1;
    b1 = b;
    b = coefficients[j] + twoT * b1 - b2;
  }
  result = (b - b2) / 2.0;
}

void EphemerisPosition(double jdTdb, int16_t body, int16_t origin, Vector3& position, Vector3& velocity,
                       int16_t& status) {
  if (!DateInWindow(jdTdb, status)) return;
  velocity = {0.0, 0.0, 0.0};
  status = kStatusDone;
  const double t = (jdTdb - Window().middle) / Window().half;

  if (body < kSun || body > kMoon) body = kSun;
  if (body == kSun) {
    if (origin == 1) {
      position = {0.0, 0.0, 0.0};
    } else {
      EvaluateWholeWindow(Table(kSunTableIndex), t, position);
    }
    return;
  }

  if (body == kEarth) {
    if (EarthCacheHit(jdTdb)) {
      position = earthCache.position;
    } else {
      const int k = SubIntervalIndex(jdTdb);
      EvaluateSubInterval(Table(kEarthTableIndex), k, SubIntervalTime(jdTdb, k), position);
      earthCache.date = jdTdb;
      earthCache.mode = engineState.evaluationLevel;
      earthCache.position = position;
    }
    if (origin == 0) EvaluateWholeWindow(Table(kEarthVelocityTableIndex), t, velocity);
  } else if (body == kMoon) {
    const int k = SubIntervalIndex(jdTdb);
    const double tk = SubIntervalTime(jdTdb, k);
    EvaluateSubInterval(Table(kMoonTableIndex), k, tk, position);
    Vector3 earth;
    if (EarthCacheHit(jdTdb)) {
      earth = earthCache.position;
    } else {
      EvaluateSubInterval(Table(kEarthTableIndex), k, tk, earth);
    }
    for (int axis = 0; axis < 3; ++axis) position[axis] += earth[axis];
  } else {
    EvaluateWholeWindow(WholeWindowTable(body), t, position);
  }

  if (origin == 1) {
    Vector3 sun;
    EvaluateWholeWindow(Table(kSunTableIndex), t, sun);
    for (int axis = 0; axis < 3; ++axis) position[axis] -= sun[axis];
  }
}

void GeocentricMoon(double jdTdb, Vector3& position, int16_t& status) {
  if (!DateInWindow(jdTdb, status)) return;
  status = kStatusDone;
  const int k = SubIntervalIndex(jdTdb);
  EvaluateSubInterval(Table(kMoonTableIndex), k, SubIntervalTime(jdTdb, k), position);
}

void EarthPositionInSubIntervalOf(double jdTdb, double jdReference, Vector3& position) {
  const int k = SubIntervalIndex(jdReference);
  EvaluateSubInterval(Table(kEarthTableIndex), k, SubIntervalTime(jdTdb, k), position);
}

void ClearEarthPositionCache() { earthCache = EarthPositionCache{}; }

}  // namespace astrotab
