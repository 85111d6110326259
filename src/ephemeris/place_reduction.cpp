#include "ephemeris/place_reduction.h"

#include <cmath>

#include "catalog/star_catalog.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/precession_nutation.h"
#include "ephemeris/time_scales.h"
#include "ephemeris/engine_state.h"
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

bool Reduced() { return engineState.evaluationLevel >= 2; }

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

// The body at jdTdb as seen from the Earth at eb, corrected for light time:
// the light arriving at jdTdb left the body at the retarded date.
//   Returned: p         geocentric vector of the body at the retarded date
//             tau       light time of the last pass, days
//             distance  geometric distance at jdTdb, AU
//             status    0, or the window status of EphemerisPosition
void RetardedVector(double jdTdb, int16_t body, const Vector3& eb, Vector3& p, double& tau, double& distance,
                    int16_t& status) {
  Vector3 target{0.0, 0.0, 0.0};
  Vector3 unusedVelocity{0.0, 0.0, 0.0};
  const bool moon = body == kMoon;

  // The Moon is tabulated about the Earth. Its geocentric vector at t1 is the
  // Moon at t1 minus the Earth at jdTdb, i.e. GeocentricMoon(t1) + E(t1) -
  // E(jdTdb); both Earth positions come from the series of the sub-interval of
  // jdTdb, so that the truncation errors of the shortened series cancel also
  // when t1 lies in the previous sub-interval. E(jdTdb) is evaluated afresh
  // rather than taken from eb: eb may come from the Earth cache, filled at full
  // accuracy (in reduced accuracy) or for a date up to 1e-8 day away (which
  // would move the Moon by 0.01").
  Vector3 earthAtInstant{0.0, 0.0, 0.0};
  if (moon) {
    GeocentricMoon(jdTdb, p, status);
    if (status != kStatusDone) return;
    tau = Norm(p) / kLightAuPerDay;
    EarthPositionInSubIntervalOf(jdTdb, jdTdb, earthAtInstant);
  } else {
    EphemerisPosition(jdTdb, body, 0, target, unusedVelocity, status);
    if (status != kStatusDone) return;
    GeocentricVector(target, eb, p, tau);
  }
  distance = tau * kLightAuPerDay;

  double t1 = jdTdb - tau;
  for (int pass = 1;; ++pass) {
    if (moon) {
      Vector3 moonAboutEarth{0.0, 0.0, 0.0};
      GeocentricMoon(t1, moonAboutEarth, status);
      if (status != kStatusDone) return;
      EarthPositionInSubIntervalOf(t1, jdTdb, target);
      for (int i = 0; i < 3; ++i) target[i] += moonAboutEarth[i];
      GeocentricVector(target, earthAtInstant, p, tau);
    } else {
      EphemerisPosition(t1, body, 0, target, unusedVelocity, status);
      if (status != kStatusDone) return;
      GeocentricVector(target, eb, p, tau);
    }
    const double t2 = jdTdb - tau;
    if (std::fabs(t2 - t1) < kLightTimeConvergence || Reduced() || pass >= kMaxLightTimePasses) break;
    t1 = t2;
  }
}

// From the J2000.0 frame to the true equator and equinox of jdTdb.
void MeanJ2000ToTrueOfDate(double jdTdb, const Vector3& vectorIn, Vector3& vectorOut) {
  Vector3 meanOfDate{0.0, 0.0, 0.0};
  Precession(kJ2000, vectorIn, jdTdb, meanOfDate);
  Nutation(jdTdb, meanOfDate, vectorOut);
}

// The apparent place of the geocentric direction p (J2000.0) seen at date:
// light bent by the Sun's gravity (eh the Earth about the Sun), then
// displaced by the Earth's motion (vb, light time tau), then carried to the
// true equator and equinox of the date.
void ApparentDirection(const Vector3& p, const Vector3& eh, const Vector3& vb, double tau, double jdDate,
                       double& ra, double& dec) {
  Vector3 deflected{0.0, 0.0, 0.0};
  Vector3 aberrated{0.0, 0.0, 0.0};
  Vector3 trueOfDate{0.0, 0.0, 0.0};
  SolarDeflection(p, eh, deflected);
  Aberration(deflected, vb, tau, aberrated);
  MeanJ2000ToTrueOfDate(jdDate, aberrated, trueOfDate);
  VectorToRaDec(trueOfDate, ra, dec);
}

