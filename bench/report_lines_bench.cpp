// Whole lines of the menu's tables: the places, the texts and the records
// written as the menu writes them (the screen of a scripted console whose
// output is thrown away, no output file), and the records alone.
//
// Each table case writes a table of kLines lines an iteration and reports
// the time per line (items) and "allocations_per_line": the calls of
// operator new of a table of kLines lines less those of a table of one line,
// over kLines - 1, so that the headings do not count. The records cases
// count the allocations of one record made again in a reused Record.

#include <benchmark/benchmark.h>

#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "allocation_counter.h"
#include "catalog/catalog_file.h"
#include "catalog/object_lookup.h"
#include "console/console.h"
#include "console/scripted_console.h"
#include "format/angle_format.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "menu/menu_table_sink.h"
#include "tables/daily_configuration_table.h"
#include "tables/navigation_table.h"
#include "tables/physical_table.h"
#include "tables/positions_table.h"
#include "tables/rise_set_table.h"
#include "tables/sidereal_time_table.h"

namespace astrotab {

namespace {

constexpr int kLines = 100;
constexpr double kStart = 2447892.5;  // 1990 January 1

// Where the screen goes: nowhere, at no cost beyond the stream's own.
class DiscardingBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A scripted console on a discarding stream, installed while it lives.
class NullScreen {
 public:
  NullScreen() : out_(&buffer_), console_(in_, out_) { InstallConsole(&console_); }
  ~NullScreen() { InstallConsole(nullptr); }
  NullScreen(const NullScreen&) = delete;
  NullScreen& operator=(const NullScreen&) = delete;

 private:
  DiscardingBuffer buffer_;
  std::istringstream in_;
  std::ostream out_;
  ScriptedConsole console_;
};

// Runs `table(lines)` as the benchmark and reports per line.
template <typename Table>
void RunTable(benchmark::State& state, Table table) {
  const NullScreen screen;
  table(1);  // every cache and buffer warm
  const long beforeOne = AllocationCount();
  table(1);
  const long one = AllocationCount() - beforeOne;
  const long beforeMany = AllocationCount();
  table(kLines);
  const long many = AllocationCount() - beforeMany;
  for (auto _ : state) table(kLines);
  state.counters["allocations_per_line"] = static_cast<double>(many - one) / (kLines - 1);
  state.SetItemsProcessed(state.iterations() * kLines);
}

ObjectDescriptor Looked(CatalogInMemory& catalog, const char* name) {
  ObjectDescriptor object;
  LookupObject(catalog, ToName8(name), object);
  return object;
}

// F3: apparent places of the Moon, a line every 15 minutes.
void BM_PositionsLines(benchmark::State& state) {
  Engine engine(EditionSet::BuiltIn());
  CatalogInMemory catalog;
  OutputFile file;
  const ObjectDescriptor moon = Looked(catalog, "MOON    ");
  RunTable(state, [&](int lines) {
    MenuTableSink sink(file);
    PositionsTable(engine, PositionsKind::kApparent, moon, TargetOf(catalog.page, moon.objectCode),
                   {kStart, 15.0 / 1440.0, lines}, sink);
  });
}
BENCHMARK(BM_PositionsLines);

// F4: the illumination of Mars, a line a day.
void BM_PhysicalLines(benchmark::State& state) {
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  CatalogInMemory catalog;
  OutputFile file;
  const ObjectDescriptor mars = Looked(catalog, "MARS    ");
  RunTable(state, [&](int lines) {
    MenuTableSink sink(file);
    PhysicalTable(engine, Body::kMars, mars, PhysicalTableKind::kIllumination, {kStart, 1.0, lines}, sink);
  });
}
BENCHMARK(BM_PhysicalLines);

// F5: sidereal time, a line an hour.
void BM_SiderealLines(benchmark::State& state) {
  const Engine engine(EditionSet::BuiltIn());
  OutputFile file;
  RunTable(state, [&](int lines) {
    MenuTableSink sink(file);
    SiderealTimeTable(engine, -90.0, {kStart, 1.0 / 24.0, lines}, sink);
  });
}
BENCHMARK(BM_SiderealLines);

// F6: the Sun at 40 N 90 W with its twilight, a line a day (the twilight
// table follows the lines).
void BM_RiseSetLines(benchmark::State& state) {
  Engine engine(EditionSet::BuiltIn(), kRiseSetAccuracy);
  CatalogInMemory catalog;
  OutputFile file;
  const ObjectDescriptor sun = Looked(catalog, "SUN     ");
  const Result<Target> target = TargetOf(catalog.page, sun.objectCode);
  RunTable(state, [&](int lines) {
    MenuTableSink sink(file);
    TwilightDays days;
    RiseSetTable(engine, sun, target, kStart, lines, {40.0, -90.0, -6.0}, true, sink, days);
    TwilightTable(days, sink);
  });
}
BENCHMARK(BM_RiseSetLines);

// F7 ALL: one table of the navigation list (about 30 lines above the
// horizon), an iteration per instant.
void BM_NavigationTableAll(benchmark::State& state) {
  Engine engine(EditionSet::BuiltIn(), kNavigationAccuracy);
  CatalogInMemory catalog;
  OutputFile file;
  const NullScreen screen;
  NavigationChoice all;
  all.all = true;
  // Instants 0.37 day apart, round again after 500 (185 days): every one
  // inside the built-in tables.
  constexpr int kInstants = 500;
  int k = 0;
  const long before = AllocationCount();
  for (auto _ : state) {
    MenuTableSink sink(file);
    NavigationTable(engine, catalog, all, 2448057.0 + 0.37 * k, 40.0, -90.0, sink);
    k = (k + 1) % kInstants;
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavigationTableAll);

// F8: the daily configuration of one date, an iteration per date.
void BM_ConfigurationTable(benchmark::State& state) {
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  CatalogInMemory catalog;
  OutputFile file;
  const NullScreen screen;
  // Dates three days apart, round again after 100 (300 days): every one
  // inside the built-in tables.
  constexpr int kDates = 100;
  int k = 0;
  const long before = AllocationCount();
  for (auto _ : state) {
    MenuTableSink sink(file);
    DailyConfigurationTable(engine, catalog, kStart + 3.0 * k, sink);
    k = (k + 1) % kDates;
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConfigurationTable);

void CountRecordAllocations(benchmark::State& state, long start) {
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - start), benchmark::Counter::kAvgIterations);
}

// A line of plain text: the date columns and three number fields.
void BM_RecordPlainLine(benchmark::State& state) {
  Record record;
  double jd = kStart;
  const long start = AllocationCount();
  for (auto _ : state) {
    record.Clear();
    record.At(2, DateTimeField(jd))
        .At(38, SexagesimalField(jd * 0.01, kRightAscensionField))
        .At(53, SexagesimalField(jd * 1e-5, kDeclinationField))
        .At(67, FixedField(jd * 1e-6, 12, 7));
    benchmark::DoNotOptimize(record.View().data());
    jd += 0.01;
  }
  CountRecordAllocations(state, start);
}
BENCHMARK(BM_RecordPlainLine);

// A line with box-drawing characters and values after them.
void BM_RecordBoxLine(benchmark::State& state) {
  Record record;
  double value = 1.0;
  const long start = AllocationCount();
  for (auto _ : state) {
    record.Clear();
    record.At(19, "║ F4 Tabulation Interval│                ║").At(44, FixedField(value, 10, 6, true));
    benchmark::DoNotOptimize(record.View().data());
    value += 0.001;
  }
  CountRecordAllocations(state, start);
}
BENCHMARK(BM_RecordBoxLine);

}  // namespace

}  // namespace astrotab
