#include "charts/daylight_chart.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "charts/chart_style.h"
#include "charts/planets_chart.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// The plot: the days of the year across, the hours of zone time up (0 h at
// the bottom, 24 h at the top).
constexpr double kHourLabelWidth = 30.0;
constexpr double kPlotLeft = kChartMargin + kHourLabelWidth;
constexpr double kPlotRight = kChartPage.width - kChartMargin - kHourLabelWidth;
constexpr double kPlotTop = kSubtitleBaseline + 12.0;
constexpr double kLegendHeight = 40.0;
constexpr double kPlotBottom = kChartPage.height - kChartMargin - kLegendHeight;
constexpr double kHourStep = 2.0;
constexpr double kMoonMarkRadius = 0.95;

// The bands from the deepest: night, astronomical, nautical and civil
// twilight, day.
constexpr int kBands = 5;
constexpr std::array<Colour, kBands> kBandColours = {{
    {0.08, 0.11, 0.22},  // night
    {0.17, 0.23, 0.40},  // astronomical twilight
    {0.31, 0.40, 0.62},  // nautical twilight
    {0.55, 0.64, 0.82},  // civil twilight
    {0.99, 0.95, 0.78},  // day
}};
constexpr std::array<std::string_view, kBands> kBandNames = {"night", "astronomical twilight", "nautical twilight",
                                                            "civil twilight", "day"};
constexpr Colour kMoonriseColour{0.90, 0.35, 0.20};
constexpr Colour kMoonsetColour{0.15, 0.70, 0.60};
constexpr Colour kGridOnBands{0.5, 0.5, 0.55};
constexpr Colour kPolarLabel{0.95, 0.95, 1.0};

struct PlotScale {
  double pointsPerDay = 1.0;
  double XOfDay(double day) const { return kPlotLeft + day * pointsPerDay; }
  static double YOfHour(double hours) { return kPlotBottom - hours / kHoursPerDay * (kPlotBottom - kPlotTop); }
};

// The hours of zone time of an event of the date, from its midnight.
double HoursOf(const CrossingEvent& event, double localMidnight) {
  return (event.jd - localMidnight) * kHoursPerDay;
}

bool Occurs(const CrossingEvent& event) { return event.kind == EventKind::kOccurs && std::isfinite(event.jd); }

// The spans of the date (hours from its midnight) in which the Sun stands
// above an altitude, from the crossings of the morning and the evening.
struct Spans {
  std::array<std::pair<double, double>, 2> spans{};
  int count = 0;
  void Add(double from, double to) { spans[static_cast<size_t>(count++)] = {from, to}; }
};

Spans AboveSpans(const CrossingEvent& up, const CrossingEvent& down, double localMidnight) {
  Spans result;
  const bool allDay = up.kind == EventKind::kAlwaysUp || up.kind == EventKind::kAllNight ||
                      up.kind == EventKind::kAboveDepression;
  if (allDay) {
    result.Add(0.0, kHoursPerDay);
    return result;
  }
  const bool rises = Occurs(up);
  const bool sets = Occurs(down);
  if (rises && sets) {
    const double from = HoursOf(up, localMidnight);
    const double to = HoursOf(down, localMidnight);
    if (from <= to) {
      result.Add(from, to);
    } else {  // set in the morning, up again in the evening
      result.Add(0.0, to);
      result.Add(from, kHoursPerDay);
    }
  } else if (rises) {  // up through the midnight at the end
    result.Add(HoursOf(up, localMidnight), kHoursPerDay);
  } else if (sets) {  // up since the midnight at the start
    result.Add(0.0, HoursOf(down, localMidnight));
  }
  return result;
}

// A band's span on a run of days: drawn as one shape, its edges through the
// middle of each day, so that no seam shows between the days.
struct Run {
  size_t first = 0;
  std::vector<std::pair<double, double>> spans;  // hours, one per day from `first`
};

// Two days' spans belong to one shape when neither edge jumps: across a
// jump (the first day of the midnight sun, a set moving past midnight) the
// shape ends at the day's edge and a new one begins.
constexpr double kLargestStep = 2.0;  // hours
bool Continues(const std::pair<double, double>& before, const std::pair<double, double>& after) {
  return std::fabs(after.first - before.first) < kLargestStep && std::fabs(after.second - before.second) < kLargestStep;
}

