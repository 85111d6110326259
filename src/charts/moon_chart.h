#pragma once
// The Moon's chart: a calendar of the year with each day's Moon drawn at
// its illuminated fraction and the position angle of its bright limb, and
// the instants of the year's phases.

#include "charts/chart_data.h"
#include "drawing/drawing.h"

namespace astrotab {

// The chart on a page of kChartPage.
void DrawMoonChart(cairo_t* cairo, const DrawingFonts& fonts, const MoonChart& chart);

}  // namespace astrotab
