#include "astrotab/navigation.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"
#include "format/astronomical_constants.h"
#include "astrotab/refraction.h"
#include "navigation/altitude_corrections.h"
#include "navigation/sight_geometry.h"

namespace astrotab {

namespace {

// The table takes the Moon at its mean distance, in Earth radii, for the
// growth of its semidiameter with altitude.
constexpr double kMoonMeanDistanceInEarthRadii = 60.27;
// Substitutions of h = hc - pa in the parallax in altitude (see the header).
constexpr int kParallaxSubstitutions = 3;

double Radians(double degrees) { return degrees * kRadiansPerDegree; }

SightBodyKind KindOf(int16_t objectNumber) {
  if (objectNumber < 0) return SightBodyKind::kStar;
  if (objectNumber == kSun) return SightBodyKind::kSun;
  if (objectNumber == kMoon) return SightBodyKind::kMoon;
  return SightBodyKind::kPlanet;
}

// Parallax in altitude, arcminutes: the horizontal parallax times the cosine
// of the altitude the observer sees, hc less the parallax itself.
double SubstitutedParallax(double hc, double horizParallax) {
  const double hpArcminutes = horizParallax / kArcsecondsPerArcminute;
  double pa = ParallaxInAltitude(hpArcminutes, hc);
  for (int pass = 0; pass < kParallaxSubstitutions; ++pass) {
    pa = ParallaxInAltitude(hpArcminutes, hc - pa / kArcminutesPerDegree);
  }
  return pa;
}

}  // namespace

void PrepareNavigationInstant(const Engine& engine, double jdUt, double latitude, double longitude,
                              NavigationInstant& instant) {
  instant.jdUt = jdUt;
  instant.jdTdt = jdUt + engine.DeltaT(jdUt).seconds / kSecondsPerDay;
  instant.gst = engine.SiderealTime(jdUt, 0.0, SiderealKind::kApparent);
  instant.ghaAries = kDegreesPerHour * instant.gst;
  if (longitude > kHalfTurnDegrees) {
    longitude -= kFullTurnDegrees;
  } else if (longitude < -kHalfTurnDegrees) {
    longitude += kFullTurnDegrees;
  }
  instant.latitude = latitude;
  instant.longitude = longitude;
  instant.sinLatitude = std::sin(Radians(latitude));
  instant.cosLatitude = std::cos(Radians(latitude));
}

void ReduceSight(const NavigationInstant& instant, double ra, double dec, double horizParallax, double semidiameter,
                 int16_t objectNumber, NavigationData& data) {
  data = NavigationData{};
  data.gha = GreenwichHourAngle(instant.gst, ra);
  data.dec = dec;
  const HorizonPosition horizon = ComputedAltitudeAzimuth({data.gha, dec}, {instant.latitude, instant.longitude});
  data.hc = horizon.altitudeDeg;
  data.zn = horizon.azimuthDeg;

  if (!HasCorrections(data)) return;
  const SightBodyKind kind = KindOf(objectNumber);
  data.pa = SubstitutedParallax(data.hc, horizParallax);
  data.sd = LimbSemidiameterArcmin(kind, semidiameter);
  if (kind == SightBodyKind::kMoon) data.sd *= MoonAugmentation(data.hc, kMoonMeanDistanceInEarthRadii);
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
