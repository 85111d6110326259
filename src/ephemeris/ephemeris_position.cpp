// Evaluation of the Chebyshev tables of an edition.

#include "ephemeris/ephemeris_position.h"

#include <algorithm>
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

// One series of a table (its X, Y and Z components) at normalized time t.
struct SeriesAt {
  const double* x = nullptr;  // the X block; Y and Z follow at the stride
  std::ptrdiff_t stride = 0;
  int16_t count = 0;
  double t = 0.0;
};

SeriesAt WholeWindowSeries(const EditionTable& table, Accuracy accuracy, double t) {
  return {table.coefficients, table.fullCount, SeriesCount(table, accuracy), t};
}

SeriesAt SubIntervalSeries(const EditionTable& table, Accuracy accuracy, int k, double t) {
  const std::ptrdiff_t block = static_cast<std::ptrdiff_t>(kSubIntervalCount) * table.fullCount;
  return {table.coefficients + static_cast<std::ptrdiff_t>(k) * table.fullCount, block, SeriesCount(table, accuracy), t};
}

// The Clenshaw recurrence of one series' three components, a step at a time:
// per component the operations of ChebyshevSum, so the same results to the
// bit, but three independent chains the processor can overlap. A series has
// count - 1 steps.
class Chain3 {
 public:
  explicit Chain3(const SeriesAt& series)
      : x_(series.x),
        y_(series.x + series.stride),
        z_(series.x + 2 * series.stride),
        twoT_(2.0 * series.t),
        j_(series.count - 2),
        bx_(x_[series.count - 1]),
        by_(y_[series.count - 1]),
        bz_(z_[series.count - 1]) {}

  int Steps() const { return j_ + 1; }

  void Step() {
    bx2_ = bx1_;
    by2_ = by1_;
    bz2_ = bz1_;
    bx1_ = bx_;
    by1_ = by_;
    bz1_ = bz_;
    bx_ = x_[j_] + twoT_ * bx1_ - bx2_;
    by_ = y_[j_] + twoT_ * by1_ - by2_;
    bz_ = z_[j_] + twoT_ * bz1_ - bz2_;
    --j_;
  }

  Vector3 Result() const { return {(bx_ - bx2_) / 2.0, (by_ - by2_) / 2.0, (bz_ - bz2_) / 2.0}; }

 private:
  const double* x_;
  const double* y_;
  const double* z_;
  double twoT_;
  int j_;
  double bx_, by_, bz_;
  double bx1_ = 0.0, by1_ = 0.0, bz1_ = 0.0;
  double bx2_ = 0.0, by2_ = 0.0, bz2_ = 0.0;
};

// The recurrence is bound by the latency of each step, not by the work: a
// long series (the Earth's velocity, 120 terms) summed alongside a queue of
// shorter ones taken one after the other (the Earth, the Sun, the body) costs
// little more than the long one alone.
void SumAlongside(const SeriesAt& longSeries, const SeriesAt* queue, int queueCount, Vector3& longResult,
                  Vector3* queueResults) {
  Chain3 first(longSeries);
  for (int i = 0; i < queueCount; ++i) {
    Chain3 second(queue[i]);
    const int together = std::min(first.Steps(), second.Steps());
    for (int step = 0; step < together; ++step) {
      first.Step();
      second.Step();
    }
    while (second.Steps() > 0) second.Step();
    queueResults[i] = second.Result();
  }
  while (first.Steps() > 0) first.Step();
  longResult = first.Result();
}

void Sum(const SeriesAt& series, Vector3& result) { SumAlongside(series, nullptr, 0, result, nullptr); }

void EvaluateWholeWindow(const EditionTable& table, Accuracy accuracy, double t, Vector3& result) {
  Sum(WholeWindowSeries(table, accuracy, t), result);
}

