// The lines of the rise and set table and the events of local dates, from
// the events the search finds.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "astrotab/refraction.h"
#include "astrotab/riseset.h"
#include "format/astronomical_constants.h"
#include "riseset/place_track.h"
#include "riseset/sky_scan.h"

namespace astrotab {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Greenwich transits follow each other within this (days): the Moon's
// 1.04 days and a margin.
constexpr double kLongestDay = 1.1;
// The local transit a line reports lies within this of the estimate by the
// longitude (days): half the Moon's day and a margin.
constexpr double kTransitReach = 0.6;
// The lower transit after an upper one follows within this (days).
constexpr double kHalfDayReach = 0.7;
// The table's search begins this long before the start date (days): east of
// Greenwich the first line's local transit and the lower transit before it
// may lie a day and a half before its Greenwich transit.
constexpr double kTableLookBack = 2.0;
// The altitude at transit gets refraction added at and below this (degrees).
constexpr double kRefractedAltitudeLimit = 30.0;
// Instants beyond this (days from JD 0) lie outside every table.
constexpr double kFarthestInstant = 1e8;

constexpr double Radians(double degrees) { return degrees * kRadiansPerDegree; }

bool IsSun(const Target& target) {
  const Body* body = std::get_if<Body>(&target);
  return body != nullptr && *body == Body::kSun;
}

bool IsFinite(const Observer& observer) {
  return std::isfinite(observer.latitudeDeg) && std::isfinite(observer.longitudeDeg) &&
         std::isfinite(observer.zoneHours);
}

// 0 h of the date (UT) of the instant t.
double DateStart(double t) { return std::floor(t - 0.5) + 0.5; }

// The events of a ring in time order: the first at or after from, the last
// before to, and how many lie in [from, to).
const SkyEvent* FirstFrom(const EventRing& ring, double from) {
  const SkyEvent* found = nullptr;
  for (int k = ring.Size() - 1; k >= 0 && ring.At(k).t >= from; --k) found = &ring.At(k);
  return found;
}

const SkyEvent* LastBefore(const EventRing& ring, double to) {
  for (int k = ring.Size() - 1; k >= 0; --k) {
    if (ring.At(k).t < to) return &ring.At(k);
  }
  return nullptr;
}

// The events of a ring in [from, to): indices first .. end - 1.
struct Span {
  int first = 0;
  int end = 0;
  int Count() const { return end - first; }
};

Span SpanOf(const EventRing& ring, double from, double to) {
  Span span{ring.Size(), ring.Size()};
  while (span.end > 0 && ring.At(span.end - 1).t >= to) --span.end;
  span.first = span.end;
  while (span.first > 0 && ring.At(span.first - 1).t >= from) --span.first;
  return span;
}

// Searches on, an interval at a time, until the ring holds an event at or
// after from, and gives it (nullptr when none comes before from + reach).
Status SearchFirstFrom(Engine& engine, PlaceTrack& track, SkyScan& scan, const EventRing& ring, double from,
                       double reach, const SkyEvent*& found) {
  for (;;) {
    found = FirstFrom(ring, from);
    if (found != nullptr || scan.Position() > from + reach) return Status::kOk;
    const Status status = scan.ScanUntil(engine, track, scan.Position() + 1e-9);
    if (status != Status::kOk) return status;
  }
}

void SetCrossing(const SkyEvent& event, int count, CrossingEvent& crossing) {
  crossing.kind = event.converged ? EventKind::kOccurs : EventKind::kNotConverged;
  crossing.jd = event.t;
  crossing.azimuthDeg = event.azimuth;
  crossing.count = static_cast<int16_t>(count);
}

void SetNone(EventKind kind, CrossingEvent& crossing) {
  crossing.kind = kind;
  crossing.jd = kNaN;
  crossing.azimuthDeg = kNaN;
  crossing.count = 0;
}

// A twilight the Sun does not go down (or up) to from above: what the
// horizon does says why.
EventKind TwilightAbove(EventKind horizon) {
  switch (horizon) {
    case EventKind::kAlwaysUp: return EventKind::kAlwaysUp;
    case EventKind::kNeverUp: return EventKind::kAboveDepression;
    default: return EventKind::kAllNight;
  }
}

EventKind Missing(bool above, int altitude, EventKind horizon) {
  if (altitude == kHorizon) return above ? EventKind::kAlwaysUp : EventKind::kNeverUp;
  return above ? TwilightAbove(horizon) : EventKind::kBelowDepression;
}

CrossingEvent& CrossingOf(DayEvents& day, int altitude, bool up) {
  if (altitude == kHorizon) return up ? day.rise : day.set;
  const size_t twilight = static_cast<size_t>(altitude - 1);
  return up ? day.morning[twilight] : day.evening[twilight];
}

void SetTransit(const SkyEvent& event, double latitude, TransitEvent& transit) {
  transit.kind = event.converged ? EventKind::kOccurs : EventKind::kNotConverged;
  transit.jd = event.t;
  // On the meridian, folded to the side of the zenith the object stands on
  // (90 - |latitude - dec|, kept to +-90 degrees for any latitude); the
  // observer one Earth radius up the vertical from the centre.
  const double a = std::asin(std::fmin(1.0, std::cos(Radians(latitude - event.dec))));
  transit.northOfZenith = event.dec > latitude;
  const double sinParallax = std::sin(Radians(event.horizParallax / kArcsecondsPerDegree));
  const double topocentric = std::atan2(std::sin(a) - sinParallax, std::cos(a)) / kRadiansPerDegree;
  transit.altitudeDeg = topocentric;
  transit.apparentAltitudeDeg =
      topocentric <= kRefractedAltitudeLimit ? topocentric + Refraction(topocentric) : topocentric;
}

void ClearDay(bool twilight, DayEvents& day) {
  day = DayEvents{};
  if (!twilight) return;
  for (auto* events : {&day.morning, &day.evening}) {
    for (CrossingEvent& event : *events) event.kind = EventKind::kBelowDepression;
  }
}

// The crossings of [from, to) that a line or a date reports, and the kinds
// of those it has none of. choose(ring, span, up) picks one of the ring's
// crossings in the span (it holds one or more); above(altitude, up) says whether the object stands above the
// altitude where the span begins (up: a rise, a morning) or ends (a set, an
// evening). A local date (noneOnDate) has none of a crossing it has the
// other way on the date itself: the crossing falls on the dates around it.
template <class Choose, class Above>
void FillCrossings(const SkyScan& scan, double from, double to, bool noneOnDate, const Choose& choose,
                   const Above& above, DayEvents& day) {
  for (int a = 0; a < scan.Altitudes(); ++a) {
    for (const bool up : {true, false}) {
      const EventRing& ring = scan.Ring(up ? SkyEventType::kUp : SkyEventType::kDown, a);
      const EventRing& other = scan.Ring(up ? SkyEventType::kDown : SkyEventType::kUp, a);
      CrossingEvent& crossing = CrossingOf(day, a, up);
      const Span span = SpanOf(ring, from, to);
      if (ring.LostBefore(from) || other.LostBefore(from)) {
        SetNone(EventKind::kNotConverged, crossing);
      } else if (span.Count() > 0) {
        SetCrossing(choose(ring, span, up), span.Count(), crossing);
      } else if (noneOnDate && SpanOf(other, from, to).Count() > 0) {
        SetNone(EventKind::kNoneOnDate, crossing);
      } else {
        SetNone(Missing(above(a, up), a, up ? day.rise.kind : day.set.kind), crossing);
      }
    }
  }
}

}  // namespace

