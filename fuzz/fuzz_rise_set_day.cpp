// The rise and set day step, run for a few days from the fuzz bytes: any
// body or star of the built-in catalog, a start date inside the window of
// the tables or any double, any latitude, longitude and time zone.
// Properties: every status is one the day step promises; a day that is
// done has every text at its length, with its marks and its side of the
// zenith among those the table knows; its Greenwich transit is one (the
// object's Greenwich hour angle there is zero to a few seconds of time),
// and it follows the previous day's transit by about a day.

#include <cmath>
#include <string>

#include "catalog/star_catalog.h"
#include "ephemeris/place_reduction.h"
#include "fuzz_support.h"
#include "riseset/rise_set_day.h"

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

void RequireDayTexts(const RiseSetDay& day, bool twilight) {
  RequireText(day.transitText, 5, "0123456789 *", "the transit text has five characters");
  RequireText(day.altitudeText, 2, "0123456789 -.*", "the altitude text has two characters");
  RequireText(day.riseText, 5, "0123456789 *-", "the rise text has five characters");
  RequireText(day.setText, 5, "0123456789 *-", "the set text has five characters");
  RequireText(day.riseAzimuthText, 3, "0123456789 .*-", "the rise azimuth has three characters");
  RequireText(day.setAzimuthText, 3, "0123456789 .*-", "the set azimuth has three characters");
  fuzz::Require(IsMark(day.transitMark) && IsMark(day.riseMark) && IsMark(day.setMark), "day marks are marks");
  fuzz::Require(day.altitudeSide == 's' || day.altitudeSide == 'n', "the zenith has two sides");
  if (!twilight) return;
  for (const TwilightText& text : day.twilight) {
    const std::string shown(text.data(), text.size());
    RequireText(shown, 6, "0123456789 */-#", "a twilight text has six characters");
    fuzz::Require(shown.back() == ' ', "a twilight text ends in a blank");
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
    if (d >= 2) RequireDayTexts(day, constants.twilight);
  }
  return 0;
}