void StarPlace(bool apparent, double jdTdt, int16_t observerBody, double raJ2000, double decJ2000, double pmRa,
               double pmDec, double parallax, double radialVelocity, double& ra, double& dec, int16_t& status) {
  // The Earth at the TDT date, taken as TDB: the difference (< 2e-8 day) moves
  // a star by less than 1e-7".
  Vector3 eb{0.0, 0.0, 0.0};
  Vector3 vb{0.0, 0.0, 0.0};
  Vector3 eh{0.0, 0.0, 0.0};
  Vector3 unusedVelocity{0.0, 0.0, 0.0};
  EphemerisPosition(jdTdt, observerBody, 0, eb, vb, status);
  if (status != kStatusDone) {
    ra = 0.0;
    dec = 0.0;
    return;
  }
  if (apparent && !Reduced()) EphemerisPosition(jdTdt, observerBody, 1, eh, unusedVelocity, status);

  // The star at the date, moved along its space motion from J2000.0.
  Vector3 p0{0.0, 0.0, 0.0};
  Vector3 v{0.0, 0.0, 0.0};
  Vector3 star{0.0, 0.0, 0.0};
  StarVectors(raJ2000, decJ2000, pmRa, pmDec, parallax, radialVelocity, p0, v);
  ApplySpaceMotion(kJ2000, p0, v, jdTdt, star);

  Vector3 p{0.0, 0.0, 0.0};
  double tau = 0.0;
  GeocentricVector(star, eb, p, tau);
  if (!apparent) {
    VectorToRaDec(p, ra, dec);
    return;
  }
  ApparentDirection(p, eh, vb, tau, jdTdt, ra, dec);
}

void ZeroPlace(double& ra, double& dec, double& distance) {
  ra = 0.0;
  dec = 0.0;
  distance = 0.0;
}
}  // namespace

void GeocentricVector(const Vector3& target, const Vector3& observer, Vector3& vectorOut, double& lightTime) {
  for (int i = 0; i < 3; ++i) vectorOut[i] = target[i] - observer[i];
  lightTime = Norm(vectorOut) / kLightAuPerDay;
}

