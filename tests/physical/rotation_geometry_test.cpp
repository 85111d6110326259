// The rotation elements and the geometry of the disk, against hand
// calculations and simple configurations whose answer is known.

#include <gtest/gtest.h>

#include <cmath>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/precession_nutation.h"
#include "physical/rotation_elements.h"
#include "physical/sky_plane.h"
#include "physical/vector_operations.h"

namespace astrotab {

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kRadian = 3.141592653589793 / 180.0;

Vector3 Direction(double raDegrees, double decDegrees) {
  const double a = raDegrees * kRadian;
  const double d = decDegrees * kRadian;
  return {std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
}

// ---------------------------------------------------------------- rotation elements

TEST(RotationElementsTest, MoonAtJ2000CarriesItsLibrationTerms) {
  // d = 0: E1 = 125.045, E2 = 249.39, E3 = 196.694, E4 = 176.63, E5 = 358.219
  // degrees in the three series (evaluated by hand).
  BodyRotation moon;
  RotationElements(kJ2000, kMoon, moon);
  EXPECT_NEAR(moon.poleRightAscension, 266.91628857192296, 1e-9);
  EXPECT_NEAR(moon.poleDeclination, 65.65936298320548, 1e-9);
  EXPECT_NEAR(moon.primeMeridian, 41.132231684413625, 1e-9);
  EXPECT_EQ(moon.equatorialRadius, 1738.0);
  EXPECT_EQ(moon.polarRadius, 1738.0);
  EXPECT_EQ(moon.rotationSense, 1.0);
}

TEST(RotationElementsTest, MarsInTheWindowFromTheLinearElements) {
  // JD 2448000.5: d = -3544.5 days, T = -0.0970431 centuries.
  BodyRotation mars;
  RotationElements(2448000.5, kMars, mars);
  EXPECT_NEAR(mars.poleRightAscension, 317.6914321355236, 1e-9);
  EXPECT_NEAR(mars.poleDeclination, 52.89176815195072, 1e-9);
  EXPECT_NEAR(mars.primeMeridian, -1243559.9832434999, 1e-6);
  EXPECT_NEAR(mars.polarRadius, 3375.8001309, 1e-7);
  BodyRotation earth;  // the Earth has no row of its own: Mars stands in
  RotationElements(2448000.5, kEarth, earth);
  EXPECT_EQ(earth.primeMeridian, mars.primeMeridian);
}

TEST(RotationElementsTest, RetrogradeRotatorsHaveSenseMinusOne) {
  const struct {
    int16_t body;
    double sense;
    double radius;
  } cases[] = {{kMercury, 1, 2439.0}, {kVenus, -1, 6051.0},   {kJupiter, 1, 71398.0},
               {kSaturn, 1, 60000.0}, {kUranus, -1, 25400.0}, {kNeptune, 1, 24300.0},
               {kPluto, -1, 1500.0},  {0, 1, 2439.0},         {11, 1, 2439.0}};
  for (const auto& c : cases) {
    BodyRotation r;
    RotationElements(2448100.0, c.body, r);
    EXPECT_EQ(r.rotationSense, c.sense) << c.body;
    EXPECT_EQ(r.equatorialRadius, c.radius) << c.body;
    // W of the retrograde rotators decreases.
    BodyRotation later;
    RotationElements(2448101.0, c.body, later);
    EXPECT_EQ(later.primeMeridian > r.primeMeridian, c.sense > 0) << c.body;
  }
}

// ---------------------------------------------------------------- orientation of date

// The node of the body's equator on the J2000.0 equator, carried to the
// true equator and equinox of date with the engine's matrices.
Vector3 NodeOfDate(Engine& engine, double ra0Degrees, double jd) {
  const Vector3 node{-std::sin(ra0Degrees * kRadian), std::cos(ra0Degrees * kRadian), 0.0};
  Vector3 mean{};
  Vector3 ofDate{};
  Precession(engine, kJ2000, node, jd, mean);
  Nutation(engine, jd, mean, ofDate);
  return ofDate;
}

TEST(OrientationOfDateTest, PrimeMeridianLiesAtWAlongTheEquatorFromTheNode) {
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);
  const double jd = 2448100.25;
  for (double w : {0.0, 37.5, 90.0, 200.0, -100.0, 1e6 + 12.3}) {
    BodyRotation rotation;
    rotation.poleRightAscension = 40.6609;
    rotation.poleDeclination = 83.5225;
    rotation.primeMeridian = w;
    Vector3 pole{};
    Vector3 meridian{};
    OrientationOfDate(engine, rotation, jd, pole, meridian);
    const Vector3 node = NodeOfDate(engine, rotation.poleRightAscension, jd);
    EXPECT_NEAR(VecNorm(pole), 1.0, 1e-12);
    EXPECT_NEAR(VecNorm(meridian), 1.0, 1e-12);
    EXPECT_NEAR(VecDot(pole, meridian), 0.0, 1e-12) << w;
    // The literal 0.01745329252 against the exact radian: 2e-12 relative,
    // 2e-6 rad at W = 1e6 degrees.
    const double tolerance = w > 1e5 ? 1e-5 : 1e-9;
    EXPECT_NEAR(VecDot(meridian, node), std::cos(w * kRadian), tolerance) << w;
    EXPECT_NEAR(VecDot(meridian, VecCross(pole, node)), std::sin(w * kRadian), tolerance) << w;
  }
}

// ---------------------------------------------------------------- sky plane

TEST(SkyPlaneTest, FrameAtTheEquinoxPointsNorthAndEast) {
  SkyPlane frame;
  SkyPlaneFrame({1.0, 0.0, 0.0}, frame);
  EXPECT_EQ(frame.toObserver, (Vector3{-1.0, 0.0, 0.0}));
  EXPECT_EQ(frame.east, (Vector3{0.0, 1.0, 0.0}));
  EXPECT_EQ(frame.north, (Vector3{0.0, 0.0, 1.0}));
}

TEST(SkyPlaneTest, PositionAnglesAndDistancesOfPointsOfTheDisk) {
  SkyPlane frame;
  SkyPlaneFrame({1.0, 0.0, 0.0}, frame);
  constexpr double kD = 1.0e8;  // km
  // The angle (arcseconds) seen from the observer of a point `across` km off
  // the line of sight at `range` km.
  const auto angle = [](double across, double range) { return std::atan(across / range) * 206264.8062; };
  const struct {
    Vector3 point;
    double positionAngle;
    double distance;
  } cases[] = {
      {{0.0, 0.0, 1000.0}, 0.0, angle(1000.0, kD)},                       // north
      {{0.0, 1000.0, 0.0}, 90.0, angle(1000.0, kD)},                      // east
      {{0.0, 0.0, -1000.0}, 180.0, angle(1000.0, kD)},                    // south
      {{0.0, -1000.0, 0.0}, 270.0, angle(1000.0, kD)},                    // west
      {{0.0, 1000.0, 1000.0}, 45.0, angle(std::sqrt(2.0) * 1000.0, kD)},  // north-east
      {{600.0, 0.0, 800.0}, 0.0, -angle(800.0, kD + 600.0)},              // beyond the disk's plane
      {{-600.0, 0.0, -800.0}, 180.0, angle(800.0, kD - 600.0)},           // in front of it
      {{-1000.0, 0.0, 0.0}, 0.0, 0.0},                                    // on the line of sight
      {{2000.0, 0.0, 0.0}, 0.0, 0.0},                                     // behind the centre, on it
  };
  for (const auto& c : cases) {
    double pa = -1.0;
    double distance = -1.0;
    SkyPlanePosition(frame, kD, c.point, pa, distance);
    // 57.29577951 degrees per radian: 1e-10 relative.
    EXPECT_NEAR(pa, c.positionAngle, 1e-7) << c.point[0] << " " << c.point[1] << " " << c.point[2];
    EXPECT_NEAR(distance, c.distance, 1e-12 * std::fabs(c.distance) + 1e-15);
  }
  // The Moon's limb: the angle is 0.006" less than its tangent.
  double pa = -1.0;
  double distance = -1.0;
  SkyPlanePosition(frame, 384400.0, {0.0, 0.0, 1738.0}, pa, distance);
  EXPECT_NEAR(distance, 932.5853, 1e-4);
  EXPECT_NEAR(1738.0 / 384400.0 * 206264.8062 - distance, 0.0064, 1e-4);
}

TEST(SkyPlaneTest, PointAtOrBehindTheObserverGivesZeros) {
  SkyPlane frame;
  SkyPlaneFrame({1.0, 0.0, 0.0}, frame);
  double pa = -1.0;
  double distance = -1.0;
  SkyPlanePosition(frame, 1000.0, {-1000.0, 10.0, 0.0}, pa, distance);  // range 0
  EXPECT_EQ(pa, 0.0);
  EXPECT_EQ(distance, 0.0);
  SkyPlanePosition(frame, 1000.0, {-1500.0, 10.0, 0.0}, pa, distance);  // behind
  EXPECT_EQ(pa, 0.0);
  EXPECT_EQ(distance, 0.0);
}

TEST(SkyPlaneTest, BodyAtTheCelestialPoleKeepsAFiniteFrame) {
  SkyPlane frame;
  SkyPlaneFrame({0.0, 0.0, 1.0}, frame);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_TRUE(std::isfinite(frame.north[axis]));
    EXPECT_TRUE(std::isfinite(frame.east[axis]));
  }
  EXPECT_NEAR(VecDot(frame.north, frame.east), 0.0, 1e-15);
  EXPECT_NEAR(VecDot(frame.north, frame.toObserver), 0.0, 1e-15);
}

