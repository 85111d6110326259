#include "erfa_peer.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/time_scales.h"

namespace astrotab {

namespace {
constexpr double kLightAuPerDay = 173.1446333;
// eraLd's Schwarzschild radius is ERFA_SRS; the engine's 2 GM/c^2 (IAU 1976).
constexpr double kDeflectionScale = 2.0 * 1.32712438e20 / (299792458.0 * 299792458.0 * 1.4959787e11) / ERFA_SRS;

void Unit(const double v[3], double u[3]) {
  const double n = eraPm(const_cast<double*>(v));
  for (int i = 0; i < 3; ++i) u[i] = v[i] / n;
}

// Deflection, aberration, precession and nutation of a geocentric vector p.
void ApparentDirection(double jdTdb, double p[3], const Vector3& vb, const Vector3& eh, bool deflect, double& ra,
                       double& dec) {
  double u[3], e[3], q[3], qu[3], deflected[3], v[3], aberrated[3];
  Unit(p, u);
  const double em = std::sqrt(eh[0] * eh[0] + eh[1] * eh[1] + eh[2] * eh[2]);
  for (int i = 0; i < 3; ++i) e[i] = eh[i] / em;
  if (deflect) {
    for (int i = 0; i < 3; ++i) q[i] = p[i] + eh[i];
    Unit(q, qu);
    eraLd(kDeflectionScale, u, qu, e, em, 1e-10, deflected);
  } else {
    eraCp(u, deflected);
  }
  for (int i = 0; i < 3; ++i) v[i] = vb[i] / kLightAuPerDay;
  eraAb(deflected, v, em, std::sqrt(1.0 - eraPdp(v, v)), aberrated);
  double rp[3][3], rn[3][3], rnp[3][3], out[3], dpsi, deps;
  eraPmat76(jdTdb, 0.0, rp);
  eraNut80(jdTdb, 0.0, &dpsi, &deps);
  eraNumat(eraObl80(jdTdb, 0.0), dpsi, deps, rn);
  eraRxr(rn, rp, rnp);
  eraRxp(rnp, aberrated, out);
  double theta, phi;
  eraC2s(out, &theta, &phi);
  ra = eraAnp(theta) * ERFA_DR2D / 15.0;
  dec = phi * ERFA_DR2D;
}
}  // namespace

Status ErfaBodyApparentPlace(Engine& engine, double jdTdt, int16_t body, double& ra, double& dec, double& distance) {
  double unused, deltaSeconds;
  TdbMinusTdt(jdTdt, unused, deltaSeconds);
  const double jdTdb = jdTdt + deltaSeconds / 86400.0;
  Vector3 eb, vb, eh, target, none;
  Status status = Status::kOk;
  status = EphemerisPosition(engine, jdTdb, kEarth, Origin::kBarycentre, eb, vb);
  if (status != Status::kOk) return status;
  status = EphemerisPosition(engine, jdTdb, kEarth, Origin::kSun, eh, none);
  status = EphemerisPosition(engine, jdTdb, body, Origin::kBarycentre, target, none);
  if (status != Status::kOk) return status;
  double p[3];
  for (int i = 0; i < 3; ++i) p[i] = target[i] - eb[i];
  distance = eraPm(p);
  double t1 = jdTdb - distance / kLightAuPerDay;
  for (;;) {
    status = EphemerisPosition(engine, t1, body, Origin::kBarycentre, target, none);
    if (status != Status::kOk) return status;
    for (int i = 0; i < 3; ++i) p[i] = target[i] - eb[i];
    const double t2 = jdTdb - eraPm(p) / kLightAuPerDay;
    if (std::fabs(t2 - t1) < 1e-8) break;
    t1 = t2;
  }
  ApparentDirection(jdTdb, p, vb, eh, body != kSun, ra, dec);
  return Status::kOk;
}

Status ErfaStarApparentPlace(Engine& engine, double jdTdt, const Star& star, double& ra, double& dec) {
  Vector3 eb, vb, eh, none;
  Status status = Status::kOk;
  status = EphemerisPosition(engine, jdTdt, kEarth, Origin::kBarycentre, eb, vb);
  if (status != Status::kOk) return status;
  status = EphemerisPosition(engine, jdTdt, kEarth, Origin::kSun, eh, none);
  // Catalog values to ERFA's units: radians, radians per Julian year.
  double pv[2][3];
  const double px = star.parallaxArcsec > 0.0 ? star.parallaxArcsec : 1e-7;
  eraStarpv(star.raHours * 15.0 * ERFA_DD2R, star.decDeg * ERFA_DD2R,
            star.pmRaSecondsPerCentury * 15.0 * ERFA_DAS2R / 100.0, star.pmDecArcsecPerCentury * ERFA_DAS2R / 100.0,
            px, star.radialVelocityKmS, pv);
  double p[3];
  for (int j = 0; j < 3; ++j) p[j] = pv[0][j] + pv[1][j] * (jdTdt - ERFA_DJ00) - eb[j];
  ApparentDirection(jdTdt, p, vb, eh, true, ra, dec);
  return Status::kOk;
}

double ErfaApparentSiderealTime(double jdHigh, double jdLow) {
  double dpsi, deps;
  eraNut80(jdHigh, jdLow, &dpsi, &deps);
  const double gast = eraAnp(eraGmst82(jdHigh, jdLow) + dpsi * std::cos(eraObl80(jdHigh, jdLow) + deps));
  return gast * ERFA_DR2D / 15.0;
}

}  // namespace astrotab