// Sub-interval k (0 .. 4) of a five-sub-interval table at normalized time t.
// The stride between sub-intervals is the full count also in reduced mode.
void EvaluateSubInterval(const EditionTable& table, Accuracy accuracy, int k, double t, Vector3& result) {
  Sum(SubIntervalSeries(table, accuracy, k, t), result);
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

Status EarthAndBodyAt(Engine& engine, double jdTdb, bool heliocentric, int16_t body, EarthAtInstant& earth,
                      Vector3& bodyPosition) {
  Status status = Status::kOk;
  const Edition* found = EditionAt(engine, jdTdb, status);
  if (found == nullptr) return status;
  const Edition& edition = *found;
  const Accuracy accuracy = engine.GetAccuracy();
  const double t = (jdTdb - edition.window.middle) / edition.window.half;
  const int k = SubIntervalIndex(edition, jdTdb);
  const double tk = SubIntervalTime(edition, jdTdb, k);
  const bool wantsBody = body >= kSun && body <= kMoon && body != kEarth;

  // The Earth's velocity (the longest series) alongside the Earth's position,
  // the Sun and the body. A cached Earth stands in for its sum where
  // EphemerisPosition would take it; the Moon's reduction also wants the
  // position summed afresh, which a full-accuracy cache entry (same date, same
  // series) already is.
  enum Slot { kPosition, kSunSlot, kBodySlot, kSlotCount };
  SeriesAt queue[kSlotCount];
  Vector3 sums[kSlotCount];
  int slotOf[kSlotCount] = {-1, -1, -1};
  int queued = 0;
  const auto enqueue = [&](Slot slot, const SeriesAt& series) {
    slotOf[slot] = queued;
    queue[queued++] = series;
  };

  EarthPositionCache& cache = engine.Caches().earth;
  const bool hit = EarthCacheHit(cache, edition, jdTdb, accuracy);
  if (!hit || (body == kMoon && accuracy == Accuracy::kReduced)) {
    enqueue(kPosition, SubIntervalSeries(Table(edition, kEarthTableIndex), accuracy, k, tk));
  }
  if (heliocentric) enqueue(kSunSlot, WholeWindowSeries(Table(edition, kSunTableIndex), accuracy, t));
  if (wantsBody) {
    enqueue(kBodySlot, body == kMoon ? SubIntervalSeries(Table(edition, kMoonTableIndex), accuracy, k, tk)
                                     : WholeWindowSeries(WholeWindowTable(edition, body), accuracy, t));
  }
  SumAlongside(WholeWindowSeries(Table(edition, kEarthVelocityTableIndex), accuracy, t), queue, queued,
               earth.velocity, sums);

  if (hit) {
    earth.barycentric = cache.position;
    earth.atInstant = slotOf[kPosition] >= 0 ? sums[slotOf[kPosition]] : earth.barycentric;
  } else {
    earth.barycentric = sums[slotOf[kPosition]];
    earth.atInstant = earth.barycentric;
    cache = {true, &edition, jdTdb, accuracy, earth.barycentric};
  }
  if (wantsBody) bodyPosition = sums[slotOf[kBodySlot]];
  if (heliocentric) {
    earth.heliocentric = earth.barycentric;
    for (int axis = 0; axis < 3; ++axis) earth.heliocentric[axis] -= sums[slotOf[kSunSlot]][axis];
  }
  return Status::kOk;
}

Status RetardedMoonAndEarth(Engine& engine, double jdTdb, double jdReference, Vector3& moonAboutEarth,
                            Vector3& earthPosition) {
  Status status = Status::kOk;
  const Edition* moonEdition = EditionAt(engine, jdTdb, status);
  if (moonEdition == nullptr) return status;
  const Edition* earthEdition = engine.Caches().pin.edition;
  if (earthEdition == nullptr) earthEdition = engine.Editions().For(jdReference);
  if (earthEdition == nullptr) earthEdition = &engine.Editions().Primary();
  const Accuracy accuracy = engine.GetAccuracy();
  const int moonK = SubIntervalIndex(*moonEdition, jdTdb);
  const int earthK = SubIntervalIndex(*earthEdition, jdReference);
  const SeriesAt earth = SubIntervalSeries(Table(*earthEdition, kEarthTableIndex), accuracy, earthK,
                                           SubIntervalTime(*earthEdition, jdTdb, earthK));
  SumAlongside(SubIntervalSeries(Table(*moonEdition, kMoonTableIndex), accuracy, moonK,
                                 SubIntervalTime(*moonEdition, jdTdb, moonK)),
               &earth, 1, moonAboutEarth, &earthPosition);
  return Status::kOk;
}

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