void FillRun(cairo_t* cairo, const Run& run, const PlotScale& scale) {
  const size_t count = run.spans.size();
  const auto x = [&](size_t k) { return scale.XOfDay(static_cast<double>(run.first + k) + 0.5); };
  const double left = scale.XOfDay(static_cast<double>(run.first));
  const double right = scale.XOfDay(static_cast<double>(run.first + count));
  cairo_move_to(cairo, left, PlotScale::YOfHour(run.spans.front().second));
  for (size_t k = 0; k < count; ++k) cairo_line_to(cairo, x(k), PlotScale::YOfHour(run.spans[k].second));
  cairo_line_to(cairo, right, PlotScale::YOfHour(run.spans.back().second));
  cairo_line_to(cairo, right, PlotScale::YOfHour(run.spans.back().first));
  for (size_t k = count; k-- > 0;) cairo_line_to(cairo, x(k), PlotScale::YOfHour(run.spans[k].first));
  cairo_line_to(cairo, left, PlotScale::YOfHour(run.spans.front().first));
  cairo_close_path(cairo);
}

// The spans of a band on every day (the day band above the horizon, the
// twilights above their depressions).
std::vector<Spans> BandSpans(const DaylightChart& chart, int band) {
  std::vector<Spans> spans;
  spans.reserve(chart.days.size());
  for (const DaylightDay& day : chart.days) {
    if (band == kBands - 1) {
      spans.push_back(AboveSpans(day.sun.rise, day.sun.set, day.sun.localMidnight));
    } else {
      const auto twilight = static_cast<size_t>(kTwilightKinds - band);
      spans.push_back(AboveSpans(day.sun.morning[twilight], day.sun.evening[twilight], day.sun.localMidnight));
    }
  }
  return spans;
}

void DrawBands(cairo_t* cairo, const DaylightChart& chart, const PlotScale& scale) {
  SetColour(cairo, kBandColours[0]);
  cairo_rectangle(cairo, kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop);
  cairo_fill(cairo);
  // Astronomical, nautical and civil twilight, then the day, each over the
  // one before; a day's first span and its second (the Sun down over the
  // middle of the date) each make shapes of their own.
  for (int band = 1; band < kBands; ++band) {
    const std::vector<Spans> spans = BandSpans(chart, band);
    SetColour(cairo, kBandColours[static_cast<size_t>(band)]);
    for (int slot = 0; slot < 2; ++slot) {
      Run run;
      const auto flush = [&] {
        if (!run.spans.empty()) FillRun(cairo, run, scale);
        run.spans.clear();
      };
      for (size_t d = 0; d < spans.size(); ++d) {
        if (slot >= spans[d].count) {
          flush();
          continue;
        }
        std::pair<double, double> span = spans[d].spans[static_cast<size_t>(slot)];
        span = {std::fmax(span.first, 0.0), std::fmin(span.second, kHoursPerDay)};
        const bool joins = !run.spans.empty() && spans[d].count == spans[d - 1].count && Continues(run.spans.back(), span);
        if (!joins) {
          flush();
          run.first = d;
        }
        run.spans.push_back(span);
      }
      flush();
    }
    cairo_fill(cairo);
  }
}

void DrawMoonMarks(cairo_t* cairo, const DaylightChart& chart, const PlotScale& scale) {
  for (size_t d = 0; d < chart.days.size(); ++d) {
    const DayEvents& moon = chart.days[d].moon;
    const double x = scale.XOfDay(static_cast<double>(d) + 0.5);
    for (const auto& [event, colour] : {std::pair{&moon.rise, kMoonriseColour}, std::pair{&moon.set, kMoonsetColour}}) {
      if (!Occurs(*event)) continue;
      SetColour(cairo, colour);
      cairo_arc(cairo, x, PlotScale::YOfHour(HoursOf(*event, moon.localMidnight)), kMoonMarkRadius, 0.0, 2.0 * kPi);
      cairo_fill(cairo);
    }
  }
}

