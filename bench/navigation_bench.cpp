// Benchmarks of the sight reduction: the whole navigation list at one instant
// (what the "ALL" table computes), and the reduction of one place alone.
// The date steps by 0.37 day an iteration through the window of the tables,
// so that the engine's one-entry caches are refilled as between two tables.

#include <benchmark/benchmark.h>

#include <array>

#include "allocation_counter.h"
#include "catalog/object_lookup.h"
#include "ephemeris/engine_state.h"
#include "navigation/navigation_data.h"

namespace astrotab {

namespace {

constexpr double kFirst = 2447875.5 + 1.0;
constexpr double kLast = 2448275.5 - 1.0;
constexpr double kStep = 0.37;

void CountAllocations(benchmark::State& state, long start) {
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - start), benchmark::Counter::kAvgIterations);
}

void BM_NavigationList(benchmark::State& state) {
  engineState.evaluationLevel = kReducedAccuracy;
  // The names are looked up once, as the table looks each up before its line.
  std::array<int16_t, kNavigationListSize> objects{};
  for (int16_t index = 1; index <= kNavigationListSize; ++index) {
    Name8 name;
    NavigationListName(index, name);
    ObjectDescriptor object;
    LookupObject(name, object);
    objects[static_cast<size_t>(index - 1)] = object.objectCode;
  }
  double jd = kFirst;
  const long start = AllocationCount();
  for (auto _ : state) {
    jd += kStep;
    if (jd > kLast) jd -= kLast - kFirst;
    NavigationInstant instant;
    PrepareNavigationInstant(jd, 40.0, -90.0, instant);
    for (const int16_t object : objects) {
      NavigationData data;
      int16_t status = 0;
      ComputeNavigationData(instant, object, data, status);
      benchmark::DoNotOptimize(data);
    }
  }
  CountAllocations(state, start);
  state.SetItemsProcessed(state.iterations() * kNavigationListSize);
}
BENCHMARK(BM_NavigationList);

void BM_ReduceSight(benchmark::State& state) {
  NavigationInstant instant;
  PrepareNavigationInstant(2447892.5, 40.0, -90.0, instant);
  double ra = 0.0;
  const long start = AllocationCount();
  for (auto _ : state) {
    ra += 0.001;
    if (ra >= 24.0) ra -= 24.0;
    NavigationData data;
    ReduceSight(instant, ra, 12.5, 3400.0, 930.0, 10, data);
    benchmark::DoNotOptimize(data);
  }
  CountAllocations(state, start);
}
BENCHMARK(BM_ReduceSight);

}  // namespace

}  // namespace astrotab
