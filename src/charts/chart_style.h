#pragma once
// What the three charts share on the page: its size, the margins and the
// title lines, the type sizes, the colours and the months' names.

#include <string>
#include <string_view>

#include "drawing/drawing.h"

namespace astrotab {

// ISO 216 A4 turned on its side, points (297 mm x 210 mm).
inline constexpr PageSize kChartPage{841.8898, 595.2756};
inline constexpr double kChartMargin = 28.0;

inline constexpr double kTitleSize = 15.0;
inline constexpr double kSubtitleSize = 8.5;
inline constexpr double kLabelSize = 8.0;
inline constexpr double kSmallLabelSize = 6.5;
// Baselines of the title and the line below it.
inline constexpr double kTitleBaseline = kChartMargin + 12.0;
inline constexpr double kSubtitleBaseline = kTitleBaseline + 14.0;

struct Colour {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};
inline void SetColour(cairo_t* cairo, const Colour& colour) {
  cairo_set_source_rgb(cairo, colour.red, colour.green, colour.blue);
}

inline constexpr Colour kInk{0.10, 0.10, 0.12};
inline constexpr Colour kGreyInk{0.40, 0.40, 0.44};
inline constexpr Colour kRule{0.72, 0.72, 0.76};
inline constexpr Colour kPaper{1.0, 1.0, 1.0};

// "Jan" .. "Dec" for month 1 .. 12.
std::string_view MonthAbbreviation(int month);

// The title at the top left of the page in bold, the line below it in the
// regular weight.
void DrawChartTitle(cairo_t* cairo, const DrawingFonts& fonts, std::string_view title, std::string_view subtitle);

// A time zone as the charts write it: "UT", "UT+1", "UT-3:30".
std::string ChartZoneName(double zoneHours);

// The page painted white (the PDF and the SVG start transparent).
void PaintPaper(cairo_t* cairo);

}  // namespace astrotab
