#pragma once
// The planets' chart: the elongation of each planet from the Sun through the
// year, west of the Sun to the left and east to the right, the line as wide
// as the planet is bright, with the conjunctions and oppositions marked with
// their dates.

#include "charts/chart_data.h"
#include "drawing/drawing.h"

namespace astrotab {

// The chart on a page of kChartPage.
void DrawPlanetsChart(cairo_t* cairo, const DrawingFonts& fonts, const PlanetsChart& chart);

// The days of a year before the first of a month (0 for January).
double DaysBeforeMonth(int year, int month);

}  // namespace astrotab
