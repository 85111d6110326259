#pragma once
// The daylight chart: for every day of a year at a place, the zone times of
// sunrise and sunset and of civil, nautical and astronomical twilight as
// bands of night, the three twilights and day, with moonrise and moonset as
// marks; the midnight sun and the polar night as what they are. The events
// are the rise and set table's: the library's search on local dates, at the
// table's accuracy and time convention.

#include <string>
#include <vector>

#include "astrotab/riseset.h"
#include "charts/chart_data.h"
#include "drawing/drawing.h"

namespace astrotab {

struct DaylightPlace {
  double latitudeDeg = 0.0;   // north positive
  double longitudeDeg = 0.0;  // east positive
};

// The engine's accuracy and the one-number time convention of the rise and
// set table, so that the chart's events are the table's.
inline constexpr Accuracy kDaylightAccuracy = Accuracy::kReduced;
inline constexpr TimeConvention kDaylightConvention = TimeConvention::kOneNumber;

struct DaylightDay {
  ChartDate date;
  DayEvents sun;   // rise, set and the twilights of the date (0 h to 24 h zone time)
  DayEvents moon;  // rise and set
};

struct DaylightChart {
  ChartYear year;
  DaylightPlace place;
  std::vector<DaylightDay> days;
};

// Returns: kOk, or the status of the first date that failed.
Status ComputeDaylightChart(Engine& engine, const ChartYear& year, const DaylightPlace& place, DaylightChart& chart);

// The CSV: one line per event of each date:
//   date, body (Sun or Moon), event (rise, set, civil_dawn, civil_dusk,
//   nautical_dawn, nautical_dusk, astronomical_dawn, astronomical_dusk),
//   kind (occurs, always_up, never_up, all_night, above_depression,
//   below_depression, none_on_date, not_converged), jd (the instant, in the
//   table's one-number convention: the TDT of the places and the UT of
//   sidereal time; empty unless it occurs), time (zone time to the minute,
//   when it occurs), azimuth_deg (rises and sets).
std::string DaylightChartCsv(const DaylightChart& chart);


// The chart on a page of kChartPage.
void DrawDaylightChart(cairo_t* cairo, const DrawingFonts& fonts, const DaylightChart& chart);

}  // namespace astrotab
