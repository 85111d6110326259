// Evaluation of the Chebyshev tables of an edition.

#include "ephemeris/ephemeris_position.h"

#include <cstddef>

#include "ephemeris/coefficient_tables.h"
#include "ephemeris/engine_caches.h"

namespace astrotab {

namespace {

const EditionTable& Table(const Edition& edition, int index) {
  return edition.tables[static_cast<std::size_t>(index)];
}

// Whole-window position table of body 0, 1, 2 or 4 .. 9.
const EditionTable& WholeWindowTable(const Edition& edition, int16_t body) {
  switch (body) {
    case kMercury: return Table(edition, kMercuryTableIndex);
    case kVenus: return Table(edition, kVenusTableIndex);
    case kMars: return Table(edition, kMarsTableIndex);
    case kJupiter: return Table(edition, kJupiterTableIndex);
    case kSaturn: return Table(edition, kSaturnTableIndex);
    case kUranus: return Table(edition, kUranusTableIndex);
    case kNeptune: return Table(edition, kNeptuneTableIndex);
    case kPluto: return Table(edition, kPlutoTableIndex);
    default: return Table(edition, kSunTableIndex);
  }
}

// Reduced accuracy takes a cached Earth within this of the date asked for.
constexpr double kReducedCacheTolerance = 1e-8;  // day

// L = half / 5 = 40 days.
double SubIntervalHalf(const Edition& edition) { return edition.window.half / kSubIntervalCount; }

// The count n of every series: N in full accuracy, Nr in reduced.
int16_t SeriesCount(const EditionTable& table, Accuracy accuracy) {
  return accuracy == Accuracy::kReduced ? table.reducedCount : table.fullCount;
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

void EvaluateWholeWindow(const EditionTable& table, Accuracy accuracy, double t, Vector3& result) {
  const double* x = table.coefficients;
  ChebyshevSum3(x, x + table.fullCount, x + 2 * table.fullCount, SeriesCount(table, accuracy), t, result);
}

// Sub-interval k (0 .. 4) of a five-sub-interval table at normalized time t.
// The stride between sub-intervals is the full count also in reduced mode.
void EvaluateSubInterval(const EditionTable& table, Accuracy accuracy, int k, double t, Vector3& result) {
  const std::ptrdiff_t block = static_cast<std::ptrdiff_t>(kSubIntervalCount) * table.fullCount;
  const double* x = table.coefficients + static_cast<std::ptrdiff_t>(k) * table.fullCount;
  ChebyshevSum3(x, x + block, x + 2 * block, SeriesCount(table, accuracy), t, result);
}

// Index of the sub-interval containing jd: the integer part of
// (jd - first) / (2 L), a boundary belonging to the later sub-interval and the
// last date to the fifth; clamped into 0 .. 4 (NaN gives 0).
int SubIntervalIndex(const Edition& edition, double jd) {
  const double q = (jd - edition.window.first) / (2.0 * SubIntervalHalf(edition));
  if (!(q >= 0.0)) return 0;
  if (q >= kSubIntervalCount - 1) return kSubIntervalCount - 1;
  return static_cast<int>(q);
}

// Normalized time of jd in sub-interval k: (jd - midpoint) / L.
double SubIntervalTime(const Edition& edition, double jd, int k) {
  const double half = SubIntervalHalf(edition);
  const double midpoint = edition.window.first + k * 2.0 * half + half;
  return (jd - midpoint) / half;
}

// A full-accuracy request takes only the Earth made at full accuracy for
// exactly its date; a reduced one also a neighbour of either accuracy.
bool EarthCacheHit(const EarthPositionCache& cache, const Edition& edition, double jdTdb, Accuracy accuracy) {
  if (!cache.filled || cache.edition != &edition) return false;
  if (accuracy == Accuracy::kFull) return cache.accuracy == Accuracy::kFull && cache.date == jdTdb;
  const double difference = jdTdb - cache.date;
  return difference < kReducedCacheTolerance && difference > -kReducedCacheTolerance;
}

bool Holds(const EphemerisWindow& window, double jdTdb) { return window.first <= jdTdb && jdTdb <= window.last; }

// The edition of a TDB date, or the window status when none holds it. While
// a computation has its edition pinned, that one, or the status of a date
// outside its window (noted, so that the computation can look for a wider one).
const Edition* EditionAt(Engine& engine, double jdTdb, Status& status) {
  EditionPin& pin = engine.Caches().pin;
  if (pin.edition != nullptr) {
    if (jdTdb < pin.first) pin.first = jdTdb;
    if (jdTdb > pin.last) pin.last = jdTdb;
    if (Holds(pin.edition->window, jdTdb)) {
      status = Status::kOk;
      return pin.edition;
    }
    pin.missed = true;
    status = jdTdb < pin.edition->window.first ? Status::kBeforeWindow : Status::kAfterWindow;
    return nullptr;
  }
  const Edition* edition = engine.Editions().For(jdTdb);
  status = edition != nullptr ? Status::kOk : engine.Editions().Check(jdTdb);
  return edition;
}

void EarthFromTables(Engine& engine, const Edition& edition, double jdTdb, Vector3& position) {
  EarthPositionCache& cache = engine.Caches().earth;
  const Accuracy accuracy = engine.GetAccuracy();
  if (EarthCacheHit(cache, edition, jdTdb, accuracy)) {
    position = cache.position;
    return;
  }
  const int k = SubIntervalIndex(edition, jdTdb);
  EvaluateSubInterval(Table(edition, kEarthTableIndex), accuracy, k, SubIntervalTime(edition, jdTdb, k), position);
  cache = {true, &edition, jdTdb, accuracy, position};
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

Status EphemerisPosition(Engine& engine, double jdTdb, int16_t body, Origin origin, Vector3& position,
                         Vector3& velocity) {
  Status status = Status::kOk;
  const Edition* found = EditionAt(engine, jdTdb, status);
  if (found == nullptr) return status;
  const Edition& edition = *found;
  const Accuracy accuracy = engine.GetAccuracy();
  velocity = {0.0, 0.0, 0.0};
  const double t = (jdTdb - edition.window.middle) / edition.window.half;

  if (body < kSun || body > kMoon) body = kSun;
  if (body == kSun) {
    if (origin == Origin::kSun) {
      position = {0.0, 0.0, 0.0};
    } else {
      EvaluateWholeWindow(Table(edition, kSunTableIndex), accuracy, t, position);
    }
    return Status::kOk;
  }

  if (body == kEarth) {
    EarthFromTables(engine, edition, jdTdb, position);
    if (origin == Origin::kBarycentre) {
      EvaluateWholeWindow(Table(edition, kEarthVelocityTableIndex), accuracy, t, velocity);
    }
  } else if (body == kMoon) {
    const int k = SubIntervalIndex(edition, jdTdb);
    const double tk = SubIntervalTime(edition, jdTdb, k);
    EvaluateSubInterval(Table(edition, kMoonTableIndex), accuracy, k, tk, position);
    Vector3 earth;
    const EarthPositionCache& cache = engine.Caches().earth;
    if (EarthCacheHit(cache, edition, jdTdb, accuracy)) {
      earth = cache.position;
    } else {
      EvaluateSubInterval(Table(edition, kEarthTableIndex), accuracy, k, tk, earth);
    }
    for (int axis = 0; axis < 3; ++axis) position[axis] += earth[axis];
  } else {
    EvaluateWholeWindow(WholeWindowTable(edition, body), accuracy, t, position);
  }

  if (origin == Origin::kSun) {
    Vector3 sun;
    EvaluateWholeWindow(Table(edition, kSunTableIndex), accuracy, t, sun);
    for (int axis = 0; axis < 3; ++axis) position[axis] -= sun[axis];
  }
  return Status::kOk;
}

Status GeocentricMoon(Engine& engine, double jdTdb, Vector3& position) {
  Status status = Status::kOk;
  const Edition* edition = EditionAt(engine, jdTdb, status);
  if (edition == nullptr) return status;
  const int k = SubIntervalIndex(*edition, jdTdb);
  EvaluateSubInterval(Table(*edition, kMoonTableIndex), engine.GetAccuracy(), k,
                      SubIntervalTime(*edition, jdTdb, k), position);
  return Status::kOk;
}

void EarthPositionInSubIntervalOf(Engine& engine, double jdTdb, double jdReference, Vector3& position) {
  const Edition* edition = engine.Caches().pin.edition;
  if (edition == nullptr) edition = engine.Editions().For(jdReference);
  if (edition == nullptr) edition = &engine.Editions().Primary();
  const int k = SubIntervalIndex(*edition, jdReference);
  EvaluateSubInterval(Table(*edition, kEarthTableIndex), engine.GetAccuracy(), k,
                      SubIntervalTime(*edition, jdTdb, k), position);
}

}  // namespace astrotab
