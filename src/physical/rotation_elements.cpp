#include "physical/rotation_elements.h"

#include <cmath>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/precession_nutation.h"
#include "physical/physical_constants.h"
#include "physical/vector_operations.h"

namespace astrotab {

using namespace physical;

namespace {

// One row of the rotation table: pole and meridian linear in time (T Julian
// centuries, d days from J2000.0), radius in km.
struct RotationRow {
  double ra0, raRate;    // degrees, degrees per century
  double dec0, decRate;  // degrees, degrees per century
  double w0, wRate;      // degrees, degrees per day
  double equatorialRadius;
  double flattening;
  double sense;
};

// After the elements of the IAU working group on cartographic coordinates
// and rotational elements of the 1980s: pole (degrees, degrees per century),
// prime meridian (degrees, degrees per day), radius (km), flattening, sense.
// clang-format off
constexpr RotationRow kMercuryRow{281.0225, -0.0326,  61.4505, -0.0052, 329.7132,   6.1385025,     2439.0, 0.0,        1.0};
constexpr RotationRow kVenusRow  {272.7791,  0.0,     67.2135,  0.0,    159.9058,  -1.4814205,     6051.0, 0.0,       -1.0};
constexpr RotationRow kMarsRow   {317.681,  -0.1075,  52.8858, -0.0615, 176.6505, 350.891983,      3393.4, 0.0051865,  1.0};
constexpr RotationRow kJupiterRow{268.0536, -0.0078,  64.4919,  0.003,  284.9461, 870.536,        71398.0, 0.0648088,  1.0};
constexpr RotationRow kSaturnRow {40.6609,  -0.0366,  83.5225, -0.004,   38.9016, 810.7939023635, 60000.0, 0.1076209,  1.0};
constexpr RotationRow kUranusRow {257.4338,  0.0,    -15.1023,  0.0,    261.6185, -554.913,       25400.0, 0.03,      -1.0};
constexpr RotationRow kNeptuneRow{295.3348,  0.0,     40.6482,  0.0,    107.2069, 468.75,         24300.0, 0.0259,     1.0};
constexpr RotationRow kPlutoRow  {311.6257,  0.0,      4.1838,  0.0,    252.6596, -56.364,         1500.0, 0.0,       -1.0};
// clang-format on

constexpr double kMoonRadius = 1738.0;  // km, a sphere

const RotationRow& RowOf(int16_t body) {
  switch (body) {
    case kVenus: return kVenusRow;
    case kEarth:
    case kMars: return kMarsRow;
    case kJupiter: return kJupiterRow;
    case kSaturn: return kSaturnRow;
    case kUranus: return kUranusRow;
    case kNeptune: return kNeptuneRow;
    case kPluto: return kPlutoRow;
    default: return kMercuryRow;
  }
}

// The Moon's pole and prime meridian with the periodic terms of its physical
// librations, d days from J2000.0.
void MoonRotation(double d, BodyRotation& rotation) {
  const double e1 = (125.045 - 0.052992 * d) * kDegreesToRadians;
  const double e2 = (249.39 - 0.105984 * d) * kDegreesToRadians;
  const double e3 = (196.694 + 13.012 * d) * kDegreesToRadians;
  const double e4 = (176.63 + 13.340716 * d) * kDegreesToRadians;
  const double e5 = (358.219 + 0.9856 * d) * kDegreesToRadians;
  rotation.poleRightAscension =
      270.0 - 3.878 * std::sin(e1) - 0.12 * std::sin(e2) + 0.07 * std::sin(e3) - 0.017 * std::sin(e4);
  rotation.poleDeclination =
      66.534 + 1.543 * std::cos(e1) + 0.024 * std::cos(e2) - 0.028 * std::cos(e3) + 0.007 * std::cos(e4);
  rotation.primeMeridian = 38.314 + 13.1763581 * d + 3.558 * std::sin(e1) + 0.121 * std::sin(e2) -
                           0.064 * std::sin(e3) + 0.016 * std::sin(e4) + 0.025 * std::sin(e5);
  rotation.equatorialRadius = kMoonRadius;
  rotation.flattening = 0.0;
  rotation.rotationSense = 1.0;
}

// A J2000.0 direction carried to the true equator and equinox of jdTdb.
Vector3 TrueOfDate(Engine& engine, const Vector3& j2000, double jdTdb) {
  Vector3 mean{};
  Vector3 ofDate{};
  Precession(engine, kJ2000, j2000, jdTdb, mean);
  Nutation(engine, jdTdb, mean, ofDate);
  return ofDate;
}

}  // namespace

void RotationElements(double jd, int16_t body, BodyRotation& rotation) {
  const double d = jd - kJ2000;
  const double t = d / kDaysPerJulianCentury;
  if (body == kMoon) {
    MoonRotation(d, rotation);
  } else {
    const RotationRow& row = RowOf(body);
    rotation.poleRightAscension = row.ra0 + row.raRate * t;
    rotation.poleDeclination = row.dec0 + row.decRate * t;
    rotation.primeMeridian = row.w0 + row.wRate * d;
    rotation.equatorialRadius = row.equatorialRadius;
    rotation.flattening = row.flattening;
    rotation.rotationSense = row.sense;
  }
  rotation.polarRadius = (1.0 - rotation.flattening) * rotation.equatorialRadius;
}

void OrientationOfDate(Engine& engine, const BodyRotation& rotation, double jdTdb, Vector3& pole, Vector3& meridian) {
  const double ra0 = rotation.poleRightAscension * kDegreesToRadians;
  const double dec0 = rotation.poleDeclination * kDegreesToRadians;
  pole = TrueOfDate(engine, VecSet(std::cos(ra0) * std::cos(dec0), std::sin(ra0) * std::cos(dec0), std::sin(dec0)), jdTdb);

  // The prime meridian's point of the equator, W along the equator from its
  // ascending node (right ascension ra0 + 90 degrees) on the J2000.0 equator.
  const double w = std::fmod(rotation.primeMeridian * kDegreesToRadians, kTwoPi);
  const double sinW = std::sin(w);
  const double cosW = std::cos(w);
  const double s = std::sqrt(1.0 - (sinW * std::cos(dec0)) * (sinW * std::cos(dec0)));
  // Dividing by s leaves the angle unchanged; s is 0 only for a pole on the
  // J2000.0 equator with W at 90 or 270 degrees, where the quotient is skipped.
  const double towardsNode =
      s > 0.0 ? std::atan2(sinW * std::sin(dec0) / s, cosW / s) : std::atan2(sinW * std::sin(dec0), cosW);
  const double raM = towardsNode + kPi / 2.0 + ra0;
  const double decM = std::atan2(sinW * std::cos(dec0), s);
  meridian = TrueOfDate(engine, VecSet(std::cos(decM) * std::cos(raM), std::cos(decM) * std::sin(raM), std::sin(decM)), jdTdb);
}

double TableLongitude(double eastLongitude, double rotationSense) {
  double longitude = eastLongitude;
  if (longitude < 0.0) longitude += 360.0;
  if (rotationSense > 0.0) longitude = 360.0 - longitude;
  return longitude;
}

}  // namespace astrotab
