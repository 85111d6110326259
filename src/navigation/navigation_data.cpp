#include "astrotab/navigation.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"
#include "format/astronomical_constants.h"
#include "astrotab/refraction.h"

namespace astrotab {

namespace {

constexpr double kDegreesPerHour = 15.0;
constexpr double kFullTurn = 360.0;
constexpr double kHalfTurn = 180.0;
constexpr double kArcminutesPerDegree = 60.0;
constexpr double kArcsecondsPerArcminute = 60.0;

// The Sun's limb as the almanacs take it: 961.18" at 1 AU against the 959.63"
// of the tables' radius.
constexpr double kSunLimbExcess = 1.55;  // arcseconds
// The Moon's mean distance in Earth radii: its semidiameter grows by the
// factor 1 + sin(altitude) / 60.27 as it rises towards the observer's zenith.
constexpr double kMoonDistanceInEarthRadii = 60.27;
// Substitutions of h = hc - pa in the parallax in altitude (see the header).
constexpr int kParallaxSubstitutions = 3;

double Radians(double degrees) { return degrees * kRadiansPerDegree; }
double Degrees(double radians) { return radians / kRadiansPerDegree; }

// An angle in (-360, 720) into [0, 360) by at most one turn each way; a
// small negative angle whose sum with a turn rounds to 360 itself becomes 0.
double OneTurn(double degrees) {
  if (degrees < 0.0) degrees += kFullTurn;
  if (degrees >= kFullTurn) degrees -= kFullTurn;
  return degrees;
}

// Parallax in altitude, arcminutes: the horizontal parallax times the cosine
// of the altitude the observer sees, hc less the parallax itself.
double ParallaxInAltitude(double hc, double horizParallax) {
  const double hpArcminutes = horizParallax / kArcsecondsPerArcminute;
  double pa = hpArcminutes * std::cos(Radians(hc));
  for (int pass = 0; pass < kParallaxSubstitutions; ++pass) {
    pa = hpArcminutes * std::cos(Radians(hc - pa / kArcminutesPerDegree));
  }
  return pa;
}

// Semidiameter correction, arcminutes.
double SemidiameterCorrection(double hc, double semidiameter, int16_t objectNumber) {
  double sd = semidiameter;
  if (objectNumber == kSun) sd += kSunLimbExcess;
  sd /= kArcsecondsPerArcminute;
  if (objectNumber == kMoon) sd *= 1.0 + std::sin(Radians(hc)) / kMoonDistanceInEarthRadii;
  return sd;
}

}  // namespace

void PrepareNavigationInstant(const Engine& engine, double jdUt, double latitude, double longitude,
                              NavigationInstant& instant) {
  instant.jdUt = jdUt;
  instant.jdTdt = jdUt + engine.DeltaT(jdUt).seconds / kSecondsPerDay;
  instant.gst = engine.SiderealTime(jdUt, 0.0, SiderealKind::kApparent);
  instant.ghaAries = kDegreesPerHour * instant.gst;
  if (longitude > kHalfTurn) {
    longitude -= kFullTurn;
  } else if (longitude < -kHalfTurn) {
    longitude += kFullTurn;
  }
  instant.latitude = latitude;
  instant.longitude = longitude;
  instant.sinLatitude = std::sin(Radians(latitude));
  instant.cosLatitude = std::cos(Radians(latitude));
}

void ReduceSight(const NavigationInstant& instant, double ra, double dec, double horizParallax, double semidiameter,
                 int16_t objectNumber, NavigationData& data) {
  data = NavigationData{};
  data.gha = OneTurn(kDegreesPerHour * (instant.gst - ra));
  data.dec = dec;

  // The local hour angle, west of the assumed meridian; only its sine and
  // cosine are used, so it needs no reduction.
  const double t = Radians(data.gha + instant.longitude);
  const double sinT = std::sin(t);
  const double cosT = std::cos(t);
  const double sinDec = std::sin(Radians(dec));
  const double cosDec = std::cos(Radians(dec));

  // Altitude from the spherical triangle pole - zenith - body; the sum is
  // kept within [-1, 1] against rounding at the zenith and the nadir.
  const double sinHc = instant.cosLatitude * cosDec * cosT + instant.sinLatitude * sinDec;
  data.hc = Degrees(std::asin(std::clamp(sinHc, -1.0, 1.0)));

  // Azimuth from north through east: atan2(-sin t, tan dec cos lat - cos t
  // sin lat), both arguments multiplied by cos dec so that the poles of the
  // sky need no tangent.
  data.zn =
      OneTurn(Degrees(std::atan2(-cosDec * sinT, sinDec * instant.cosLatitude - cosDec * cosT * instant.sinLatitude)));

  if (!HasCorrections(data)) return;
  data.pa = ParallaxInAltitude(data.hc, horizParallax);
  data.sd = SemidiameterCorrection(data.hc, semidiameter, objectNumber);
  // The sextant brings the lower limb to the horizon: refraction lifts the
  // limb, whose true altitude lies below the centre seen from the observer.
  const double lowerLimb = data.hc - data.pa / kArcminutesPerDegree - data.sd / kArcminutesPerDegree;
  data.refr = -kArcminutesPerDegree * Refraction(lowerLimb);
  data.sum = data.refr + data.sd + data.pa;
}

Status ComputeNavigationData(Engine& engine, const NavigationInstant& instant, const Target& target,
                             NavigationData& data) {
  const Result<Place> place = ObjectPlace(engine, instant.jdTdt, PlaceKind::kApparent, target);
  if (!place.Ok()) return place.status;
  const Body* body = std::get_if<Body>(&target);
  ReduceSight(instant, place.value.raHours, place.value.decDeg, place.value.horizontalParallaxArcsec,
              place.value.semidiameterArcsec, body != nullptr ? BodyNumber(*body) : int16_t{-1}, data);
  return Status::kOk;
}

}  // namespace astrotab
