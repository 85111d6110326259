#include "astrotab/riseset.h"

#include <cmath>
#include <numbers>

#include "astrotab/refraction.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"
#include "format/astronomical_constants.h"
#include "riseset/day_context.h"
#include "riseset/twilight.h"

namespace astrotab {

namespace {

constexpr double kHoursPerDay = 24.0;
constexpr double kHalfDayHours = 12.0;
constexpr double kDegreesPerCircle = 360.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kArcsecondsPerDegree = 3600.0;

// The day loop begins two sidereal days before the start date, so that the
// third transit is the first one reported.
constexpr double kLeadInDays = 2.0;
// Transit tolerances, days: the Moon moves 13 degrees a day.
constexpr double kTransitTolerance = 1e-4;
constexpr double kMoonTransitTolerance = 1e-5;
// Beyond this latitude the Sun and Venus change their declination too fast
// for a line through two transits.
constexpr double kFastSunLatitude = 50.0;

// Refraction at the horizon, seconds of arc: the standard altitude of an
// event is the parallax minus the semidiameter minus this.
constexpr double kHorizonRefraction = 2040.0;
// The altitude at transit gets refraction added at and below this (degrees).
constexpr double kRefractedAltitudeLimit = 30.0;

constexpr double Radians(double degrees) { return degrees * kRadiansPerDegree; }

bool IsFastBody(int16_t objectCode, double latitude) {
  if (objectCode == kMercury || objectCode == kMoon) return true;
  return (objectCode == kVenus || objectCode == kSun) && std::fabs(latitude) > kFastSunLatitude;
}

// The apparent place of the object at jd (hp and sd 0 for a star).
Status PlaceAt(Engine& engine, double jd, const Target& target, EventPlace& place) {
  const Result<Place> result = ObjectPlace(engine, jd, PlaceKind::kApparent, target);
  place.ra = result.value.raHours;
  place.dec = result.value.decDeg;
  place.horizParallax = result.value.horizontalParallaxArcsec;
  place.semidiameter = result.value.semidiameterArcsec;
  return result.status;
}

// Azimuth (degrees from north through east, 0 .. 360) of an event at hour
// angle tau, given its sine and cosine, for an object of declination dec.
double EventAzimuth(double sinTau, double cosTau, double dec, const RiseSetConstants& constants) {
  const double tanDec = std::sin(Radians(dec)) / std::cos(Radians(dec));
  double azimuth = std::atan2(-sinTau, tanDec * constants.cosLatitude - cosTau * constants.sinLatitude) /
                   kRadiansPerDegree;
  if (azimuth < 0.0) azimuth += kDegreesPerCircle;
  return azimuth;
}

void SetComputed(double instant, double azimuth, RiseSetEvent& event) {
  event.kind = EventKind::kOccurs;
  event.jd = instant;
  event.azimuth = azimuth;
  event.azimuthKind = EventKind::kOccurs;
}

// An event that does not happen, marked at an instant of its day.
void SetMarked(double instant, EventKind kind, RiseSetEvent& event) {
  event.kind = kind;
  event.jd = instant;
  event.azimuth = 0.0;
  event.azimuthKind = kind;
}

// An event that stands in for another: its instant and its azimuth.
void SetTaken(EventKind kind, double instant, double azimuth, EventKind azimuthKind, RiseSetEvent& event) {
  event.kind = kind;
  event.jd = instant;
  event.azimuth = azimuth;
  event.azimuthKind = azimuthKind;
}

// The rise of a day that began with the object below the horizon; returns
// the classification of its hour-angle cosine.
Crossing Rise(DayContext& context, double standardAltitude, double halfArc, RiseSetRun& run,
              RiseSetDay& day) {
  const RiseSetConstants& constants = context.constants;
  const double estimate = context.localTransit - halfArc;
  double dec = 0.0;
  DeclinationAt(context, estimate, dec, run.hourAngleRate);
  const double cosine = HourAngleCosine(standardAltitude, dec, constants);
  const Crossing crossing = ClassifyCosine(cosine);
  switch (crossing) {
    case Crossing::kCrosses:
      SetComputed(context.localTransit - std::acos(cosine) / kTwoPi / run.hourAngleRate,
                  EventAzimuth(-std::sqrt(1.0 - cosine * cosine), cosine, dec, constants), day.rise);
      run.bodyUp = true;
      break;
    case Crossing::kStaysAbove:
      // Up at the estimated rise: on a reported day the object has been up
      // since the last set.
      if (run.dayCount <= 2) {
        SetMarked(context.localMidnight, EventKind::kAlwaysUp, day.rise);
      } else {
        SetTaken(EventKind::kFromLastSet, run.lastSet, run.lastSetAzimuth, run.lastSetAzimuthKind, day.rise);
      }
      run.bodyUp = true;
      break;
    case Crossing::kStaysBelow:
      SetMarked(context.localMidnight, EventKind::kNeverUp, day.rise);
      run.bodyUp = false;
      break;
  }
  return crossing;
}

// The set of a day on which the object rose or was up; returns the
// classification of its hour-angle cosine.
Crossing Set(DayContext& context, double standardAltitude, double halfArc, RiseSetRun& run,
             RiseSetDay& day) {
  const RiseSetConstants& constants = context.constants;
  const double estimate = context.localTransit + halfArc;
  double dec = 0.0;
  DeclinationAt(context, estimate, dec, run.hourAngleRate);
  const double cosine = HourAngleCosine(standardAltitude, dec, constants);
  const Crossing crossing = ClassifyCosine(cosine);
  switch (crossing) {
    case Crossing::kCrosses:
      SetComputed(context.localTransit + std::acos(cosine) / kTwoPi / run.hourAngleRate,
                  EventAzimuth(std::sqrt(1.0 - cosine * cosine), cosine, dec, constants), day.set);
      run.bodyUp = false;
      break;
    case Crossing::kStaysAbove:
      SetMarked(context.localMidnight + 1.0, EventKind::kAlwaysUp, day.set);
      run.bodyUp = true;
      break;
    case Crossing::kStaysBelow:
      // Down again at the estimated set: the day's crossing was its rise.
      SetTaken(EventKind::kFromRise, day.rise.jd, day.rise.azimuth, day.rise.azimuthKind, day.set);
      run.bodyUp = false;
      break;
  }
  return crossing;
}

// Everything of a day after its Greenwich transit: rates, local transit,
// altitude, rise, set and twilight. Returns the status of the first place
// (fast bodies) that could not be formed, or 0.
Status DayEvents(Engine& engine, const RiseSetConstants& constants, const EventPlace& atTransit, RiseSetRun& run,
                 RiseSetDay& day) {
  // Rates between the last two transits.
  const double interval = day.transit - run.previousTransit;
  run.raRate = WrapHours(atTransit.ra - run.previousRa) / interval;
  run.decRate = (atTransit.dec - run.previousDec) / interval;
  run.dayRate = kSiderealRate - run.raRate / kHoursPerDay;
  run.hourAngleRate = run.dayRate;

  // The local meridian trails Greenwich by the fraction f of a day.
  const double f = constants.longitudeFraction;
  day.shownTransit = f <= 0.5 ? run.previousTransit : day.transit;
  day.localMidnight = std::trunc(day.shownTransit - 0.5) - constants.zone / kHoursPerDay + 0.5;
  day.localTransit = (1.0 - f) * run.previousTransit + f * day.transit;

  DayContext context{engine, constants, run, day.localTransit, day.localMidnight, 0.0};
  EventPlace local = atTransit;
  double transitDec = 0.0;
  if (constants.fastBody) {
    context.status = PlaceAt(engine, day.localTransit, constants.target, local);
    transitDec = local.dec;
    context.transitRa = local.ra;
  } else {
    transitDec = (1.0 - f) * run.previousDec + f * atTransit.dec;
  }
  MeridianAltitude(transitDec, constants.latitude, day.altitude, day.northOfZenith);

  // The standard altitude, small enough that the angle serves as its sine.
  const double standardAltitude =
      Radians((local.horizParallax - local.semidiameter - kHorizonRefraction) / kArcsecondsPerDegree);
  const double halfArc =
      HalfArc(ClampedCosine(HourAngleCosine(standardAltitude, transitDec, constants)), run.hourAngleRate);
  TwilightWork twilight;
  if (constants.twilight) TwilightFirstEstimates(context, transitDec, run.hourAngleRate, twilight);

  if (run.bodyUp) {
    // Up since the end of the previous day: no rise today.
    SetMarked(day.localMidnight, EventKind::kAlwaysUp, day.rise);
    if (constants.twilight) MorningTwilightAfterPolarDay(day);
  } else {
    const Crossing riseCrossing = Rise(context, standardAltitude, halfArc, run, day);
    if (constants.twilight) MorningTwilight(context, riseCrossing, twilight, day);
  }

  if (run.bodyUp) {
    const Crossing setCrossing = Set(context, standardAltitude, halfArc, run, day);
    if (constants.twilight) EveningTwilight(context, setCrossing, twilight, day);
  } else {
    SetMarked(day.localMidnight + 1.0, EventKind::kNeverUp, day.set);
    if (constants.twilight) EveningTwilightWithoutRise(context, twilight, day);
  }
  return context.status;
}

}  // namespace

void DeclinationAt(DayContext& context, double t, double& dec, double& rate) {
  const RiseSetRun& run = context.run;
  if (!context.constants.fastBody) {
    dec = run.previousDec + run.decRate * (t - run.previousTransit);
    return;
  }
  EventPlace place;
  const Status status = PlaceAt(context.engine, t, context.constants.target, place);
  if (context.status == Status::kOk) context.status = status;
  dec = place.dec;
  rate = kSiderealRate - (WrapHours(place.ra - context.transitRa) / (t - context.localTransit)) / kHoursPerDay;
}

double HourAngleCosine(double altitudeSine, double dec, const RiseSetConstants& constants) {
  return (altitudeSine - constants.sinLatitude * std::sin(Radians(dec))) /
         (constants.cosLatitude * std::cos(Radians(dec)));
}

double HalfArc(double cosine, double rate) { return std::acos(cosine) / kTwoPi / rate; }

Crossing ClassifyCosine(double cosine) {
  if (cosine < -1.0) return Crossing::kStaysAbove;
  if (cosine <= 1.0) return Crossing::kCrosses;
  return Crossing::kStaysBelow;
}

double ClampedCosine(double cosine) {
  constexpr double kLimit = 0.999;
  return std::fmax(-kLimit, std::fmin(cosine, kLimit));
}

void StartRiseSetRun(const Target& target, double startJd, double latitude, double longitude, int16_t timeZone,
                     RiseSetConstants& constants, RiseSetRun& run) {
  constants = RiseSetConstants{};
  constants.target = target;
  const Body* body = std::get_if<Body>(&target);
  const int16_t objectCode = body != nullptr ? BodyNumber(*body) : int16_t{-1};
  constants.bodyNumber = objectCode;
  constants.startInstant = startJd - kLeadInDays / kSiderealRate;
  constants.latitude = latitude;
  constants.sinLatitude = std::sin(Radians(latitude));
  constants.cosLatitude = std::cos(Radians(latitude));
  if (longitude > 180.0) {
    longitude -= kDegreesPerCircle;
  } else if (longitude < -180.0) {
    longitude += kDegreesPerCircle;
  }
  constants.longitude = longitude;
  double f = -longitude / kDegreesPerCircle;
  if (f < 0.0) f += 1.0;
  constants.longitudeFraction = f;
  constants.zone = timeZone;
  constants.tolerance = objectCode == kMoon ? kMoonTransitTolerance : kTransitTolerance;
  constants.fastBody = IsFastBody(objectCode, latitude);
  constants.twilight = objectCode == kSun;
  for (int i = 0; i < kTwilightKinds; ++i) {
    constants.depressionSines[static_cast<size_t>(i)] = std::sin(Radians(kTwilightDepressions[static_cast<size_t>(i)]));
  }

  run = RiseSetRun{};
  run.previousTransit = constants.startInstant;
}

Status EphemerisTransit(Engine& engine, const Target& target, double firstGuess, double hourAngleRate,
                        double tolerance, double& transit, EventPlace& place) {
  double t = firstGuess;
  for (int pass = 0; pass < kTransitPassLimit; ++pass) {
    const double gst = engine.SiderealTime(t, 0.0, SiderealKind::kApparent);
    const Status status = PlaceAt(engine, t, target, place);
    if (status != Status::kOk) return status;
    // The Greenwich hour angle, turned into time at the object's own rate.
    const double correction = WrapHours(gst - place.ra) / kHoursPerDay / hourAngleRate;
    t -= correction;
    if (std::fabs(correction) <= tolerance) {
      transit = t;
      return Status::kOk;
    }
  }
  return Status::kNotConverged;
}

Status ComputeRiseSetDay(Engine& engine, const RiseSetConstants& constants, RiseSetRun& run, RiseSetDay& day) {
  ++run.dayCount;
  EventPlace atTransit;
  const Status status = EphemerisTransit(engine, constants.target, run.previousTransit + 1.0 / run.hourAngleRate,
                                         run.hourAngleRate, constants.tolerance, day.transit, atTransit);
  if (status != Status::kOk) return status;
  if (run.dayCount > 1) {
    // A place of the day outside the tables (near their ends, a fast body's
    // event estimates reach beyond its transit) would give the day's events
    // from a declination of 0: the run ends there instead.
    const Status eventStatus = DayEvents(engine, constants, atTransit, run, day);
    if (eventStatus != Status::kOk) return eventStatus;
  }

  // The transit and the last set carry into the next day.
  run.previousTransit = day.transit;
  run.previousRa = atTransit.ra;
  run.previousDec = atTransit.dec;
  run.hourAngleRate = run.dayRate;
  run.lastSet = day.set.jd;
  run.lastSetAzimuth = day.set.azimuth;
  run.lastSetAzimuthKind = day.set.azimuthKind;
  return Status::kOk;
}

double WrapHours(double hours) {
  if (hours >= kHalfDayHours) return hours - kHoursPerDay;
  if (hours < -kHalfDayHours) return hours + kHoursPerDay;
  return hours;
}

void MeridianAltitude(double dec, double latitude, double& altitude, bool& northOfZenith) {
  // The meridian altitude, folded to the side of the zenith the object stands on.
  altitude = dec - latitude + 90.0;
  northOfZenith = false;
  if (altitude > 90.0) {
    altitude = 180.0 - altitude;
    northOfZenith = true;
  }
  // Low on the meridian the air lifts it.
  if (altitude <= kRefractedAltitudeLimit) altitude += Refraction(altitude);
}

}  // namespace astrotab
