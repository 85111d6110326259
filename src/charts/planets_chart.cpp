#include "charts/planets_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "charts/chart_style.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// The plot: elongation across (180 degrees west at the left, the Sun in the
// middle, 180 east at the right), the days of the year down.
constexpr double kSideLabelWidth = 30.0;
constexpr double kPlotLeft = kChartMargin + kSideLabelWidth;
constexpr double kPlotRight = kChartPage.width - kChartMargin - kSideLabelWidth;
constexpr double kPlotCentre = 0.5 * (kPlotLeft + kPlotRight);
constexpr double kPointsPerDegree = (kPlotRight - kPlotLeft) / (2.0 * kHalfTurnDegrees);
constexpr double kAxisLabelBaseline = kSubtitleBaseline + 22.0;
constexpr double kPlotTop = kAxisLabelBaseline + 6.0;
constexpr double kLegendHeight = 30.0;
constexpr double kPlotBottom = kChartPage.height - kChartMargin - kLegendHeight;
constexpr double kGridStepDegrees = 30.0;

// The line's width from the magnitude: brighter, wider.
constexpr double kWidthAtMagnitudeZero = 1.6;
constexpr double kWidthPerMagnitude = 0.55;
constexpr double kThinnest = 0.5;
constexpr double kWidest = 4.5;

constexpr double kMarkerRadius = 2.6;
constexpr double kEventLabelLeading = 8.0;

constexpr Colour kMorningTint{0.93, 0.95, 0.99};
constexpr Colour kEveningTint{0.99, 0.95, 0.92};
constexpr Colour kSunLine{0.95, 0.70, 0.10};
constexpr std::array<Colour, kChartPlanetCount> kPlanetColours = {{
    {0.50, 0.42, 0.34},  // Mercury
    {0.85, 0.62, 0.02},  // Venus
    {0.82, 0.14, 0.10},  // Mars
    {0.30, 0.32, 0.80},  // Jupiter
    {0.05, 0.55, 0.52},  // Saturn
}};

double XOf(double elongationDeg) { return kPlotCentre - elongationDeg * kPointsPerDegree; }

struct PlotScale {
  double pointsPerDay = 1.0;
  double firstJdUt = 0.0;
  double YOf(double jdUt) const { return kPlotTop + (jdUt - firstJdUt) * pointsPerDay; }
};

double WidthOf(double magnitude) {
  return std::clamp(kWidthAtMagnitudeZero - kWidthPerMagnitude * magnitude, kThinnest, kWidest);
}

size_t PlanetIndex(Body body) {
  for (size_t p = 0; p < kChartPlanets.size(); ++p) {
    if (kChartPlanets[p] == body) return p;
  }
  return 0;
}

void DrawFrame(cairo_t* cairo, const DrawingFonts& fonts, const PlanetsChart& chart, const PlotScale& scale) {
  const double height = kPlotBottom - kPlotTop;
  SetColour(cairo, kMorningTint);
  cairo_rectangle(cairo, kPlotLeft, kPlotTop, kPlotCentre - kPlotLeft, height);
  cairo_fill(cairo);
  SetColour(cairo, kEveningTint);
  cairo_rectangle(cairo, kPlotCentre, kPlotTop, kPlotRight - kPlotCentre, height);
  cairo_fill(cairo);

  // Every 30 degrees, labelled above.
  SelectFont(cairo, fonts, FontWeight::kRegular, kSmallLabelSize);
  for (double degrees = -kHalfTurnDegrees; degrees <= kHalfTurnDegrees; degrees += kGridStepDegrees) {
    const double x = XOf(degrees);
    SetColour(cairo, kRule);
    cairo_set_line_width(cairo, 0.4);
    cairo_move_to(cairo, x, kPlotTop);
    cairo_line_to(cairo, x, kPlotBottom);
    cairo_stroke(cairo);
    SetColour(cairo, kGreyInk);
    std::string label = "Sun";
    if (degrees != 0.0) label = std::to_string(static_cast<int>(std::fabs(degrees))) + (degrees > 0.0 ? "° W" : "° E");
    DrawText(cairo, x, kAxisLabelBaseline, label, TextAlign::kCentre);
  }
  SelectFont(cairo, fonts, FontWeight::kBold, kLabelSize);
  SetColour(cairo, kGreyInk);
  DrawText(cairo, kPlotLeft + 4.0, kAxisLabelBaseline - 11.0, "West of the Sun: the morning sky");
  DrawText(cairo, kPlotRight - 4.0, kAxisLabelBaseline - 11.0, "East of the Sun: the evening sky", TextAlign::kRight);

  // The first of every month, labelled at both sides.
  SelectFont(cairo, fonts, FontWeight::kRegular, kLabelSize);
  for (int month = 1; month <= 12; ++month) {
    const double y = scale.YOf(chart.year.DayJdUt(0, 0.0) + DaysBeforeMonth(chart.year.year, month));
    SetColour(cairo, kRule);
    cairo_set_line_width(cairo, 0.4);
    cairo_move_to(cairo, kPlotLeft, y);
    cairo_line_to(cairo, kPlotRight, y);
    cairo_stroke(cairo);
    SetColour(cairo, kInk);
    const double middle = y + 0.5 * 30.0 * scale.pointsPerDay + 3.0;
    DrawText(cairo, kPlotLeft - 4.0, middle, MonthAbbreviation(month), TextAlign::kRight);
    DrawText(cairo, kPlotRight + 4.0, middle, MonthAbbreviation(month));
  }
  SetColour(cairo, kSunLine);
  cairo_set_line_width(cairo, 1.2);
  cairo_move_to(cairo, kPlotCentre, kPlotTop);
  cairo_line_to(cairo, kPlotCentre, kPlotBottom);
  cairo_stroke(cairo);
  SetColour(cairo, kGreyInk);
  cairo_set_line_width(cairo, 0.6);
  cairo_rectangle(cairo, kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, height);
  cairo_stroke(cairo);
}

