// Benchmarks of the rise and set search: one line of the table for the Sun
// (with its twilights), the Moon and Sirius at 40 degrees north; a year of
// the Moon's lines; and the almanac's work, a year of the Sun's and the
// Moon's events at one longitude for 31 latitudes.
//
// A run carries its search forwards, so each benchmark works its lines in
// order and starts a new run when the next line would leave the tables. The
// counter "allocations" is the number of calls of operator new per
// iteration (0 for the lines: a run allocates when it is made).

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "allocation_counter.h"
#include "astrotab/riseset.h"
#include "catalog/star_catalog.h"
#include "ephemeris/ephemeris_position.h"

namespace astrotab {

namespace {

constexpr double k1990Jan1 = 2447892.5;
constexpr double kLastStart = 2448270.0;  // a run begun later would leave the tables at once
constexpr int16_t kSirius = -18;           // slot 18 of the built-in catalog
constexpr Observer kObserver{40.0, -90.0, -6.0};

void SetAllocations(benchmark::State& state, long before) {
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// A body number, or -k for slot k of the built-in catalog.
Target TargetOfCode(int16_t code) { return TargetOf(MakeBuiltInCatalog(kBuiltInStars), code).value; }

void BM_RiseSetDay(benchmark::State& state) {
  const Target object = TargetOfCode(static_cast<int16_t>(state.range(0)));
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  RiseSetRun run(object, kObserver, TimeConvention::kOneNumber);
  DayEvents line;
  run.StartTable(engine, k1990Jan1);
  const long before = AllocationCount();
  for (auto _ : state) {
    if (run.NextLine(engine, line) != Status::kOk || line.greenwichTransit > kLastStart) {
      run.StartTable(engine, k1990Jan1);
    }
    benchmark::DoNotOptimize(line.rise.jd);
    benchmark::DoNotOptimize(line.set.jd);
  }
  SetAllocations(state, before);
}
BENCHMARK(BM_RiseSetDay)->ArgNames({"object"})->Arg(kSun)->Arg(kMoon)->Arg(kSirius);

// 365 lines from 1990 January 1, as the table asks for them.
void BM_RiseSetMoonYear(benchmark::State& state) {
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  RiseSetRun run(Body::kMoon, kObserver, TimeConvention::kOneNumber);
  DayEvents line;
  const long before = AllocationCount();
  for (auto _ : state) {
    run.StartTable(engine, k1990Jan1);
    for (int d = 1; d <= 365; ++d) {
      if (run.NextLine(engine, line) != Status::kOk) state.SkipWithError("left the tables");
    }
    benchmark::DoNotOptimize(line.set.jd);
  }
  SetAllocations(state, before);
}
BENCHMARK(BM_RiseSetMoonYear)->Unit(benchmark::kMillisecond);

// The latitudes of an almanac's page, 72 north to 60 south.
constexpr std::array<double, 31> kAlmanacLatitudes = {72,  70,  68,  66,  64,  62,  60,  58,  56,  54,  52,
                                                      50,  45,  40,  35,  30,  20,  10,  0,   -10, -20, -30,
                                                      -35, -40, -45, -50, -52, -54, -56, -58, -60};

// The Sun's and the Moon's events of 365 dates at 31 latitudes, at the
// engine's full accuracy (0) or the table's reduced one (1); the counter
// "events" counts the rises, sets and twilights that happen.
void BM_RiseSetAlmanacYear(benchmark::State& state) {
  Engine engine(EditionSet::BuiltIn(), state.range(0) == 0 ? Accuracy::kFull : Accuracy::kReduced);
  constexpr int kDates = 365;
  std::vector<DayEvents> days(kDates * kAlmanacLatitudes.size());
  double events = 0.0;
  for (auto _ : state) {
    events = 0.0;
    for (const Body body : {Body::kSun, Body::kMoon}) {
      if (EventsForLatitudes(engine, body, 0.0, 0.0, kAlmanacLatitudes, TimeConvention::kUt, k1990Jan1, kDates,
                             days) != Status::kOk) {
        state.SkipWithError("left the tables");
      }
      for (const DayEvents& day : days) {
        for (const CrossingEvent* event : {&day.rise, &day.set, &day.morning[0], &day.morning[1], &day.morning[2],
                                           &day.evening[0], &day.evening[1], &day.evening[2]}) {
          events += event->kind == EventKind::kOccurs ? 1.0 : 0.0;
        }
      }
    }
    benchmark::DoNotOptimize(days.data());
  }
  state.counters["events"] = events;
}
BENCHMARK(BM_RiseSetAlmanacYear)->ArgNames({"reduced"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace astrotab
