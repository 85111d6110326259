#include "charts/moon_chart.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "charts/chart_style.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// The calendar: a row for each month, a column for each day of the month.
constexpr int kMonths = 12;
constexpr int kDayColumns = 31;
constexpr double kMonthLabelWidth = 34.0;
constexpr double kGridLeft = kChartMargin + kMonthLabelWidth;
constexpr double kGridRight = kChartPage.width - kChartMargin;
constexpr double kCellWidth = (kGridRight - kGridLeft) / kDayColumns;
constexpr double kCellHeight = 24.0;
constexpr double kDayNumberBaseline = kSubtitleBaseline + 20.0;
constexpr double kGridTop = kDayNumberBaseline + 5.0;
constexpr double kGridBottom = kGridTop + kMonths * kCellHeight;
constexpr double kMoonRadius = 0.4 * kCellHeight;
constexpr double kPhaseRingGap = 1.6;
constexpr int kTerminatorPoints = 48;

// The list of the phases below it: a column for each phase, a row for each
// lunation (a row begins at a new Moon).
constexpr double kListHeadingBaseline = kGridBottom + 34.0;
constexpr double kListRowHeight = 12.5;
constexpr double kListColumnWidth = (kGridRight - kGridLeft) / kMoonPhaseCount;
constexpr double kKeyBaseline = kGridBottom + 14.0;

constexpr Colour kLitMoon{0.96, 0.91, 0.66};
constexpr Colour kDarkMoon{0.23, 0.25, 0.31};
constexpr Colour kMoonOutline{0.45, 0.47, 0.52};
constexpr Colour kGridShade{0.955, 0.96, 0.975};
constexpr std::array<Colour, kMoonPhaseCount> kPhaseColours = {{
    {0.10, 0.30, 0.75},  // new
    {0.05, 0.55, 0.35},  // first quarter
    {0.80, 0.30, 0.05},  // full
    {0.55, 0.20, 0.60},  // last quarter
}};
constexpr std::array<std::string_view, kMoonPhaseCount> kPhaseHeadings = {"New Moon", "First quarter", "Full Moon",
                                                                         "Last quarter"};

double CellLeft(int day) { return kGridLeft + (day - 1) * kCellWidth; }
double RowTop(int month) { return kGridTop + (month - 1) * kCellHeight; }

// A Moon of illuminated fraction k whose bright limb's midpoint lies at
// position angle `angle` (degrees from north through east), north up and
// east to the left.
void DrawMoon(cairo_t* cairo, double x, double y, double radius, double k, double angle) {
  SetColour(cairo, kDarkMoon);
  cairo_arc(cairo, x, y, radius, 0.0, 2.0 * kPi);
  cairo_fill(cairo);

  // In a frame whose x axis points to the bright limb: the lit half circle,
  // then back along the terminator, the half ellipse of semi-axis (1 - 2k) r.
  const double chi = angle * kRadiansPerDegree;
  cairo_save(cairo);
  cairo_translate(cairo, x, y);
  cairo_rotate(cairo, std::atan2(-std::cos(chi), -std::sin(chi)));
  const double fraction = std::fmin(1.0, std::fmax(0.0, k));
  const double e = 1.0 - 2.0 * fraction;
  cairo_arc(cairo, 0.0, 0.0, radius, -0.5 * kPi, 0.5 * kPi);
  for (int i = 1; i <= kTerminatorPoints; ++i) {
    const double phi = 0.5 * kPi - kPi * i / kTerminatorPoints;
    cairo_line_to(cairo, e * radius * std::cos(phi), radius * std::sin(phi));
  }
  cairo_close_path(cairo);
  cairo_restore(cairo);
  SetColour(cairo, kLitMoon);
  cairo_fill(cairo);

  SetColour(cairo, kMoonOutline);
  cairo_set_line_width(cairo, 0.4);
  cairo_arc(cairo, x, y, radius, 0.0, 2.0 * kPi);
  cairo_stroke(cairo);
}