// The state of a run.
struct RiseSetScan {
  RiseSetScan(const Target& target, const Observer& where, TimeConvention convention)
      : observer(where), track(target, convention), scan(where, IsSun(target)) {
    // How far the local meridian trails Greenwich, as a fraction of a day.
    longitudeFraction = -std::remainder(where.longitudeDeg, kFullTurnDegrees) / kFullTurnDegrees;
    if (longitudeFraction < 0.0) longitudeFraction += 1.0;
  }

  Observer observer;
  PlaceTrack track;
  SkyScan scan;
  double longitudeFraction = 0.0;
  bool begun = false;  // scan holds a search
  // The table (table: its lines follow each other in the scan).
  bool table = false;
  double firstDate = 0.0;      // 0 h of the start date
  double lastGreenwich = kNaN;  // the last line's Greenwich transit
  double transitBefore = kNaN;  // the Greenwich transit before it
};

namespace {

Status TableLine(Engine& engine, RiseSetScan& run, DayEvents& line) {
  PlaceTrack& track = run.track;
  SkyScan& scan = run.scan;
  ClearDay(scan.Twilight(), line);
  const EventRing& greenwich = scan.Ring(SkyEventType::kGreenwichTransit);
  const EventRing& upper = scan.Ring(SkyEventType::kUpperTransit);
  const EventRing& lower = scan.Ring(SkyEventType::kLowerTransit);

  // The line's Greenwich transit, and the one after it or before it.
  const bool first = std::isnan(run.lastGreenwich);
  const double from = first ? run.firstDate : std::nextafter(run.lastGreenwich, INFINITY);
  const SkyEvent* transit = nullptr;
  Status status = SearchFirstFrom(engine, track, scan, greenwich, from, kLongestDay, transit);
  if (status != Status::kOk) return status;
  if (transit == nullptr || !transit->converged) return Status::kNotConverged;
  const double g = transit->t;
  const SkyEvent* before = LastBefore(greenwich, g);
  if (before == nullptr) return Status::kNotConverged;
  const double previous = before->t;
  const double f = run.longitudeFraction;
  double estimate = 0.0;
  if (f <= 0.5) {
    const SkyEvent* next = nullptr;
    status = SearchFirstFrom(engine, track, scan, greenwich, std::nextafter(g, INFINITY), kLongestDay, next);
    if (status != Status::kOk) return status;
    if (next == nullptr) return Status::kNotConverged;
    estimate = (1.0 - f) * g + f * next->t;
  } else {
    estimate = (1.0 - f) * previous + f * g;
  }

  // The local transit nearest the estimate, and the lower transits about it.
  const SkyEvent* after = nullptr;
  status = SearchFirstFrom(engine, track, scan, upper, estimate, kTransitReach, after);
  if (status != Status::kOk) return status;
  const SkyEvent* local = LastBefore(upper, estimate);
  if (after != nullptr && (local == nullptr || after->t - estimate < estimate - local->t)) local = after;
  if (local == nullptr || std::fabs(local->t - estimate) > kTransitReach) return Status::kNotConverged;
  const SkyEvent* end = nullptr;
  status = SearchFirstFrom(engine, track, scan, lower, std::nextafter(local->t, INFINITY), kHalfDayReach, end);
  if (status != Status::kOk) return status;
  const SkyEvent* start = LastBefore(lower, std::nextafter(local->t, INFINITY));
  if (end == nullptr || start == nullptr || lower.LostBefore(start->t)) return Status::kNotConverged;

  line.greenwichTransit = g;
  line.localMidnight = DateStart(g) - run.observer.zoneHours / kHoursPerDay;
  SetTransit(*local, run.observer.latitudeDeg, line.transit);
  const double transitTime = local->t;
  // A rise (a morning) before the transit if there is one, a set (an
  // evening) after it; without one, the object's side of the altitude
  // where the line's time begins (a rise) or ends (a set).
  const auto choose = [&](const EventRing& ring, const Span& span, bool up) -> const SkyEvent& {
    int after = span.first;  // the first after the transit
    while (after < span.end && ring.At(after).t <= transitTime) ++after;
    const bool before = after > span.first;
    if (up) return ring.At(before ? after - 1 : after);
    return ring.At(after < span.end ? after : after - 1);
  };
  const uint8_t aboveAtStart = start->above;
  const uint8_t aboveAtEnd = end->above;
  const auto above = [&](int a, bool up) { return (((up ? aboveAtStart : aboveAtEnd) >> a) & 1u) != 0; };
  FillCrossings(scan, start->t, end->t, false, choose, above, line);

  run.lastGreenwich = g;
  run.transitBefore = previous;
  return Status::kOk;
}

Status DateEventsOf(Engine& engine, PlaceTrack& track, SkyScan& scan, bool& begun, double date, DayEvents& day) {
  ClearDay(scan.Twilight(), day);
  if (!IsFinite(scan.GetObserver())) return Status::kNoPlace;
  if (!(std::fabs(date) < kFarthestInstant)) return date < 0.0 ? Status::kBeforeWindow : Status::kAfterWindow;
  const double midnight = DateStart(date) - scan.GetObserver().zoneHours / kHoursPerDay;
  const double next = midnight + 1.0;
  // The search goes on from where it stands unless it began after the date
  // or stands more than a day before it.
  bool fresh = !begun || scan.Start() > midnight || scan.Position() < midnight - 1.0;
  for (int a = 0; a < scan.Altitudes() && !fresh; ++a) {
    fresh = scan.Ring(SkyEventType::kUp, a).LostBefore(midnight) ||
            scan.Ring(SkyEventType::kDown, a).LostBefore(midnight);
  }
  Status status = Status::kOk;
  if (fresh) {
    begun = false;
    status = scan.Begin(engine, track, midnight);
    if (status != Status::kOk) return status;
    begun = true;
  }
  status = scan.ScanUntil(engine, track, next);
  if (status != Status::kOk) return status;
  SkySample atMidnight;
  status = scan.Sample(engine, track, midnight, atMidnight);
  if (status != Status::kOk) return status;

  day.localMidnight = midnight;
  const SkyEvent* greenwich = FirstFrom(scan.Ring(SkyEventType::kGreenwichTransit), midnight);
  if (greenwich != nullptr && greenwich->t < next) day.greenwichTransit = greenwich->t;
  const SkyEvent* transit = FirstFrom(scan.Ring(SkyEventType::kUpperTransit), midnight);
  if (transit != nullptr && transit->t < next) {
    SetTransit(*transit, scan.GetObserver().latitudeDeg, day.transit);
  } else {
    day.transit.kind = EventKind::kNoneOnDate;
  }
  // The first crossing of the date; without one, none on this date if it
  // crosses the other way, else its side of the altitude all day.
  const auto choose = [](const EventRing& ring, const Span& span, bool) -> const SkyEvent& {
    return ring.At(span.first);
  };
  const auto above = [&](int a, bool) { return scan.Above(atMidnight, a); };
  FillCrossings(scan, midnight, next, true, choose, above, day);
  return Status::kOk;
}

}  // namespace