void SolarDeflection(const Vector3& vectorIn, const Vector3& earthHeliocentric, Vector3& vectorOut) {
  vectorOut = vectorIn;
  if (Reduced()) return;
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

void BodyApparentPlace(double jdTdt, int16_t body, int16_t observerBody, double& ra, double& dec,
                       double& distance, int16_t& status) {
  const double jdTdb = TdbOfTdt(jdTdt);
  Vector3 eb{0.0, 0.0, 0.0};
  Vector3 vb{0.0, 0.0, 0.0};
  Vector3 eh{0.0, 0.0, 0.0};
  Vector3 unusedVelocity{0.0, 0.0, 0.0};
  EphemerisPosition(jdTdb, observerBody, 0, eb, vb, status);
  if (status != kStatusDone) return ZeroPlace(ra, dec, distance);
  // The Earth about the Sun, for the deflection (full accuracy only).
  if (!Reduced()) EphemerisPosition(jdTdb, observerBody, 1, eh, unusedVelocity, status);

  Vector3 p{0.0, 0.0, 0.0};
  double tau = 0.0;
  RetardedVector(jdTdb, body, eb, p, tau, distance, status);
  if (status != kStatusDone) return ZeroPlace(ra, dec, distance);

  ApparentDirection(p, eh, vb, tau, jdTdb, ra, dec);
}

void BodyAstrometricPlace(double jdTdt, int16_t body, int16_t observerBody, double& ra, double& dec,
                          double& distance, int16_t& status) {
  const double jdTdb = TdbOfTdt(jdTdt);
  Vector3 eb{0.0, 0.0, 0.0};
  Vector3 vb{0.0, 0.0, 0.0};
  EphemerisPosition(jdTdb, observerBody, 0, eb, vb, status);
  if (status != kStatusDone) return ZeroPlace(ra, dec, distance);
  Vector3 p{0.0, 0.0, 0.0};
  double tau = 0.0;
  RetardedVector(jdTdb, body, eb, p, tau, distance, status);
  if (status != kStatusDone) return ZeroPlace(ra, dec, distance);
  VectorToRaDec(p, ra, dec);
}

void StarApparentPlace(double jdTdt, int16_t observerBody, double raJ2000, double decJ2000, double pmRa,
                       double pmDec, double parallax, double radialVelocity, double& ra, double& dec,
                       int16_t& status) {
  StarPlace(true, jdTdt, observerBody, raJ2000, decJ2000, pmRa, pmDec, parallax, radialVelocity, ra, dec, status);
}

void StarAstrometricPlace(double jdTdt, int16_t observerBody, double raJ2000, double decJ2000, double pmRa,
                          double pmDec, double parallax, double radialVelocity, double& ra, double& dec,
                          int16_t& status) {
  StarPlace(false, jdTdt, observerBody, raJ2000, decJ2000, pmRa, pmDec, parallax, radialVelocity, ra, dec,
            status);
}

void ObjectPlace(double jdTdt, int16_t placeKind, int16_t objectNumber, double& ra, double& dec,
                 double& distance, double& horizParallax, double& semidiameter, double& starExtra,
                 int16_t& status) {
  status = kStatusDone;
  const bool apparent = placeKind <= 1;

  if (objectNumber > kMoon || objectNumber == kEarth || objectNumber < -kCatalogPageSize) {
    ZeroPlace(ra, dec, distance);
    horizParallax = 0.0;
    semidiameter = 0.0;
    starExtra = 0.0;
    if (objectNumber <= kMoon) status = kStatusNoPlace;
    return;
  }

  if (objectNumber >= 0) {
    const int16_t body = objectNumber;
    if (apparent) {
      BodyApparentPlace(jdTdt, body, kEarth, ra, dec, distance, status);
    } else {
      BodyAstrometricPlace(jdTdt, body, kEarth, ra, dec, distance, status);
    }
    if (status != kStatusDone) return;
    const double d = distance;
    const double radius = BodyRadiusTable[body];
    horizParallax = kParallaxAt1Au / d;
    semidiameter = radius / d;
    starExtra = 0.0;
    if (engineState.evaluationLevel == 1 && d < kNearBody) {
      const double dArcseconds = d * kArcsecondsPerRadianAsin;
      horizParallax = std::asin(kParallaxAt1Au / dArcseconds) * kArcsecondsPerRadianAsin;
      semidiameter = std::asin(radius / dArcseconds) * kArcsecondsPerRadianAsin;
    }
    return;
  }

  // Star k of the catalog page. Values that are not finite numbers give no
  // place (and ask nothing of the tables).
  const int index = -objectNumber - 1;
  const double parallax = starCatalog.parallax[index];
  const double radialVelocity = starCatalog.radialVelocity[index];
  const double magnitude = starCatalog.magnitude[index];
  horizParallax = 0.0;
  semidiameter = 0.0;
  if (!std::isfinite(starCatalog.ra[index]) || !std::isfinite(starCatalog.dec[index]) ||
      !std::isfinite(starCatalog.pmRa[index]) || !std::isfinite(starCatalog.pmDec[index]) ||
      !std::isfinite(parallax) || !std::isfinite(radialVelocity) || !std::isfinite(magnitude)) {
    ZeroPlace(ra, dec, distance);
    starExtra = 0.0;
    status = kStatusNoPlace;
    return;
  }
  if (apparent) {
    StarApparentPlace(jdTdt, kEarth, starCatalog.ra[index], starCatalog.dec[index], starCatalog.pmRa[index],
                      starCatalog.pmDec[index], parallax, radialVelocity, ra, dec, status);
  } else {
    StarAstrometricPlace(jdTdt, kEarth, starCatalog.ra[index], starCatalog.dec[index], starCatalog.pmRa[index],
                         starCatalog.pmDec[index], parallax, radialVelocity, ra, dec, status);
  }
  distance = parallax;
  starExtra = magnitude;
  // Finite values may still overflow on the way (a proper motion of 1e308).
  if (status == kStatusDone && !(std::isfinite(ra) && std::isfinite(dec))) status = kStatusNoPlace;
  if (status != kStatusDone) {
    ZeroPlace(ra, dec, distance);
    starExtra = 0.0;
  }
}

}  // namespace astrotab
