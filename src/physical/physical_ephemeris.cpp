#include "astrotab/physical.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"
#include "ephemeris/precession_nutation.h"
#include "physical/physical_constants.h"
#include "physical/rotation_elements.h"
#include "physical/sky_plane.h"
#include "physical/vector_operations.h"

namespace astrotab {

using namespace physical;

namespace {

bool HasPhysicalEphemeris(int16_t body) { return body >= kMercury && body <= kMoon && body != kEarth; }

// Heliocentric position of a body from the tables (AU, J2000.0); false, with
// the window status, outside the tables.
bool Heliocentric(Engine& engine, double jdTdb, int16_t body, Vector3& position, Status& status) {
  Vector3 unusedVelocity{};
  status = EphemerisPosition(engine, jdTdb, body, Origin::kSun, position, unusedVelocity);
  return status == Status::kOk;
}

// A J2000.0 vector in AU as kilometres on the true equator and equinox of jdTdb.
Vector3 TrueOfDateKilometres(Engine& engine, const Vector3& j2000, double jdTdb) {
  Vector3 mean{};
  Vector3 ofDate{};
  Precession(engine, kJ2000, j2000, jdTdb, mean);
  Nutation(engine, jdTdb, mean, ofDate);
  return VecScale(kAuKilometres, ofDate);
}

// Light time in minutes over a distance in km.
double LightMinutes(double kilometres) { return kilometres / kLightKilometresPerSecond / kSecondsPerMinute; }

Vector3 Unit(const Vector3& v) { return VecScale(1.0 / VecNorm(v), v); }

// Magnitude at unit distances and phase angle 0, and the phase term at the
// phase angle i (degrees).
struct MagnitudeLaw {
  double v0;
  double (*phaseTerm)(double i);
};

// Mercury and Venus: cubic in i/100 degrees; the others linear in i.
constexpr MagnitudeLaw kMercuryLaw{-0.42, [](double i) {
                                     const double x = i / 100.0;
                                     return ((2.0 * x - 2.73) * x + 3.8) * x;
                                   }};
constexpr MagnitudeLaw kVenusLaw{-4.40, [](double i) {
                                   const double x = i / 100.0;
                                   return ((-0.65 * x + 2.39) * x + 0.09) * x;
                                 }};
constexpr MagnitudeLaw kMarsLaw{-1.52, [](double i) { return 0.016 * i; }};
constexpr MagnitudeLaw kJupiterLaw{-9.40, [](double i) { return 0.005 * i; }};
constexpr MagnitudeLaw kSaturnLaw{-8.88, [](double i) { return 0.043 * i; }};  // the phase angle, not a ring angle
constexpr MagnitudeLaw kUranusLaw{-7.19, [](double i) { return 0.002 * i; }};
constexpr MagnitudeLaw kNeptuneLaw{-6.87, [](double) { return 0.0; }};
constexpr MagnitudeLaw kPlutoLaw{-1.00, [](double) { return 0.0; }};

const MagnitudeLaw& LawOf(int16_t body) {
  switch (body) {
    case kVenus: return kVenusLaw;
    case kEarth:
    case kMars: return kMarsLaw;
    case kJupiter: return kJupiterLaw;
    case kSaturn: return kSaturnLaw;
    case kUranus: return kUranusLaw;
    case kNeptune: return kNeptuneLaw;
    case kPluto: return kPlutoLaw;
    default: return kMercuryLaw;
  }
}

// (1 - f)^2 of Saturn, f = 0.1076209: planetographic to planetocentric latitude.
constexpr double kSaturnLatitudeFactor = 0.79634045811681;

}  // namespace

void VisualMagnitude(int16_t body, double r, double delta, double phaseAngle, double semidiameterEquatorial,
                     double semidiameterPolar, double illuminatedFraction, double latitude, double& magnitude,
                     double& surfaceBrightness) {
  const double distances = r * delta;
  if (body == kMoon || !(distances > 0.0)) {
    magnitude = kNoMagnitude;
    surfaceBrightness = kNoMagnitude;
    return;
  }
  const MagnitudeLaw& law = LawOf(body);
  magnitude = 5.0 * std::log10(distances) + law.v0 + law.phaseTerm(phaseAngle);
  // The light spread over the lit part of the elliptical disk, square arcseconds.
  const double litArea = semidiameterEquatorial * semidiameterPolar * illuminatedFraction * kPi;
  surfaceBrightness = litArea > 0.0 ? magnitude + 2.5 * std::log10(litArea) : kNoMagnitude;
  if (body == kSaturn) {
    // The rings, by the Earth's planetocentric latitude above their plane.
    const double b = std::atan(kSaturnLatitudeFactor * std::tan(std::fabs(latitude) * kDegreesToRadians));
    magnitude += (1.25 * std::sin(b) - 2.6) * std::sin(b);
  }
}

namespace {

Result<PhysicalData> PhysicalEphemerisInOneEdition(Engine& engine, double jdTdb, Body target) {
  Result<PhysicalData> result;
  const int16_t body = BodyNumber(target);
  if (!IsBodyNumber(body)) {
    result.status = Status::kUnknownTarget;
    return result;
  }
  if (!HasPhysicalEphemeris(body)) {
    result.status = Status::kNoPlace;
    return result;
  }
  PhysicalData& data = result.value;
  const double t = jdTdb;
  Vector3 earthNow{};
  Vector3 bodyNow{};
  if (!Heliocentric(engine, t, kEarth, earthNow, result.status) ||
      !Heliocentric(engine, t, body, bodyNow, result.status)) {
    return result;
  }

  // First pass: the light that reaches the Earth at t left the body tau0 earlier.
  const double tau0 = LightMinutes(VecNorm(VecSub(bodyNow, earthNow)) * kAuKilometres);
  const double t1 = t - tau0 / kMinutesPerDay;
  // Within a light time after the first allowed date the retarded date lies
  // before the tables: that instant fails like any date outside them.
  Vector3 earthThen{};
  Vector3 bodyThen{};
  if (!Heliocentric(engine, t1, kEarth, earthThen, result.status) ||
      !Heliocentric(engine, t1, body, bodyThen, result.status)) {
    return result;
  }

  // Both at t1, on the true equator and equinox of t, km from the Sun. The
  // Earth at t1 rather than t makes the direction the aberrated one, and the
  // distance the one the apparent size follows: the Earth's motion shrinks
  // the angles by 1 - v.u/c as the light's path grows from |B(t1) - E(t1)|
  // to |B(t1) - E(t)| by that factor.
  const Vector3 bodyKm = TrueOfDateKilometres(engine, bodyThen, t);
  const Vector3 earthKm = TrueOfDateKilometres(engine, earthThen, t);
  const Vector3 towardsBody = VecSub(bodyKm, earthKm);
  const double sizeKm = VecNorm(towardsBody);

  // Second pass: the light's path, from the body at t1 to the Earth at t.
  const double deltaKm = VecNorm(VecSub(bodyThen, earthNow)) * kAuKilometres;
  data.lightTime = LightMinutes(deltaKm);
  const double t2 = t - data.lightTime / kMinutesPerDay;  // the light left the body then

  Vector3 fromSun = Unit(bodyKm);
  Vector3 fromEarth = Unit(towardsBody);

  // Phase: the angle Sun - body - Earth, and the lit share of the disk (the
  // cosine held within -1 .. 1, which rounding of two unit vectors may leave).
  const double cosPhase = std::clamp(VecDot(fromSun, fromEarth), -1.0, 1.0);
  data.phaseAngle = std::acos(cosPhase) * kRadiansToDegrees;
  data.illuminatedFraction = (cosPhase + 1.0) * 0.5;

  BodyRotation rotation;
  RotationElements(t2, body, rotation);
  Vector3 pole{};
  Vector3 meridian{};
  OrientationOfDate(engine, rotation, t, pole, meridian);
  const double f = rotation.flattening;

  // Planetocentric latitudes of the Sun and of the Earth seen from the body.
  const double sinSunLatitude = -VecDot(fromSun, pole);
  const double sinEarthLatitude = -VecDot(fromEarth, pole);

  // Semidiameters, the polar one foreshortened by the Earth's latitude.
  const double sEq = std::asin(std::min(rotation.equatorialRadius / sizeKm, 1.0)) * kRadiansToArcseconds;
  const double sPol = (1.0 - (1.0 - sinEarthLatitude * sinEarthLatitude) * f) * sEq;

  // Points of the disk: position angles on the sky of the apparent
  // direction; distances from the centre across the light's path, since
  // aberration turns the directions at the Earth and gives a point's depth
  // along the ray no sideways share.
  SkyPlane sky;
  SkyPlaneFrame(fromEarth, sky);
  SkyPlane acrossLight;
  SkyPlaneFrame(Unit(VecSub(bodyKm, TrueOfDateKilometres(engine, earthNow, t))), acrossLight);
  const auto placeOnDisk = [&](const Vector3& point, double& positionAngle, double& distance) {
    double unused = 0.0;
    SkyPlanePosition(sky, sizeKm, point, positionAngle, unused);
    SkyPlanePosition(acrossLight, sizeKm, point, unused, distance);
  };
  placeOnDisk(VecScale(rotation.polarRadius, pole), data.northPolePositionAngle, data.northPoleDistance);
  const double subSolarRadius = (1.0 - sinSunLatitude * sinSunLatitude * f) * rotation.equatorialRadius;
  placeOnDisk(VecScale(-subSolarRadius, fromSun), data.subSolarPositionAngle, data.subSolarDistance);

  // Defect: the unlit width of the disk along the direction of the Sun,
  // whose apparent radius there follows from the disk's apparent flattening.
  const double apparentFlattening = 1.0 - sPol / sEq;
  const double theta = (data.subSolarPositionAngle - data.northPolePositionAngle + 90.0) * kDegreesToRadians;
  data.defect =
      (1.0 - apparentFlattening * std::sin(theta) * std::sin(theta)) * (1.0 - data.illuminatedFraction) * sEq * 2.0;

  // From the body towards the Sun and the Earth.
  fromSun = VecScale(-1.0, fromSun);
  fromEarth = VecScale(-1.0, fromEarth);
  SubPointCoordinates(meridian, pole, fromSun, f, data.subSolarLongitude, data.subSolarLatitude);
  SubPointCoordinates(meridian, pole, fromEarth, f, data.subEarthLongitude, data.subEarthLatitude);
  data.subSolarLongitude = TableLongitude(data.subSolarLongitude, rotation.rotationSense);
  data.subEarthLongitude = TableLongitude(data.subEarthLongitude, rotation.rotationSense);

  const double r = VecNorm(bodyKm) / kAuKilometres;
  const double delta = deltaKm / kAuKilometres;
  VisualMagnitude(body, r, delta, data.phaseAngle, sEq, sPol, data.illuminatedFraction, data.subEarthLatitude,
                  data.magnitude, data.surfaceBrightness);
  data.equatorialDiameter = 2.0 * sEq;
  data.polarDiameter = 2.0 * sPol;
  return result;
}

}  // namespace

Result<PhysicalData> PhysicalEphemeris(Engine& engine, double jdTdb, Body target) {
  return InOneEdition(engine, jdTdb, [&] { return PhysicalEphemerisInOneEdition(engine, jdTdb, target); });
}

}  // namespace astrotab
