#include "charts/chart_style.h"

#include <cmath>
#include <cstdio>

#include "format/julian_date.h"

namespace astrotab {

std::string_view MonthAbbreviation(int month) {
  if (month < 1 || month > 12) return "";
  return MonthNames.substr(static_cast<size_t>(3 * (month - 1)), 3);
}

void DrawChartTitle(cairo_t* cairo, const DrawingFonts& fonts, std::string_view title, std::string_view subtitle) {
  SetColour(cairo, kInk);
  SelectFont(cairo, fonts, FontWeight::kBold, kTitleSize);
  DrawText(cairo, kChartMargin, kTitleBaseline, title);
  SetColour(cairo, kGreyInk);
  SelectFont(cairo, fonts, FontWeight::kRegular, kSubtitleSize);
  DrawText(cairo, kChartMargin, kSubtitleBaseline, subtitle);
}

std::string ChartZoneName(double zoneHours) {
  if (zoneHours == 0.0) return "UT";
  const long minutes = std::lround(std::fabs(zoneHours) * 60.0);
  std::string name = zoneHours < 0.0 ? "UT-" : "UT+";
  name += std::to_string(minutes / 60);
  if (minutes % 60 != 0) {
    char text[8];
    std::snprintf(text, sizeof text, ":%02ld", minutes % 60);
    name += text;
  }
  return name;
}

void PaintPaper(cairo_t* cairo) {
  SetColour(cairo, kPaper);
  cairo_paint(cairo);
}

}  // namespace astrotab
