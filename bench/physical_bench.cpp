// Benchmark of the physical ephemeris: one body at one instant, as the F4
// table and the daily configuration ask for it (reduced accuracy). The date
// steps 0.37 day a call through the window, as in astro_bench.cpp, so that
// the Earth and matrix caches are used as a tabulation at that interval uses
// them. The counter "allocations" is the number of calls of operator new per
// iteration (it must be 0).

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "ephemeris/ephemeris_position.h"
#include "astrotab/physical.h"

namespace astrotab {

namespace {

constexpr double kFirst = 2447875.5 + 1.0;  // room for the light time of Pluto
constexpr double kLast = 2448275.5 - 1.0;
constexpr double kStep = 0.37;

void BM_PhysicalEphemeris(benchmark::State& state) {
  const int16_t body = static_cast<int16_t>(state.range(0));
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  double jd = kFirst;
  const long allocationsBefore = AllocationCount();
  for (auto _ : state) {
    jd += kStep;
    if (jd > kLast) jd -= kLast - kFirst;
    const Result<PhysicalData> data = PhysicalEphemeris(engine, jd, static_cast<Body>(body));
    benchmark::DoNotOptimize(data);
  }
  state.counters["allocations"] = benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicalEphemeris)->ArgNames({"body"})->Arg(kMercury)->Arg(kMars)->Arg(kSaturn)->Arg(kPluto)->Arg(kMoon);

}  // namespace

}  // namespace astrotab
