// The rise and set search, run for a few lines of the table or a few local
// dates from the fuzz bytes: any body or star of the built-in catalog, a
// start date inside the window of the tables or any double, any latitude,
// longitude and time zone.
// Properties: every status is one the search promises; an event that
// happens has a finite instant and an azimuth in [0, 360), a line's inside
// the line's diurnal cycle and a date's inside the date; every kind is one
// its event may have; the texts the table makes of the numbers have their
// lengths and marks; a line's Greenwich transit is one (the object's
// Greenwich hour angle there is zero to a few seconds of time) and follows
// the previous line's by about a day.

#include <cmath>
#include <string>

#include "astrotab/riseset.h"
#include "catalog/star_catalog.h"
#include "ephemeris/place_reduction.h"
#include "format/event_texts.h"
#include "fuzz_support.h"

namespace astrotab {

namespace {

constexpr double kFirstDate = 2447875.5;  // the window of the tables, JD
constexpr double kLastDate = 2448275.5;

// A double spread over [low, high] from 32 fuzz bits, or the raw double
// itself when the flag says so.
double Value(fuzz::Bytes& bytes, bool raw, double low, double high) {
  if (raw) return bytes.Take<double>();
  return low + (high - low) * (bytes.Take<uint32_t>() / 4294967296.0);
}

bool StatusIsPromised(Status status) {
  return status == Status::kOk || status == Status::kBeforeWindow || status == Status::kAfterWindow ||
         status == Status::kNoPlace || status == Status::kNotConverged || status == Status::kUnknownTarget;
}

void RequireText(const std::string& text, size_t length, const char* allowed, const char* what) {
  fuzz::Require(text.size() == length && text.find_first_not_of(allowed) == std::string::npos, what);
}

bool IsMark(char c) { return c == ' ' || c == '<' || c == 'p' || c == '>' || c == 'f'; }

// The object's Greenwich apparent hour angle at jd (hours, -12 .. 12).
double GreenwichHourAngle(Engine& engine, const Target& target, double jd) {
  const double ra = engine.PlaceOf(target, jd, PlaceKind::kApparent).value.raHours;
  const double gst = engine.SiderealTime(jd, 0.0, SiderealKind::kApparent);
  return std::remainder(gst - ra, 24.0);
}

bool IsRiseOrSetKind(EventKind kind, bool date) {
  return kind == EventKind::kOccurs || kind == EventKind::kAlwaysUp || kind == EventKind::kNeverUp ||
         kind == EventKind::kNotConverged || (date && kind == EventKind::kNoneOnDate);
}

bool IsTwilightKind(EventKind kind, bool sun, bool date) {
  if (!sun) return kind == EventKind::kNotComputed;
  return kind == EventKind::kOccurs || kind == EventKind::kAlwaysUp || kind == EventKind::kAllNight ||
         kind == EventKind::kAboveDepression || kind == EventKind::kBelowDepression ||
         kind == EventKind::kNotConverged || (date && kind == EventKind::kNoneOnDate);
}

// An event that happens lies in [from, to) and has its texts.
void RequireCrossing(const CrossingEvent& event, double localMidnight, double from, double to) {
  if (event.kind != EventKind::kOccurs) return;
  fuzz::Require(event.jd >= from && event.jd < to, "an event lies in its span");
  fuzz::Require(event.azimuthDeg >= 0.0 && event.azimuthDeg < 360.0, "an azimuth lies in [0, 360)");
  fuzz::Require(event.count >= 1, "an event is counted");
  const EventClock clock = EventClockText(event.jd, localMidnight);
  fuzz::Require(IsMark(clock.mark), "a day mark is a mark");
  RequireText(clock.text, 5, "0123456789 ", "a time has five characters");
  RequireText(AzimuthText(event.azimuthDeg), 3, "0123456789 ", "an azimuth has three characters");
}

void RequireDay(const DayEvents& day, bool sun, bool date, double from, double to) {
  fuzz::Require(IsRiseOrSetKind(day.rise.kind, date) && IsRiseOrSetKind(day.set.kind, date), "rise and set kinds");
  RequireCrossing(day.rise, day.localMidnight, from, to);
  RequireCrossing(day.set, day.localMidnight, from, to);
  if (day.transit.kind == EventKind::kOccurs) {
    fuzz::Require(day.transit.jd >= from && day.transit.jd < to, "the transit lies in its span");
    fuzz::Require(std::isfinite(day.transit.altitudeDeg) && std::fabs(day.transit.altitudeDeg) <= 90.0,
                  "an altitude is an angle");
    RequireText(AltitudeText(day.transit.apparentAltitudeDeg), 2, "0123456789 -", "the altitude has two characters");
  } else {
    fuzz::Require(day.transit.kind == EventKind::kNotConverged || (date && day.transit.kind == EventKind::kNoneOnDate),
                  "a line has a transit");
  }
  for (const auto* events : {&day.morning, &day.evening}) {
    for (const CrossingEvent& event : *events) {
      fuzz::Require(IsTwilightKind(event.kind, sun, date), "a twilight kind");
      RequireCrossing(event, day.localMidnight, from, to);
    }
  }
}

}  // namespace

}  // namespace astrotab

