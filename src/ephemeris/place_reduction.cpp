#include "ephemeris/place_reduction.h"

#include <cmath>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/precession_nutation.h"
#include "ephemeris/time_scales.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {
// IAU 1976 system of astronomical constants.
constexpr double kSunGm = 1.32712438e20;  // heliocentric gravitational constant, m^3/s^2
constexpr double kArcsecondsPerRadianAsin = 206264.8062471;  // as used in the arcsine forms
constexpr double kParallaxAt1Au = 8.794148;  // equatorial horizontal parallax at 1 AU, arcseconds
constexpr double kNoParallax = 1e-7;        // arcseconds, a practically infinite distance
constexpr double kNearBody = 1.1;           // AU: nearer bodies get the arcsine forms

// Light-time iteration: converged when two retarded dates agree to 1e-8 day.
// Full accuracy converges in three or four passes; the cap only guards
// against a loop that could never end.
constexpr double kLightTimeConvergence = 1e-8;
constexpr int kMaxLightTimePasses = 50;


double Dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vector3& a) { return std::sqrt(Dot(a, a)); }

// TDB of a TDT date, TDB - TDT evaluated at the TDT date itself. A date that
// is not finite is passed on as it is, for the window check to reject.
double TdbOfTdt(double jdTdt) {
  if (!std::isfinite(jdTdt)) return jdTdt;
  double unused = 0.0;
  double deltaSeconds = 0.0;
  TdbMinusTdt(jdTdt, unused, deltaSeconds);
  return jdTdt + deltaSeconds / kSecondsPerDay;
}

// The body at jdTdb as seen from the Earth, corrected for light time: the
// light arriving at jdTdb left the body at the retarded date.
//   Given:    earth     the Earth at jdTdb
//             atInstant the body's table at jdTdb (the geocentric Moon for
//                       the Moon), as EarthAndBodyAt gives it
//   Returned: p         geocentric vector of the body at the retarded date
//             tau       light time of the last pass, days
//             distance  geometric distance at jdTdb, AU
//   Status:   kOk, or the window status of the tables at a retarded date
Status RetardedVector(Engine& engine, double jdTdb, int16_t body, const EarthAtInstant& earth,
                      const Vector3& atInstant, Vector3& p, double& tau, double& distance) {
  const bool reduced = engine.GetAccuracy() == Accuracy::kReduced;
  Vector3 target{0.0, 0.0, 0.0};
  Vector3 unusedVelocity{0.0, 0.0, 0.0};
  const bool moon = body == kMoon;

  // The Moon is tabulated about the Earth. Its geocentric vector at t1 is the
  // Moon at t1 minus the Earth at jdTdb, i.e. GeocentricMoon(t1) + E(t1) -
  // E(jdTdb); both Earth positions come from the series of the sub-interval of
  // jdTdb, so that the truncation errors of the shortened series cancel also
  // when t1 lies in the previous sub-interval. E(jdTdb) is the Earth summed
  // afresh, never a cached neighbour: the cache may hold a full-accuracy
  // Earth (in reduced accuracy) or one for a date up to 1e-8 day away (which
  // would move the Moon by 0.01").
  if (moon) {
    p = atInstant;
    tau = Norm(p) / kLightAuPerDay;
  } else {
    GeocentricVector(atInstant, earth.barycentric, p, tau);
  }
  distance = tau * kLightAuPerDay;

  double t1 = jdTdb - tau;
  for (int pass = 1;; ++pass) {
    if (moon) {
      Vector3 moonAboutEarth{0.0, 0.0, 0.0};
      if (const Status status = RetardedMoonAndEarth(engine, t1, jdTdb, moonAboutEarth, target);
          status != Status::kOk) {
        return status;
      }
      for (int i = 0; i < 3; ++i) target[i] += moonAboutEarth[i];
      GeocentricVector(target, earth.atInstant, p, tau);
    } else {
      const Status status = EphemerisPosition(engine, t1, body, Origin::kBarycentre, target, unusedVelocity);
      if (status != Status::kOk) return status;
      GeocentricVector(target, earth.barycentric, p, tau);
    }
    const double t2 = jdTdb - tau;
    if (std::fabs(t2 - t1) < kLightTimeConvergence || reduced || pass >= kMaxLightTimePasses) break;
    t1 = t2;
  }
  return Status::kOk;
}

// From the J2000.0 frame to the true equator and equinox of jdTdb.
void MeanJ2000ToTrueOfDate(Engine& engine, double jdTdb, const Vector3& vectorIn, Vector3& vectorOut) {
  Vector3 meanOfDate{0.0, 0.0, 0.0};
  Precession(engine, kJ2000, vectorIn, jdTdb, meanOfDate);
  Nutation(engine, jdTdb, meanOfDate, vectorOut);
}

