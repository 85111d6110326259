#include "astrotab/horizon.h"

#include <cmath>
#include <limits>

#include "astrotab/navigation.h"
#include "format/astronomical_constants.h"
#include "navigation/sight_geometry.h"

namespace astrotab {

namespace {

constexpr double kHalfDayHours = 12.0;
// The equatorial radius of the Earth in AU.
constexpr double kEarthRadiusAu = kEarthEquatorialRadiusKm / kAuKilometres;
// Pickering (2002): X = 1 / sin(h + 244 / (165 + 47 h^1.1)), h in degrees.
constexpr double kPickeringNumerator = 244.0;
constexpr double kPickeringOffset = 165.0;
constexpr double kPickeringScale = 47.0;
constexpr double kPickeringPower = 1.1;

double Radians(double degrees) { return degrees * kRadiansPerDegree; }
double Degrees(double radians) { return radians / kRadiansPerDegree; }

// Hours into [0, 24) and into [-12, 12).
double WithinDay(double hours) {
  double h = std::fmod(hours, kHoursPerDay);
  if (h < 0.0) h += kHoursPerDay;
  return h >= kHoursPerDay ? 0.0 : h;
}
double AboutMeridian(double hours) {
  const double h = WithinDay(hours + kHalfDayHours) - kHalfDayHours;
  return h >= kHalfDayHours ? -kHalfDayHours : h;
}

// The observer's geocentric position, equatorial Earth radii, true equator
// and equinox of date, for a local sidereal time (hours): the geocentric
// latitude phi' and distance rho of a point at sea level on the ellipsoid
// from tan u = (1 - f) tan phi.
Vector3 ObserverVector(double latitudeDeg, double localSiderealHours) {
  const double phi = Radians(latitudeDeg);
  const double u = std::atan2((1.0 - kEarthFlattening) * std::sin(phi), std::cos(phi));
  const double rhoCos = std::cos(u);
  const double rhoSin = (1.0 - kEarthFlattening) * std::sin(u);
  const double theta = Radians(kDegreesPerHour * localSiderealHours);
  return {rhoCos * std::cos(theta), rhoCos * std::sin(theta), rhoSin};
}

// The geocentric place moved to the observer: right ascension (hours),
// declination (degrees) and distance (AU) seen from there.
void Topocentric(const Place& place, const Vector3& observer, double& raHours, double& decDeg, double& distanceAu) {
  const double ra = Radians(kDegreesPerHour * place.raHours);
  const double dec = Radians(place.decDeg);
  const double d = place.distanceAu / kEarthRadiusAu;
  const Vector3 seen = {d * std::cos(dec) * std::cos(ra) - observer[0], d * std::cos(dec) * std::sin(ra) - observer[1],
                        d * std::sin(dec) - observer[2]};
  const double r = std::sqrt(seen[0] * seen[0] + seen[1] * seen[1] + seen[2] * seen[2]);
  raHours = WithinDay(Degrees(std::atan2(seen[1], seen[0])) / kDegreesPerHour);
  decDeg = Degrees(std::asin(seen[2] / r));
  distanceAu = r * kEarthRadiusAu;
}

double ParallacticAngle(double hourAngleHours, double decDeg, double latitudeDeg) {
  const double h = Radians(kDegreesPerHour * hourAngleHours);
  const double dec = Radians(decDeg);
  const double phi = Radians(latitudeDeg);
  return Degrees(std::atan2(std::sin(h) * std::cos(phi),
                            std::sin(phi) * std::cos(dec) - std::cos(phi) * std::sin(dec) * std::cos(h)));
}

}  // namespace

double AirMass(double apparentAltitudeDeg) {
  if (!(apparentAltitudeDeg >= 0.0)) return std::numeric_limits<double>::quiet_NaN();
  const double h = apparentAltitudeDeg;
  return 1.0 / std::sin(Radians(h + kPickeringNumerator / (kPickeringOffset + kPickeringScale * std::pow(h, kPickeringPower))));
}

Result<HorizonPlace> HorizonPlaceOf(Engine& engine, const Target& target, double jdUt, double latitude,
                                    double longitude, const Atmosphere& atmosphere) {
  Result<HorizonPlace> result;
  NavigationInstant instant;
  PrepareNavigationInstant(engine, jdUt, latitude, longitude, instant);
  const Result<Place> place = engine.PlaceOf(target, instant.jdTdt, PlaceKind::kApparent);
  if (!place.Ok()) {
    result.status = place.status;
    return result;
  }
  HorizonPlace& sky = result.value;
  sky.jdUt = jdUt;
  sky.jdTdt = instant.jdTdt;
  const double localSidereal = instant.gst + instant.longitude / kDegreesPerHour;
  if (std::holds_alternative<Body>(target)) {
    Topocentric(place.value, ObserverVector(latitude, localSidereal), sky.raHours, sky.decDeg,
                sky.distanceAu);
  } else {
    sky.raHours = place.value.raHours;
    sky.decDeg = place.value.decDeg;
  }
  sky.hourAngleHours = AboutMeridian(localSidereal - sky.raHours);
  const HorizonPosition horizon = ComputedAltitudeAzimuth({GreenwichHourAngle(instant.gst, sky.raHours), sky.decDeg},
                                                          {instant.latitude, instant.longitude});
  sky.altitudeDeg = horizon.altitudeDeg;
  sky.azimuthDeg = horizon.azimuthDeg;
  sky.refractionDeg = RefractionAtTrueAltitude(sky.altitudeDeg, atmosphere);
  sky.apparentAltitudeDeg = sky.altitudeDeg + sky.refractionDeg;
  sky.airMass = AirMass(sky.apparentAltitudeDeg);
  sky.parallacticAngleDeg = ParallacticAngle(sky.hourAngleHours, sky.decDeg, latitude);
  return result;
}

}  // namespace astrotab