using namespace astrotab;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Bytes bytes(data, size);
  const auto flags = bytes.Take<uint8_t>();
  const auto which = bytes.Take<uint8_t>();
  // Bodies 0 .. 10 (the Earth included: it has no place), or a built-in star.
  const int16_t objectCode = which < 11 ? int16_t{which} : static_cast<int16_t>(-(1 + which % kCatalogPageSize));
  const double startJd = Value(bytes, (flags & 1) != 0, kFirstDate, kLastDate);
  const double latitude = Value(bytes, (flags & 2) != 0, -90.0, 90.0);
  const double longitude = Value(bytes, (flags & 4) != 0, -360.0, 360.0);
  const auto zone = bytes.Take<int16_t>();
  const bool dates = (flags & 8) != 0;
  const int count = 1 + (flags >> 4) % 6;

  static const StarCatalog page = MakeBuiltInCatalog(kBuiltInStars);
  const Target target = TargetOf(page, objectCode).value;
  const bool sun = objectCode == 0;
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  RiseSetRun run(target, Observer{latitude, longitude, static_cast<double>(zone)},
                 dates ? TimeConvention::kUt : TimeConvention::kOneNumber);
  if (dates) {
    for (int d = 0; d < count; ++d) {
      DayEvents day;
      const Status status = run.EventsOfDate(engine, startJd + d, day);
      fuzz::Require(StatusIsPromised(status), "a status the search promises");
      if (status != Status::kOk) break;
      RequireDay(day, sun, true, day.localMidnight, day.localMidnight + 1.0);
    }
    return 0;
  }
  Status status = run.StartTable(engine, startJd);
  fuzz::Require(StatusIsPromised(status), "a status the search promises");
  double previous = NAN;
  for (int d = 0; d < count && status == Status::kOk; ++d) {
    DayEvents line;
    status = run.NextLine(engine, line);
    fuzz::Require(StatusIsPromised(status), "a status the search promises");
    if (status != Status::kOk) break;
    fuzz::Require(std::isfinite(line.greenwichTransit), "a transit is an instant");
    fuzz::Require(std::fabs(GreenwichHourAngle(engine, target, line.greenwichTransit)) < 0.001,
                  "at the Greenwich transit the hour angle is zero");
    if (std::isfinite(previous)) {
      const double spacing = line.greenwichTransit - previous;
      fuzz::Require(spacing > 0.9 && spacing < 1.1, "transits follow each other by about a day");
    } else {
      fuzz::Require(line.greenwichTransit >= std::floor(startJd - 0.5) + 0.5, "the first line is the start date's");
    }
    previous = line.greenwichTransit;
    // A line's events lie between the lower transits about its local transit.
    RequireDay(line, sun, false, line.transit.jd - 0.6, line.transit.jd + 0.6);
  }
  return 0;
}