// ---------------------------------------------------------------- sub-points

TEST(SubPointTest, LongitudeEastOfThePrimeMeridianAndPlanetographicLatitude) {
  const Vector3 meridian{1.0, 0.0, 0.0};
  const Vector3 pole{0.0, 0.0, 1.0};
  const struct {
    double longitude, latitude, flattening, expectedLatitude;
  } cases[] = {
      {40.0, 30.0, 0.0, 30.0},     {40.0, 30.0, 0.1, 35.480439855741125},  // atan(tan 30 / 0.81)
      {-120.0, -10.0, 0.0, -10.0}, {180.0, 0.0, 0.0648088, 0.0},          {10.0, 90.0, 0.1076209, 90.0},
  };
  for (const auto& c : cases) {
    double longitude = 0.0;
    double latitude = 0.0;
    SubPointCoordinates(meridian, pole, VecScale(3.0, Direction(c.longitude, c.latitude)), c.flattening, longitude,
                        latitude);
    if (c.latitude != 90.0) {
      EXPECT_NEAR(longitude, c.longitude, 1e-7) << c.longitude;
    }
    EXPECT_NEAR(latitude, c.expectedLatitude, 1e-7) << c.latitude;
  }
}

TEST(SubPointTest, ZeroDirectionGivesLatitudeZero) {
  double longitude = 1.0;
  double latitude = 1.0;
  SubPointCoordinates({1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}, {0.0, 0.0, 0.0}, 0.0, longitude, latitude);
  EXPECT_EQ(latitude, 0.0);
  EXPECT_TRUE(std::isfinite(longitude));
}

TEST(TableLongitudeTest, WestForDirectRotatorsEastForRetrograde) {
  const struct {
    double east, sense, expected;
  } cases[] = {
      {0.0, 1.0, 360.0}, {45.0, 1.0, 315.0}, {-90.0, 1.0, 90.0},   {180.0, 1.0, 180.0},
      {0.0, -1.0, 0.0},  {45.0, -1.0, 45.0}, {-90.0, -1.0, 270.0}, {-180.0, -1.0, 180.0},
  };
  for (const auto& c : cases) EXPECT_EQ(TableLongitude(c.east, c.sense), c.expected) << c.east << " " << c.sense;
}

}  // namespace

}  // namespace astrotab
