// Benchmarks of the sight reduction: the whole navigation list at one instant
// (what the "ALL" table computes), and the reduction of one place alone.
// The date steps by 0.37 day an iteration through the window of the tables,
// so that the engine's one-entry caches are refilled as between two tables.

#include <benchmark/benchmark.h>

#include <array>

#include "allocation_counter.h"
#include "catalog/object_lookup.h"
#include "catalog/catalog_file.h"
#include "astrotab/navigation.h"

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
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  // The names are looked up once, as the table looks each up before its line.
  CatalogInMemory catalog;
  std::array<Target, kNavigationListSize> objects{};
  for (int16_t index = 1; index <= kNavigationListSize; ++index) {
    Name8 name;
    NavigationListName(index, name);
    ObjectDescriptor object;
    LookupObject(catalog, name, object);
    objects[static_cast<size_t>(index - 1)] = TargetOf(catalog.page, object.objectCode).value;
  }
  double jd = kFirst;
  const long start = AllocationCount();
  for (auto _ : state) {
    jd += kStep;
    if (jd > kLast) jd -= kLast - kFirst;
    NavigationInstant instant;
    PrepareNavigationInstant(engine, jd, 40.0, -90.0, instant);
    for (const Target& object : objects) {
      NavigationData data;
      ComputeNavigationData(engine, instant, object, data);
      benchmark::DoNotOptimize(data);
    }
  }
  CountAllocations(state, start);
  state.SetItemsProcessed(state.iterations() * kNavigationListSize);
}
BENCHMARK(BM_NavigationList);

void BM_ReduceSight(benchmark::State& state) {
  NavigationInstant instant;
  PrepareNavigationInstant(Engine(EditionSet::BuiltIn()), 2447892.5, 40.0, -90.0, instant);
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