RiseSetRun::RiseSetRun(const Target& target, const Observer& observer, TimeConvention convention)
    : scan_(std::make_unique<RiseSetScan>(target, observer, convention)) {}
RiseSetRun::RiseSetRun(RiseSetRun&&) noexcept = default;
RiseSetRun& RiseSetRun::operator=(RiseSetRun&&) noexcept = default;
RiseSetRun::~RiseSetRun() = default;

const Observer& RiseSetRun::GetObserver() const { return scan_->observer; }

Status RiseSetRun::StartTable(Engine& engine, double startJd) {
  RiseSetScan& run = *scan_;
  run.begun = false;
  run.table = false;
  run.lastGreenwich = kNaN;
  run.transitBefore = kNaN;
  if (!IsFinite(run.observer)) return Status::kNoPlace;
  if (!(std::fabs(startJd) < kFarthestInstant)) {
    return startJd < 0.0 ? Status::kBeforeWindow : Status::kAfterWindow;
  }
  run.firstDate = DateStart(startJd);
  const Status status = run.scan.Begin(engine, run.track, run.firstDate - kTableLookBack);
  run.begun = status == Status::kOk;
  run.table = run.begun;
  return status;
}

Status RiseSetRun::NextLine(Engine& engine, DayEvents& line) {
  RiseSetScan& run = *scan_;
  if (!run.table) return IsFinite(run.observer) ? Status::kNotConverged : Status::kNoPlace;
  const Status status = TableLine(engine, run, line);
  // The table ends at a failure: its search no longer follows its lines.
  if (status != Status::kOk) run.begun = run.table = false;
  return status;
}