void DrawGrid(cairo_t* cairo, const DrawingFonts& fonts) {
  // Every other month shaded, the day numbers above, the months at the left.
  for (int month = 1; month <= kMonths; ++month) {
    if (month % 2 == 0) {
      SetColour(cairo, kGridShade);
      cairo_rectangle(cairo, kChartMargin, RowTop(month), kGridRight - kChartMargin, kCellHeight);
      cairo_fill(cairo);
    }
    SetColour(cairo, kInk);
    SelectFont(cairo, fonts, FontWeight::kBold, kLabelSize);
    DrawText(cairo, kChartMargin + 2.0, RowTop(month) + 0.5 * kCellHeight + 3.0, MonthAbbreviation(month));
  }
  SetColour(cairo, kGreyInk);
  SelectFont(cairo, fonts, FontWeight::kRegular, kSmallLabelSize);
  for (int day = 1; day <= kDayColumns; ++day) {
    DrawText(cairo, CellLeft(day) + 0.5 * kCellWidth, kDayNumberBaseline, std::to_string(day), TextAlign::kCentre);
  }
  SetColour(cairo, kRule);
  cairo_set_line_width(cairo, 0.5);
  cairo_move_to(cairo, kChartMargin, kGridTop);
  cairo_line_to(cairo, kGridRight, kGridTop);
  cairo_move_to(cairo, kChartMargin, kGridBottom);
  cairo_line_to(cairo, kGridRight, kGridBottom);
  cairo_stroke(cairo);
}

// The phase falling on a day of zone time, if one does.
const MoonPhaseEvent* PhaseOfDay(const MoonChart& chart, const ChartDate& date) {
  for (const MoonPhaseEvent& phase : chart.phases) {
    const ZoneTime time = ZoneTimeOf(phase.jdUt, chart.year.zoneHours);
    if (time.date.month == date.month && time.date.day == date.day && time.date.year == date.year) return &phase;
  }
  return nullptr;
}

void DrawDays(cairo_t* cairo, const MoonChart& chart) {
  for (const MoonChartDay& day : chart.days) {
    const double x = CellLeft(day.date.day) + 0.5 * kCellWidth;
    const double y = RowTop(day.date.month) + 0.5 * kCellHeight;
    DrawMoon(cairo, x, y, kMoonRadius, day.illuminatedFraction, day.brightLimbAngleDeg);
    if (const MoonPhaseEvent* phase = PhaseOfDay(chart, day.date)) {
      SetColour(cairo, kPhaseColours[static_cast<size_t>(phase->phase)]);
      cairo_set_line_width(cairo, 1.2);
      cairo_arc(cairo, x, y, kMoonRadius + kPhaseRingGap, 0.0, 2.0 * kPi);
      cairo_stroke(cairo);
    }
  }
}

void DrawPhaseList(cairo_t* cairo, const DrawingFonts& fonts, const MoonChart& chart) {
  SetColour(cairo, kGreyInk);
  SelectFont(cairo, fonts, FontWeight::kRegular, kSmallLabelSize);
  DrawText(cairo, kGridLeft, kKeyBaseline,
           "A ring marks the day of a principal phase. The instants below are those at which the Moon's apparent "
           "ecliptic longitude less the Sun's is 0, 90, 180 and 270 degrees.");
  for (int column = 0; column < kMoonPhaseCount; ++column) {
    SetColour(cairo, kPhaseColours[static_cast<size_t>(column)]);
    SelectFont(cairo, fonts, FontWeight::kBold, kLabelSize);
    DrawText(cairo, kGridLeft + column * kListColumnWidth, kListHeadingBaseline,
             kPhaseHeadings[static_cast<size_t>(column)]);
  }
  SetColour(cairo, kInk);
  SelectFont(cairo, fonts, FontWeight::kRegular, kLabelSize);
  int row = 0;
  bool rowUsed = false;
  for (const MoonPhaseEvent& phase : chart.phases) {
    if (phase.phase == MoonPhase::kNew && rowUsed) {
      ++row;
      rowUsed = false;
    }
    const ZoneTime time = ZoneTimeOf(phase.jdUt, chart.year.zoneHours);
    char text[48];
    std::snprintf(text, sizeof text, "%.3s %2d  %s", MonthAbbreviation(time.date.month).data(), time.date.day,
                  time.TimeText().c_str());
    const double x = kGridLeft + static_cast<int>(phase.phase) * kListColumnWidth;
    DrawText(cairo, x, kListHeadingBaseline + (row + 1) * kListRowHeight, text);
    rowUsed = true;
  }
}

}  // namespace

void DrawMoonChart(cairo_t* cairo, const DrawingFonts& fonts, const MoonChart& chart) {
  PaintPaper(cairo);
  const std::string zone = ChartZoneName(chart.year.zoneHours);
  DrawChartTitle(cairo, fonts, "The Moon in " + std::to_string(chart.year.year),
                 "Each day's Moon at 12h " + zone +
                     ", lit as seen from the Earth: north up, east to the left, as in the sky. Times in " + zone +
                     ".");
  DrawGrid(cairo, fonts);
  DrawDays(cairo, chart);
  DrawPhaseList(cairo, fonts, chart);
}

}  // namespace astrotab
