// Benchmarks of the rise and set day step: one day of the Sun (with its
// twilight), the Moon (a fast body: places at the local transit and at each
// event estimate) and Sirius (declination interpolated), at 40 degrees north;
// and a whole year of Moon days, the work behind a year of F6 lines.
//
// The day step carries its state, so each benchmark runs the days in order
// and starts a new run when the next day would leave the tables. The counter
// "allocations" is the number of calls of operator new per iteration (it
// must be 0).

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "catalog/star_catalog.h"
#include "ephemeris/ephemeris_position.h"
#include "astrotab/riseset.h"

namespace astrotab {

namespace {

constexpr double k1990Jan1 = 2447892.5;
constexpr double kLastStart = 2448270.0;  // a run begun later would leave the tables at once
constexpr int16_t kSirius = -18;           // slot 18 of the built-in catalog
constexpr double kLatitude = 40.0;
constexpr double kLongitude = -90.0;
constexpr int16_t kZone = -6;

void SetAllocations(benchmark::State& state, long before) {
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// A body number, or -k for slot k of the built-in catalog.
Target TargetOfCode(int16_t code) { return TargetOf(MakeBuiltInCatalog(kBuiltInStars), code).value; }

void BM_RiseSetDay(benchmark::State& state) {
  const Target object = TargetOfCode(static_cast<int16_t>(state.range(0)));
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  RiseSetConstants constants;
  RiseSetRun run;
  RiseSetDay day;
  StartRiseSetRun(object, k1990Jan1, kLatitude, kLongitude, kZone, constants, run);
  const long before = AllocationCount();
  for (auto _ : state) {
    if (ComputeRiseSetDay(engine, constants, run, day) != Status::kOk || run.previousTransit > kLastStart) {
      StartRiseSetRun(object, k1990Jan1, kLatitude, kLongitude, kZone, constants, run);
    }
    benchmark::DoNotOptimize(day.rise.jd);
    benchmark::DoNotOptimize(day.set.jd);
  }
  SetAllocations(state, before);
}
BENCHMARK(BM_RiseSetDay)->ArgNames({"object"})->Arg(kSun)->Arg(kMoon)->Arg(kSirius);

// 365 lines and the two lead-in days, 1990 January 1 onwards.
void BM_RiseSetMoonYear(benchmark::State& state) {
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  RiseSetConstants constants;
  RiseSetRun run;
  RiseSetDay day;
  const long before = AllocationCount();
  for (auto _ : state) {
    StartRiseSetRun(Body::kMoon, k1990Jan1, kLatitude, kLongitude, kZone, constants, run);
    for (int d = 1; d <= 365 + 2; ++d) {
      if (ComputeRiseSetDay(engine, constants, run, day) != Status::kOk) state.SkipWithError("left the tables");
    }
    benchmark::DoNotOptimize(day.set.jd);
  }
  SetAllocations(state, before);
}
BENCHMARK(BM_RiseSetMoonYear)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace astrotab