// Runs of days with the Sun up all day or down all day, named over them.
void DrawPolarLabels(cairo_t* cairo, const DrawingFonts& fonts, const DaylightChart& chart, const PlotScale& scale) {
  SelectFont(cairo, fonts, FontWeight::kBold, kLabelSize);
  const auto labelRuns = [&](EventKind kind, std::string_view text, const Colour& colour) {
    size_t d = 0;
    while (d < chart.days.size()) {
      if (chart.days[d].sun.rise.kind != kind) {
        ++d;
        continue;
      }
      size_t end = d;
      while (end < chart.days.size() && chart.days[end].sun.rise.kind == kind) ++end;
      const double middle = scale.XOfDay(0.5 * static_cast<double>(d + end));
      if (TextWidth(cairo, text) < scale.pointsPerDay * static_cast<double>(end - d)) {
        SetColour(cairo, colour);
        DrawText(cairo, middle, PlotScale::YOfHour(12.0) + 3.0, text, TextAlign::kCentre);
      }
      d = end;
    }
  };
  labelRuns(EventKind::kAlwaysUp, "midnight sun", kInk);
  labelRuns(EventKind::kNeverUp, "polar night", kPolarLabel);
}

void DrawAxes(cairo_t* cairo, const DrawingFonts& fonts, const DaylightChart& chart, const PlotScale& scale) {
  SelectFont(cairo, fonts, FontWeight::kRegular, kSmallLabelSize);
  for (double hours = 0.0; hours <= kHoursPerDay; hours += kHourStep) {
    const double y = PlotScale::YOfHour(hours);
    SetColour(cairo, kGridOnBands);
    cairo_set_line_width(cairo, 0.3);
    cairo_move_to(cairo, kPlotLeft, y);
    cairo_line_to(cairo, kPlotRight, y);
    cairo_stroke(cairo);
    char text[8];
    std::snprintf(text, sizeof text, "%02dh", static_cast<int>(hours));
    SetColour(cairo, kInk);
    DrawText(cairo, kPlotLeft - 4.0, y + 2.3, text, TextAlign::kRight);
    DrawText(cairo, kPlotRight + 4.0, y + 2.3, text);
  }
  SelectFont(cairo, fonts, FontWeight::kRegular, kLabelSize);
  for (int month = 1; month <= 12; ++month) {
    const double first = DaysBeforeMonth(chart.year.year, month);
    const double x = scale.XOfDay(first);
    SetColour(cairo, kGridOnBands);
    cairo_set_line_width(cairo, 0.3);
    cairo_move_to(cairo, x, kPlotTop);
    cairo_line_to(cairo, x, kPlotBottom);
    cairo_stroke(cairo);
    const double next = month < 12 ? DaysBeforeMonth(chart.year.year, month + 1) : chart.year.Days();
    SetColour(cairo, kInk);
    DrawText(cairo, scale.XOfDay(0.5 * (first + next)), kPlotBottom + 11.0, MonthAbbreviation(month),
             TextAlign::kCentre);
  }
  SetColour(cairo, kGreyInk);
  cairo_set_line_width(cairo, 0.6);
  cairo_rectangle(cairo, kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop);
  cairo_stroke(cairo);
}

void DrawLegend(cairo_t* cairo, const DrawingFonts& fonts) {
  const double baseline = kPlotBottom + 30.0;
  double x = kPlotLeft;
  SelectFont(cairo, fonts, FontWeight::kRegular, kSmallLabelSize);
  for (int band = kBands - 1; band >= 0; --band) {
    SetColour(cairo, kBandColours[static_cast<size_t>(band)]);
    cairo_rectangle(cairo, x, baseline - 6.5, 14.0, 8.0);
    cairo_fill_preserve(cairo);
    SetColour(cairo, kGreyInk);
    cairo_set_line_width(cairo, 0.4);
    cairo_stroke(cairo);
    SetColour(cairo, kInk);
    DrawText(cairo, x + 18.0, baseline, kBandNames[static_cast<size_t>(band)]);
    x += 30.0 + TextWidth(cairo, kBandNames[static_cast<size_t>(band)]);
  }
  for (const auto& [colour, name] : {std::pair{kMoonriseColour, "moonrise"}, std::pair{kMoonsetColour, "moonset"}}) {
    SetColour(cairo, colour);
    cairo_arc(cairo, x + 4.0, baseline - 2.5, 2.0, 0.0, 2.0 * kPi);
    cairo_fill(cairo);
    SetColour(cairo, kInk);
    DrawText(cairo, x + 10.0, baseline, name);
    x += 22.0 + TextWidth(cairo, name);
  }
  SetColour(cairo, kGreyInk);
  DrawText(cairo, x + 6.0, baseline, "twilight: the Sun's centre 6, 12, 18 degrees below the horizon");
}

