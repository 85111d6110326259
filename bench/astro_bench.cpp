// Benchmarks of the ephemeris engine: the tables, the place reduction and
// sidereal time, with the ERFA reduction chain on the same tables as the peer.
//
// Every benchmark steps its date by 0.37 day a call through the window of the
// tables (wrapping), so that the one-entry caches of the Earth, the precession
// and the nutation are used as a tabulation at that interval would use them,
// not hit on every call. The counter "allocations" is the number of calls of
// operator new per iteration (it must be 0).
//
// Run: build/astro_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "catalog/star_catalog.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"

#ifdef ASTRO_BENCH_ERFA_PEER
#include "erfa_peer.h"
#endif

namespace astrotab {

namespace {

constexpr double kFirst = 2447875.5 + 1.0;  // room for the light time of Pluto
constexpr double kLast = 2448275.5 - 1.0;
constexpr double kStep = 0.37;
constexpr int16_t kSirius = -18;  // slot 18 of the built-in catalog

// The date of the next call: 0.37 day on, wrapping at the end of the window.
struct DateStepper {
  double jd = kFirst;
  double Next() {
    jd += kStep;
    if (jd > kLast) jd -= kLast - kFirst;
    return jd;
  }
};

class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
  ~AllocationCounter() {
    state_.counters["allocations"] =
        benchmark::Counter(static_cast<double>(AllocationCount() - start_), benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  long start_;
};

// Level 1 is full accuracy, 2 reduced.
Accuracy AccuracyOfLevel(int64_t level) { return level >= 2 ? Accuracy::kReduced : Accuracy::kFull; }

void BM_EphemerisPosition(benchmark::State& state) {
  const int16_t body = static_cast<int16_t>(state.range(0));
  Engine engine(EditionSet::BuiltIn(), AccuracyOfLevel(state.range(1)));
  DateStepper date;
  Vector3 position{}, velocity{};
  AllocationCounter counter(state);
  for (auto _ : state) {
    EphemerisPosition(engine, date.Next(), body, Origin::kBarycentre, position, velocity);
    benchmark::DoNotOptimize(position);
    benchmark::DoNotOptimize(velocity);
  }
}
BENCHMARK(BM_EphemerisPosition)
    ->ArgNames({"body", "level"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1}})
    ->ArgsProduct({{3, 10}, {2}});

// A body number, or -k for slot k of the built-in catalog.
Target TargetOfCode(int16_t code) { return TargetOf(MakeBuiltInCatalog(kBuiltInStars), code).value; }

void BM_ObjectPlace(benchmark::State& state) {
  const Target target = TargetOfCode(static_cast<int16_t>(state.range(0)));
  Engine engine(EditionSet::BuiltIn(), AccuracyOfLevel(state.range(1)));
  DateStepper date;
  AllocationCounter counter(state);
  for (auto _ : state) {
    const Result<Place> place = engine.PlaceOf(target, date.Next(), PlaceKind::kApparent);
    benchmark::DoNotOptimize(place);
  }
}
BENCHMARK(BM_ObjectPlace)->ArgNames({"object", "level"})->ArgsProduct({{kMars, kMoon, kSirius}, {1, 2}});

void BM_SiderealTime(benchmark::State& state) {
  const SiderealKind kind = state.range(0) == 0 ? SiderealKind::kMean : SiderealKind::kApparent;
  const Engine engine(EditionSet::BuiltIn(), AccuracyOfLevel(state.range(1)));
  DateStepper date;
  double gst = 0.0;
  AllocationCounter counter(state);
  for (auto _ : state) {
    const double jd = date.Next();
    gst = engine.SiderealTime(jd, 0.3, kind);
    benchmark::DoNotOptimize(gst);
  }
}
BENCHMARK(BM_SiderealTime)->ArgNames({"kind", "level"})->Args({0, 1})->Args({1, 1})->Args({1, 2});

#ifdef ASTRO_BENCH_ERFA_PEER
void BM_ErfaApparentPlace(benchmark::State& state) {
  const int16_t object = static_cast<int16_t>(state.range(0));
  const Target target = TargetOfCode(object);
  Engine engine{EditionSet::BuiltIn()};
  DateStepper date;
  double ra, dec, distance;
  AllocationCounter counter(state);
  for (auto _ : state) {
    if (object >= 0) {
      ErfaBodyApparentPlace(engine, date.Next(), object, ra, dec, distance);
    } else {
      ErfaStarApparentPlace(engine, date.Next(), std::get<Star>(target), ra, dec);
    }
    benchmark::DoNotOptimize(ra);
    benchmark::DoNotOptimize(dec);
  }
}
BENCHMARK(BM_ErfaApparentPlace)->ArgNames({"object"})->Arg(kMars)->Arg(kMoon)->Arg(kSirius);

void BM_ErfaApparentSiderealTime(benchmark::State& state) {
  DateStepper date;
  double gst = 0.0;
  for (auto _ : state) {
    gst = ErfaApparentSiderealTime(date.Next(), 0.3);
    benchmark::DoNotOptimize(gst);
  }
}
BENCHMARK(BM_ErfaApparentSiderealTime);
#endif

}  // namespace

}  // namespace astrotab

using namespace astrotab;

BENCHMARK_MAIN();