// The apparent place of the geocentric direction p (J2000.0) seen at date:
// light bent by the Sun's gravity (eh the Earth about the Sun; full accuracy
// only), then displaced by the Earth's motion (vb, light time tau), then
// carried to the true equator and equinox of the date.
void ApparentDirection(Engine& engine, const Vector3& p, const Vector3& eh, const Vector3& vb, double tau,
                       double jdDate, double& ra, double& dec) {
  Vector3 deflected = p;
  Vector3 aberrated{0.0, 0.0, 0.0};
  Vector3 trueOfDate{0.0, 0.0, 0.0};
  if (engine.GetAccuracy() == Accuracy::kFull) SolarDeflection(p, eh, deflected);
  Aberration(deflected, vb, tau, aberrated);
  MeanJ2000ToTrueOfDate(engine, jdDate, aberrated, trueOfDate);
  VectorToRaDec(trueOfDate, ra, dec);
}

Status StarPlace(Engine& engine, bool apparent, double jdTdt, const Star& star, double& ra, double& dec) {
  // The Earth at the TDT date, taken as TDB: the difference (< 2e-8 day) moves
  // a star by less than 1e-7".
  EarthAtInstant earth;
  Vector3 noBody{0.0, 0.0, 0.0};
  const bool heliocentric = apparent && engine.GetAccuracy() == Accuracy::kFull;
  if (const Status status = EarthAndBodyAt(engine, jdTdt, heliocentric, kEarth, earth, noBody);
      status != Status::kOk) {
    ra = 0.0;
    dec = 0.0;
    return status;
  }

  // The star at the date, moved along its space motion from J2000.0.
  Vector3 p0{0.0, 0.0, 0.0};
  Vector3 v{0.0, 0.0, 0.0};
  Vector3 atDate{0.0, 0.0, 0.0};
  StarVectors(star.raHours, star.decDeg, star.pmRaSecondsPerCentury, star.pmDecArcsecPerCentury,
              star.parallaxArcsec, star.radialVelocityKmS, p0, v);
  ApplySpaceMotion(kJ2000, p0, v, jdTdt, atDate);

  Vector3 p{0.0, 0.0, 0.0};
  double tau = 0.0;
  GeocentricVector(atDate, earth.barycentric, p, tau);
  if (!apparent) {
    VectorToRaDec(p, ra, dec);
    return Status::kOk;
  }
  ApparentDirection(engine, p, earth.heliocentric, earth.velocity, tau, jdTdt, ra, dec);
  return Status::kOk;
}

Status ZeroPlace(double& ra, double& dec, double& distance, Status status) {
  ra = 0.0;
  dec = 0.0;
  distance = 0.0;
  return status;
}
}  // namespace

void GeocentricVector(const Vector3& target, const Vector3& observer, Vector3& vectorOut, double& lightTime) {
  for (int i = 0; i < 3; ++i) vectorOut[i] = target[i] - observer[i];
  lightTime = Norm(vectorOut) / kLightAuPerDay;
}

void SolarDeflection(const Vector3& vectorIn, const Vector3& earthHeliocentric, Vector3& vectorOut) {
  vectorOut = vectorIn;
  const Vector3& p = vectorIn;
  const Vector3& e = earthHeliocentric;
  // The target seen from the Sun.
  const Vector3 q{p[0] + e[0], p[1] + e[1], p[2] + e[2]};
  const double pm = Norm(p);
  const double em = Norm(e);
  const double qm = Norm(q);
  // The Sun itself (or a degenerate geometry) is not deflected.
  if (!(qm >= 1e-6) || !(pm > 0.0) || !(em > 0.0)) return;
  Vector3 u1{0.0, 0.0, 0.0};
  Vector3 u2{0.0, 0.0, 0.0};
  Vector3 u3{0.0, 0.0, 0.0};
  for (int i = 0; i < 3; ++i) {
    u1[i] = p[i] / pm;
    u2[i] = e[i] / em;
    u3[i] = q[i] / qm;
  }
  const double pq = Dot(u1, u3);
  const double ep = Dot(u2, u1);
  const double qe = Dot(u3, u2);
  // A target exactly behind the Sun: the formula has no direction to bend to.
  if (qe < -0.9999999999) return;
  // 2 GM / (c^2 r), r the Earth's distance from the Sun in metres.
  const double f1 = 2.0 * kSunGm / (kLightMetresPerSecond * kLightMetresPerSecond * em * kAuMetres);
  const double f2 = 1.0 + qe;
  for (int i = 0; i < 3; ++i) vectorOut[i] = pm * (u1[i] + f1 * (pq * u2[i] - ep * u3[i]) / f2);
}