double RiseSetRun::TransitBeforeLine() const { return scan_->transitBefore; }

Status RiseSetRun::EventsOfDate(Engine& engine, double date, DayEvents& day) {
  RiseSetScan& run = *scan_;
  // A date ends the table: the search goes where the dates are.
  run.table = false;
  return DateEventsOf(engine, run.track, run.scan, run.begun, date, day);
}

Status EventsOfDates(Engine& engine, const Target& target, const Observer& observer, TimeConvention convention,
                     double firstDate, std::span<DayEvents> days) {
  RiseSetRun run(target, observer, convention);
  for (size_t k = 0; k < days.size(); ++k) {
    const Status status = run.EventsOfDate(engine, firstDate + static_cast<double>(k), days[k]);
    if (status != Status::kOk) return status;
  }
  return Status::kOk;
}

Status EventsForLatitudes(Engine& engine, const Target& target, double longitudeDeg, double zoneHours,
                          std::span<const double> latitudesDeg, TimeConvention convention, double firstDate,
                          int dateCount, std::span<DayEvents> days) {
  const size_t latitudes = latitudesDeg.size();
  if (latitudes == 0 || dateCount <= 0) return Status::kOk;
  dateCount = static_cast<int>(std::min<size_t>(static_cast<size_t>(dateCount), days.size() / latitudes));
  PlaceTrack track(target, convention);
  std::vector<SkyScan> scans;
  scans.reserve(latitudes);
  for (const double latitude : latitudesDeg) {
    scans.emplace_back(Observer{latitude, longitudeDeg, zoneHours}, IsSun(target));
  }
  std::vector<char> begun(latitudes, 0);
  for (int d = 0; d < dateCount; ++d) {
    for (size_t k = 0; k < latitudes; ++k) {
      bool started = begun[k] != 0;
      const Status status = DateEventsOf(engine, track, scans[k], started, firstDate + d,
                                         days[static_cast<size_t>(d) * latitudes + k]);
      begun[k] = started ? 1 : 0;
      if (status != Status::kOk) return status;
    }
  }
  return Status::kOk;
}

std::string_view EventKindName(EventKind kind) {
  switch (kind) {
    case EventKind::kOccurs: return "occurs";
    case EventKind::kAlwaysUp: return "always_up";
    case EventKind::kNeverUp: return "never_up";
    case EventKind::kAllNight: return "all_night";
    case EventKind::kAboveDepression: return "above_depression";
    case EventKind::kBelowDepression: return "below_depression";
    case EventKind::kNoneOnDate: return "none_on_date";
    case EventKind::kNotConverged: return "not_converged";
    case EventKind::kNotComputed: break;
  }
  return "not_computed";
}

}  // namespace astrotab
