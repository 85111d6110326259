// The event columns of an almanac page: the Sun's and the Moon's exact
// events at the page's latitudes, at longitude 0 and in UT, from the rise
// and set search with its places shared by the latitudes.

#include <array>
#include <cmath>
#include <vector>

#include "astrotab/almanac.h"
#include "astrotab/riseset.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr size_t kMiddleDay = 1;

// What a column shows of an event of a local date (0 h to 24 h UT at
// longitude 0). A twilight whose depression the Sun does not reach and
// whose horizon it does not cross either stays above all day.
AlmanacEvent ColumnOf(const CrossingEvent& event, double day0, Status& status) {
  AlmanacEvent column;
  switch (event.kind) {
    case EventKind::kOccurs:
      column.kind = AlmanacEventKind::kAt;
      column.hours = (event.jd - day0) * kHoursPerDay;
      break;
    case EventKind::kAlwaysUp:
    case EventKind::kAboveDepression: column.kind = AlmanacEventKind::kAboveAllDay; break;
    case EventKind::kNeverUp:
    case EventKind::kBelowDepression: column.kind = AlmanacEventKind::kBelowAllDay; break;
    case EventKind::kAllNight: column.kind = AlmanacEventKind::kTwilightAllNight; break;
    case EventKind::kNoneOnDate: column.kind = AlmanacEventKind::kNoneThisDay; break;
    case EventKind::kNotConverged:
      if (status == Status::kOk) status = Status::kNotConverged;
      break;
    case EventKind::kNotComputed: break;
  }
  return column;
}

}  // namespace

Status ComputeAlmanacEvents(Engine& engine, double firstDayJdUt, AlmanacEvents& events) {
  for (size_t row = 0; row < kAlmanacLatitudes.size(); ++row) {
    events.latitudes[row] = AlmanacLatitudeEvents{};
    events.latitudes[row].latitude = kAlmanacLatitudes[row];
  }
  if (!std::isfinite(firstDayJdUt)) return Status::kAfterWindow;
  const double firstDay = std::floor(firstDayJdUt - 0.5) + 0.5;
  constexpr size_t kRows = kAlmanacLatitudes.size();

  // The Sun on the middle day, the Moon on each of the three.
  std::vector<DayEvents> sun(kRows);
  Status status = EventsForLatitudes(engine, Body::kSun, 0.0, 0.0, kAlmanacLatitudes, TimeConvention::kUt,
                                     firstDay + static_cast<double>(kMiddleDay), 1, sun);
  if (status != Status::kOk) return status;
  std::vector<DayEvents> moon(kRows * kAlmanacDays);
  status = EventsForLatitudes(engine, Body::kMoon, 0.0, 0.0, kAlmanacLatitudes, TimeConvention::kUt, firstDay,
                              kAlmanacDays, moon);
  if (status != Status::kOk) return status;

  constexpr size_t kCivil = 0;
  constexpr size_t kNautical = 1;
  for (size_t row = 0; row < kRows; ++row) {
    AlmanacLatitudeEvents& at = events.latitudes[row];
    const DayEvents& day = sun[row];
    const double day0 = day.localMidnight;
    at.nauticalDawn = ColumnOf(day.morning[kNautical], day0, status);
    at.civilDawn = ColumnOf(day.morning[kCivil], day0, status);
    at.sunrise = ColumnOf(day.rise, day0, status);
    at.sunset = ColumnOf(day.set, day0, status);
    at.civilDusk = ColumnOf(day.evening[kCivil], day0, status);
    at.nauticalDusk = ColumnOf(day.evening[kNautical], day0, status);
    for (size_t d = 0; d < static_cast<size_t>(kAlmanacDays); ++d) {
      const DayEvents& moonDay = moon[d * kRows + row];
      at.moonrise[d] = ColumnOf(moonDay.rise, moonDay.localMidnight, status);
      at.moonset[d] = ColumnOf(moonDay.set, moonDay.localMidnight, status);
    }
  }
  return status;
}

}  // namespace astrotab