void Aberration(const Vector3& vectorIn, const Vector3& earthVelocity, double lightTime, Vector3& vectorOut) {
  vectorOut = vectorIn;
  const Vector3& p = vectorIn;
  const Vector3& v = earthVelocity;
  double tau = lightTime;
  double pm = 0.0;
  if (tau == 0.0) {
    pm = Norm(p);
    tau = pm / kLightAuPerDay;
  } else {
    pm = tau * kLightAuPerDay;
  }
  const double vm = Norm(v);
  if (!(pm > 0.0) || !(vm > 0.0)) return;
  // Relativistic aberration: the direction seen by an observer moving at
  // beta = v/c relative to the barycentre.
  const double beta = vm / kLightAuPerDay;
  const double cosD = Dot(p, v) / (pm * vm);
  const double gammaInverse = std::sqrt(1.0 - beta * beta);
  const double s = beta * cosD;
  const double q = (1.0 + s / (1.0 + gammaInverse)) * tau;
  const double r = 1.0 + s;
  for (int i = 0; i < 3; ++i) vectorOut[i] = (gammaInverse * p[i] + q * v[i]) / r;
}

void VectorToRaDec(const Vector3& vectorIn, double& ra, double& dec) {
  const double x = vectorIn[0];
  const double y = vectorIn[1];
  const double z = vectorIn[2];
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    ra = dec = std::nan("");
    return;
  }
  ra = std::atan2(y, x) * kArcsecondsPerRadian / 54000.0;
  if (ra < 0.0) ra += 24.0;
  if (ra >= 24.0) ra -= 24.0;  // a tiny negative angle rounds to 24 itself
  dec = std::atan2(z, std::sqrt(x * x + y * y)) * kArcsecondsPerRadian / 3600.0;
}

void StarVectors(double raJ2000, double decJ2000, double pmRa, double pmDec, double parallax,
                 double radialVelocity, Vector3& position, Vector3& velocity) {
  if (parallax <= 0.0) parallax = kNoParallax;
  const double dist = kArcsecondsPerRadian / parallax;  // AU
  const double alpha = raJ2000 * 54000.0 / kArcsecondsPerRadian;
  const double delta = decJ2000 * 3600.0 / kArcsecondsPerRadian;
  const double ca = std::cos(alpha), sa = std::sin(alpha);
  const double cd = std::cos(delta), sd = std::sin(delta);
  position = {dist * cd * ca, dist * cd * sa, dist * sd};
  // Proper motions (per century) to AU per day at the star's distance, and
  // the radial velocity from km/s to AU per day.
  const double k = parallax * kDaysPerJulianCentury;
  const double muAlpha = pmRa * 15.0 * cd / k;
  const double muDelta = pmDec / k;
  const double v = radialVelocity * kSecondsPerDay / kAuKilometres;
  velocity = {-muAlpha * sa - muDelta * sd * ca + v * cd * ca, muAlpha * ca - muDelta * sd * sa + v * cd * sa,
              muDelta * cd + v * sd};
}

void ApplySpaceMotion(double epochFrom, const Vector3& position, const Vector3& velocity, double epochTo,
                      Vector3& vectorOut) {
  const double days = epochTo - epochFrom;
  for (int i = 0; i < 3; ++i) vectorOut[i] = position[i] + velocity[i] * days;
}

namespace {
// The retarded geocentric vector of a body at jdTdb and the Earth's state,
// the Earth about the Sun only when the deflection wants it.
Status GeocentricBody(Engine& engine, double jdTdb, int16_t body, bool heliocentric, EarthAtInstant& earth,
                      Vector3& p, double& tau, double& distance) {
  Vector3 atInstant{0.0, 0.0, 0.0};
  const Status status = EarthAndBodyAt(engine, jdTdb, heliocentric, body, earth, atInstant);
  if (status != Status::kOk) return status;
  return RetardedVector(engine, jdTdb, body, earth, atInstant, p, tau, distance);
}
}  // namespace