void DrawCurves(cairo_t* cairo, const PlanetsChart& chart, const PlotScale& scale) {
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
  for (size_t p = 0; p < kChartPlanets.size(); ++p) {
    SetColour(cairo, kPlanetColours[p]);
    for (size_t d = 0; d + 1 < chart.days.size(); ++d) {
      const BodyConfiguration& a = chart.days[d].planets[p];
      const BodyConfiguration& b = chart.days[d + 1].planets[p];
      // Across the opposition the line leaves at one side and comes back at
      // the other.
      if (std::fabs(a.elongationDeg - b.elongationDeg) > kHalfTurnDegrees) continue;
      cairo_set_line_width(cairo, WidthOf(0.5 * (a.magnitude + b.magnitude)));
      cairo_move_to(cairo, XOf(a.elongationDeg), scale.YOf(chart.days[d].jdUt));
      cairo_line_to(cairo, XOf(b.elongationDeg), scale.YOf(chart.days[d + 1].jdUt));
      cairo_stroke(cairo);
    }
  }
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
}

struct Box {
  double left, top, right, bottom;
  bool Meets(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

std::string_view ShortEventName(PlanetEventKind kind) {
  switch (kind) {
    case PlanetEventKind::kConjunction: return "conjunction";
    case PlanetEventKind::kInferiorConjunction: return "inferior conj.";
    case PlanetEventKind::kSuperiorConjunction: return "superior conj.";
    case PlanetEventKind::kOpposition: return "opposition";
  }
  return "";
}

// The markers, and their labels where no other label stands: beside the
// marker towards the middle of the plot, moved down a line at a time.
void DrawEvents(cairo_t* cairo, const DrawingFonts& fonts, const PlanetsChart& chart, const PlotScale& scale) {
  std::vector<Box> placed;
  SelectFont(cairo, fonts, FontWeight::kBold, kSmallLabelSize);
  for (const PlanetEvent& event : chart.events) {
    const size_t p = PlanetIndex(event.body);
    const double x = XOf(event.elongationDeg);
    const double y = scale.YOf(event.jdUt);
    SetColour(cairo, kPaper);
    cairo_arc(cairo, x, y, kMarkerRadius + 0.8, 0.0, 2.0 * kPi);
    cairo_fill(cairo);
    SetColour(cairo, kPlanetColours[p]);
    cairo_arc(cairo, x, y, kMarkerRadius, 0.0, 2.0 * kPi);
    cairo_fill(cairo);

    const ZoneTime time = ZoneTimeOf(event.jdUt, chart.year.zoneHours);
    char text[96];
    std::snprintf(text, sizeof text, "%s %s %.3s %d", std::string(BodyName(event.body)).c_str(),
                  std::string(ShortEventName(event.kind)).c_str(), MonthAbbreviation(time.date.month).data(),
                  time.date.day);
    const double width = TextWidth(cairo, text);
    // Labels of the conjunctions to the right of the Sun's line; those of
    // the oppositions inwards from the edge they stand at.
    const bool leftward = x > kPlotCentre + 20.0 * kPointsPerDegree;
    double left = leftward ? x - kMarkerRadius - 3.0 - width : x + kMarkerRadius + 3.0;
    left = std::clamp(left, kPlotLeft + 2.0, kPlotRight - 2.0 - width);
    double baseline = y + 2.3;
    Box box{left - 1.0, baseline - kSmallLabelSize, left + width + 1.0, baseline + 2.0};
    for (int tries = 0; tries < 40 && std::any_of(placed.begin(), placed.end(), [&](const Box& b) { return b.Meets(box); });
         ++tries) {
      baseline += kEventLabelLeading;
      box.top += kEventLabelLeading;
      box.bottom += kEventLabelLeading;
    }
    placed.push_back(box);
    SetColour(cairo, kPaper);
    cairo_rectangle(cairo, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(cairo);
    SetColour(cairo, kPlanetColours[p]);
    DrawText(cairo, left, baseline, text);
  }
}

void DrawLegend(cairo_t* cairo, const DrawingFonts& fonts) {
  const double baseline = kPlotBottom + 18.0;
  double x = kPlotLeft;
  SelectFont(cairo, fonts, FontWeight::kBold, kLabelSize);
  for (size_t p = 0; p < kChartPlanets.size(); ++p) {
    SetColour(cairo, kPlanetColours[p]);
    cairo_set_line_width(cairo, 2.5);
    cairo_move_to(cairo, x, baseline - 3.0);
    cairo_line_to(cairo, x + 16.0, baseline - 3.0);
    cairo_stroke(cairo);
    const std::string name(BodyName(kChartPlanets[p]));
    DrawText(cairo, x + 20.0, baseline, name);
    x += 28.0 + TextWidth(cairo, name);
  }
  // The widths of a few magnitudes.
  SetColour(cairo, kGreyInk);
  SelectFont(cairo, fonts, FontWeight::kRegular, kSmallLabelSize);
  x += 12.0;
  DrawText(cairo, x, baseline, "magnitude:");
  x += TextWidth(cairo, "magnitude:") + 6.0;
  for (const double magnitude : {-4.0, -2.0, 0.0, 2.0}) {
    SetColour(cairo, kInk);
    cairo_set_line_width(cairo, WidthOf(magnitude));
    cairo_move_to(cairo, x, baseline - 3.0);
    cairo_line_to(cairo, x + 16.0, baseline - 3.0);
    cairo_stroke(cairo);
    char text[16];
    std::snprintf(text, sizeof text, "%+.0f", magnitude);
    SetColour(cairo, kGreyInk);
    DrawText(cairo, x + 20.0, baseline, magnitude == 0.0 ? "0" : text);
    x += 42.0;
  }
  SetColour(cairo, kGreyInk);
  DrawText(cairo, x + 8.0, baseline, "dots: conjunctions and oppositions (in longitude)");
}

}  // namespace

double DaysBeforeMonth(int year, int month) {
  static constexpr std::array<int, 12> kCommon = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int index = std::clamp(month, 1, 12) - 1;
  return kCommon[static_cast<size_t>(index)] + ((leap && month > 2) ? 1 : 0);
}

void DrawPlanetsChart(cairo_t* cairo, const DrawingFonts& fonts, const PlanetsChart& chart) {
  PaintPaper(cairo);
  const std::string zone = ChartZoneName(chart.year.zoneHours);
  DrawChartTitle(cairo, fonts, "The planets and the Sun in " + std::to_string(chart.year.year),
                 "Each planet's angle from the Sun at 0h " + zone +
                     " of every day, seen from the Earth's centre; the brighter the planet, the wider its line. "
                     "Dates in " + zone + ".");
  PlotScale scale;
  scale.firstJdUt = chart.year.DayJdUt(0, 0.0);
  scale.pointsPerDay = (kPlotBottom - kPlotTop) / chart.year.Days();
  DrawFrame(cairo, fonts, chart, scale);
  DrawCurves(cairo, chart, scale);
  DrawEvents(cairo, fonts, chart, scale);
  DrawLegend(cairo, fonts);
}

}  // namespace astrotab
