// The rise and set day step, run for a few days from the fuzz bytes: any
// body or star of the built-in catalog, a start date inside the window of
// the tables or any double, any latitude, longitude and time zone.
// Properties: every status is one the day step promises; a day that is
// done has kinds of events its kind of event may have, and the texts the
// table makes of its numbers have their lengths and marks; its Greenwich
// transit is one (the object's Greenwich hour angle there is zero to a few
// seconds of time), and it follows the previous day's transit by about a
// day.

#include <cmath>
#include <string>

#include "catalog/star_catalog.h"
#include "ephemeris/place_reduction.h"
#include "fuzz_support.h"
#include "astrotab/riseset.h"
#include "format/event_texts.h"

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
         status == Status::kNoPlace || status == Status::kNotConverged;
}

void RequireText(const std::string& text, size_t length, const char* allowed, const char* what) {
  fuzz::Require(text.size() == length && text.find_first_not_of(allowed) == std::string::npos, what);
}

bool IsMark(char c) { return c == ' ' || c == '<' || c == 'p' || c == '>' || c == 'f'; }

// The object's Greenwich apparent hour angle at jd (hours, -12 .. 12).
double GreenwichHourAngle(Engine& engine, const Target& target, double jd) {
  const double ra = engine.PlaceOf(target, jd, PlaceKind::kApparent).value.raHours;
  const double gst = engine.SiderealTime(jd, 0.0, SiderealKind::kApparent);
  double hourAngle = std::fmod(gst - ra, 24.0);
  if (hourAngle > 12.0) hourAngle -= 24.0;
  if (hourAngle < -12.0) hourAngle += 24.0;
  return hourAngle;
}

bool IsRiseOrSetKind(EventKind kind) {
  return kind == EventKind::kOccurs || kind == EventKind::kAlwaysUp || kind == EventKind::kNeverUp ||
         kind == EventKind::kFromLastSet || kind == EventKind::kFromRise;
}

bool IsTwilightKind(EventKind kind) {
  return kind == EventKind::kOccurs || kind == EventKind::kAlwaysUp || kind == EventKind::kAllNight ||
         kind == EventKind::kAboveDepression || kind == EventKind::kBelowDepression;
}

// The texts of an event at an instant, as the table makes them.
void RequireTimeTexts(double instant, double localMidnight, const char* what) {
  const double hours = (instant - localMidnight) * 24.0;
  fuzz::Require(IsMark(DayMark(hours)), what);
  RequireText(HoursMinutesText(hours), 5, "0123456789 *", what);
}

void RequireEvent(const RiseSetEvent& event, double localMidnight) {
  fuzz::Require(IsRiseOrSetKind(event.kind), "a rise or set kind");
  if (event.kind == EventKind::kAlwaysUp || event.kind == EventKind::kNeverUp) return;
  RequireTimeTexts(event.jd, localMidnight, "a rise or set time has a mark and five characters");
  if (event.azimuthKind == EventKind::kOccurs) {
    RequireText(AzimuthText(event.azimuth), 3, "0123456789 .*-", "an azimuth has three characters");
  } else {
    fuzz::Require(event.azimuthKind == EventKind::kAlwaysUp || event.azimuthKind == EventKind::kNeverUp,
                  "a carried azimuth is a number or a mark");
  }
}

void RequireDay(const RiseSetDay& day, bool twilight) {
  RequireTimeTexts(day.localTransit, day.localMidnight, "the transit time has a mark and five characters");
  RequireText(AltitudeText(day.altitude), 2, "0123456789 -.*", "the altitude text has two characters");
  RequireEvent(day.rise, day.localMidnight);
  RequireEvent(day.set, day.localMidnight);
  if (!twilight) return;
  for (const auto* events : {&day.morning, &day.evening}) {
    for (const TwilightEvent& event : *events) {
      fuzz::Require(IsTwilightKind(event.kind), "a twilight kind");
      if (event.kind == EventKind::kOccurs) {
        RequireText(HoursMinutesText((event.jd - day.localMidnight) * 24.0), 5, "0123456789 *",
                    "a twilight time has five characters");
      }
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
  const int days = 1 + (flags >> 4) % 6;

  static const StarCatalog page = MakeBuiltInCatalog(kBuiltInStars);
  const Target target = TargetOf(page, objectCode).value;
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  RiseSetConstants constants;
  RiseSetRun run;
  StartRiseSetRun(target, startJd, latitude, longitude, zone, constants, run);
  RiseSetDay day;
  double previousTransit = NAN;
  for (int d = 1; d <= days; ++d) {
    const int32_t before = run.dayCount;
    const Status status = ComputeRiseSetDay(engine, constants, run, day);
    fuzz::Require(StatusIsPromised(status), "a status the day step promises");
    fuzz::Require(run.dayCount == before + 1, "every day step counts its day");
    if (status != Status::kOk) break;
    fuzz::Require(std::isfinite(day.transit), "a transit is an instant");
    fuzz::Require(std::fabs(GreenwichHourAngle(engine, target, day.transit)) < 0.01,
                  "at the Greenwich transit the hour angle is zero");
    if (std::isfinite(previousTransit)) {
      const double spacing = day.transit - previousTransit;
      fuzz::Require(spacing > 0.9 && spacing < 1.1, "transits follow each other by about a day");
    }
    previousTransit = day.transit;
    if (d >= 2) RequireDay(day, constants.twilight);
  }
  return 0;
}