Status BodyApparentPlace(Engine& engine, double jdTdt, int16_t body, double& ra, double& dec, double& distance) {
  const double jdTdb = TdbOfTdt(jdTdt);
  EarthAtInstant earth;
  Vector3 p{0.0, 0.0, 0.0};
  double tau = 0.0;
  const bool deflection = engine.GetAccuracy() == Accuracy::kFull;
  const Status status = GeocentricBody(engine, jdTdb, body, deflection, earth, p, tau, distance);
  if (status != Status::kOk) return ZeroPlace(ra, dec, distance, status);
  ApparentDirection(engine, p, earth.heliocentric, earth.velocity, tau, jdTdb, ra, dec);
  return Status::kOk;
}

Status BodyAstrometricPlace(Engine& engine, double jdTdt, int16_t body, double& ra, double& dec, double& distance) {
  const double jdTdb = TdbOfTdt(jdTdt);
  EarthAtInstant earth;
  Vector3 p{0.0, 0.0, 0.0};
  double tau = 0.0;
  const Status status = GeocentricBody(engine, jdTdb, body, false, earth, p, tau, distance);
  if (status != Status::kOk) return ZeroPlace(ra, dec, distance, status);
  VectorToRaDec(p, ra, dec);
  return Status::kOk;
}

Status StarApparentPlace(Engine& engine, double jdTdt, const Star& star, double& ra, double& dec) {
  return StarPlace(engine, true, jdTdt, star, ra, dec);
}

Status StarAstrometricPlace(Engine& engine, double jdTdt, const Star& star, double& ra, double& dec) {
  return StarPlace(engine, false, jdTdt, star, ra, dec);
}

namespace {

Result<Place> BodyPlace(Engine& engine, double jdTdt, PlaceKind kind, Body target) {
  Result<Place> result;
  if (!IsBodyNumber(BodyNumber(target))) {
    result.status = Status::kUnknownTarget;
    return result;
  }
  const int16_t body = BodyNumber(target);
  // The Earth has no place seen from itself.
  if (body == kEarth) {
    result.status = Status::kNoPlace;
    return result;
  }
  Place& place = result.value;
  result.status = InOneEdition(engine, TdbOfTdt(jdTdt), [&] {
    return kind == PlaceKind::kApparent
               ? BodyApparentPlace(engine, jdTdt, body, place.raHours, place.decDeg, place.distanceAu)
               : BodyAstrometricPlace(engine, jdTdt, body, place.raHours, place.decDeg, place.distanceAu);
  });
  if (!result.Ok()) return result;
  const double d = place.distanceAu;
  const double radius = BodyRadiusTable[body];
  place.horizontalParallaxArcsec = kParallaxAt1Au / d;
  place.semidiameterArcsec = radius / d;
  if (engine.GetAccuracy() == Accuracy::kFull && d < kNearBody) {
    const double dArcseconds = d * kArcsecondsPerRadianAsin;
    place.horizontalParallaxArcsec = std::asin(kParallaxAt1Au / dArcseconds) * kArcsecondsPerRadianAsin;
    place.semidiameterArcsec = std::asin(radius / dArcseconds) * kArcsecondsPerRadianAsin;
  }
  return result;
}

bool IsFinite(const Star& star) {
  return std::isfinite(star.raHours) && std::isfinite(star.decDeg) && std::isfinite(star.pmRaSecondsPerCentury) &&
         std::isfinite(star.pmDecArcsecPerCentury) && std::isfinite(star.parallaxArcsec) &&
         std::isfinite(star.radialVelocityKmS) && std::isfinite(star.magnitude);
}

Result<Place> StarPlaceOf(Engine& engine, double jdTdt, PlaceKind kind, const Star& star) {
  Result<Place> result;
  // Values that are not finite numbers give no place (and ask nothing of the tables).
  if (!IsFinite(star)) {
    result.status = Status::kNoPlace;
    return result;
  }
  Place& place = result.value;
  result.status = kind == PlaceKind::kApparent
                      ? StarApparentPlace(engine, jdTdt, star, place.raHours, place.decDeg)
                      : StarAstrometricPlace(engine, jdTdt, star, place.raHours, place.decDeg);
  // Finite values may still overflow on the way (a proper motion of 1e308).
  if (result.Ok() && !(std::isfinite(place.raHours) && std::isfinite(place.decDeg))) result.status = Status::kNoPlace;
  if (!result.Ok()) {
    place = Place{};
    return result;
  }
  place.magnitude = star.magnitude;
  return result;
}

}  // namespace

Result<Place> ObjectPlace(Engine& engine, double jdTdt, PlaceKind kind, const Target& target) {
  if (const Body* body = std::get_if<Body>(&target)) return BodyPlace(engine, jdTdt, kind, *body);
  return StarPlaceOf(engine, jdTdt, kind, std::get<Star>(target));
}

}  // namespace astrotab
