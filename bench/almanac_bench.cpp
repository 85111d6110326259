// Benchmarks of the almanac's daily pages: a whole year (122 page pairs,
// 52,560 hourly places of the Sun, the Moon and four planets, the stars and
// the events of every page), as text and as PDF, and one page's figures.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "almanac/almanac_layout.h"
#include "almanac/almanac_output.h"
#include "almanac/almanac_pdf.h"
#include "astrotab/almanac.h"
#include "format/date_text.h"

namespace astrotab {

namespace {

constexpr int kYear = 2027;
constexpr int kYearPages = 122;

std::vector<TextPage> YearPages(Engine& engine) {
  std::vector<TextPage> pages;
  AlmanacPage page;
  AlmanacEvents events;
  const double first = JulianDateOfCalendarDay(kYear, 1, 1);
  for (int p = 0; p < kYearPages; ++p) {
    const double day = first + kAlmanacDays * p;
    if (ComputeAlmanacPage(engine, day, page) != Status::kOk || ComputeAlmanacEvents(engine, day, events) != Status::kOk)
      return {};
    for (TextPage& text : ComposeAlmanacPages(page, events)) pages.push_back(std::move(text));
  }
  return pages;
}

void BM_AlmanacYearText(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine;
    const std::string text = AlmanacText(YearPages(engine));
    if (text.empty()) state.SkipWithError("the year's editions are not there");
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * kYearPages);
}
BENCHMARK(BM_AlmanacYearText)->Unit(benchmark::kMillisecond);

void BM_AlmanacYearPdf(benchmark::State& state) {
  for (auto _ : state) {
    Engine engine;
    const std::vector<TextPage> pages = YearPages(engine);
    if (pages.empty()) state.SkipWithError("the year's editions are not there");
    const PdfDocument pdf = RenderAlmanacPdf(pages, Paper::kA4);
    if (!pdf.ok) state.SkipWithError(pdf.error.c_str());
    benchmark::DoNotOptimize(pdf.bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kYearPages);
}
BENCHMARK(BM_AlmanacYearPdf)->Unit(benchmark::kMillisecond);

// The figures of one page: 438 hourly places, the stars, the passages, the
// Moon's age and phase.
void BM_AlmanacPageFigures(benchmark::State& state) {
  Engine engine;
  AlmanacPage page;
  const double first = JulianDateOfCalendarDay(kYear, 1, 1);
  int p = 0;
  for (auto _ : state) {
    if (ComputeAlmanacPage(engine, first + kAlmanacDays * (p++ % kYearPages), page) != Status::kOk)
      state.SkipWithError("the year's editions are not there");
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(BM_AlmanacPageFigures)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace astrotab