std::string PlaceText(const DaylightPlace& place) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f° %s, %.2f° %s", std::fabs(place.latitudeDeg),
                place.latitudeDeg < 0.0 ? "S" : "N", std::fabs(place.longitudeDeg),
                place.longitudeDeg < 0.0 ? "W" : "E");
  return text;
}

std::string_view EventWord(int index) {
  static constexpr std::array<std::string_view, 8> kWords = {
      "rise", "set", "civil_dawn", "civil_dusk", "nautical_dawn", "nautical_dusk", "astronomical_dawn",
      "astronomical_dusk"};
  return kWords[static_cast<size_t>(index)];
}

}  // namespace

Status ComputeDaylightChart(Engine& engine, const ChartYear& year, const DaylightPlace& place, DaylightChart& chart) {
  chart = DaylightChart{};
  chart.year = year;
  chart.place = place;
  const int days = year.Days();
  const Observer observer{place.latitudeDeg, place.longitudeDeg, year.zoneHours};
  // Noon of January 1 names the first date, whatever the zone.
  const double firstDate = year.DayJdUt(0, 12.0);
  std::vector<DayEvents> sun(static_cast<size_t>(days)), moon(static_cast<size_t>(days));
  engine.SetAccuracy(kDaylightAccuracy);
  Status status = EventsOfDates(engine, Body::kSun, observer, kDaylightConvention, firstDate, sun);
  if (status != Status::kOk) return status;
  status = EventsOfDates(engine, Body::kMoon, observer, kDaylightConvention, firstDate, moon);
  if (status != Status::kOk) return status;
  chart.days.resize(static_cast<size_t>(days));
  for (int d = 0; d < days; ++d) {
    DaylightDay& day = chart.days[static_cast<size_t>(d)];
    day.date = year.DateOfDay(d);
    day.sun = sun[static_cast<size_t>(d)];
    day.moon = moon[static_cast<size_t>(d)];
  }
  return Status::kOk;
}

std::string DaylightChartCsv(const DaylightChart& chart) {
  std::string csv = "date,body,event,kind,jd,time,azimuth_deg\n";
  const auto line = [&](const ZoneTime& date, std::string_view body, int event, const CrossingEvent& crossing,
                        bool azimuth) {
    const bool occurs = crossing.kind == EventKind::kOccurs;
    csv += date.DateText() + ',' + std::string(body) + ',' + std::string(EventWord(event)) + ',' +
           std::string(EventKindName(crossing.kind)) + ',' + (occurs ? CsvNumber(crossing.jd) : "") + ',' +
           (occurs ? ZoneTimeOf(crossing.jd, chart.year.zoneHours).TimeText() : "") + ',' +
           (occurs && azimuth ? CsvNumber(crossing.azimuthDeg) : "") + '\n';
  };
  for (const DaylightDay& day : chart.days) {
    ZoneTime date;
    date.date = day.date;
    line(date, "Sun", 0, day.sun.rise, true);
    line(date, "Sun", 1, day.sun.set, true);
    for (int k = 0; k < kTwilightKinds; ++k) {
      line(date, "Sun", 2 + 2 * k, day.sun.morning[static_cast<size_t>(k)], false);
      line(date, "Sun", 3 + 2 * k, day.sun.evening[static_cast<size_t>(k)], false);
    }
    line(date, "Moon", 0, day.moon.rise, true);
    line(date, "Moon", 1, day.moon.set, true);
  }
  return csv;
}

void DrawDaylightChart(cairo_t* cairo, const DrawingFonts& fonts, const DaylightChart& chart) {
  PaintPaper(cairo);
  const std::string zone = ChartZoneName(chart.year.zoneHours);
  DrawChartTitle(cairo, fonts,
                 "Daylight and twilight in " + std::to_string(chart.year.year) + " at " + PlaceText(chart.place),
                 "Sunrise and sunset (the upper limb on the horizon, 34' of refraction) and twilight, with "
                 "moonrise and moonset, in " + zone + " on every day of the year.");
  PlotScale scale;
  scale.pointsPerDay = (kPlotRight - kPlotLeft) / chart.year.Days();
  DrawBands(cairo, chart, scale);
  DrawAxes(cairo, fonts, chart, scale);
  DrawMoonMarks(cairo, chart, scale);
  DrawPolarLabels(cairo, fonts, chart, scale);
  DrawLegend(cairo, fonts);
}

}  // namespace astrotab
