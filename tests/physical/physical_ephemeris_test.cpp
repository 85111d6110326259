// The physical ephemeris: magnitudes against hand calculations, the window
// failures, and the relations the quantities must keep at every date.

#include "astrotab/physical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"

namespace astrotab {

namespace {

constexpr double kFirst = 2447875.5;
constexpr double kLast = 2448275.5;
constexpr double kMinute = 1.0 / 1440.0;
constexpr int16_t kPhysicalBodies[] = {kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto, kMoon};

class PhysicalEphemerisTest : public ::testing::Test {
 protected:
  // The accuracy the commands use.
  Result<PhysicalData> Physical(double jd, int16_t body) {
    return PhysicalEphemeris(engine, jd, static_cast<Body>(body));
  }
  Engine engine{EditionSet::BuiltIn(), Accuracy::kReduced};
};

// ---------------------------------------------------------------- magnitudes

TEST(VisualMagnitudeTest, MagnitudeOfEachPlanetByHand) {
  // 5 log10(r delta) + V0 + phase term, evaluated by hand.
  const struct {
    int16_t body;
    double r, delta, phase, expected;
  } cases[] = {
      {kMercury, 0.4, 1.0, 50.0, -0.942200043360188},   // x = 0.5: 3.80x - 2.73x^2 + 2x^3 = 1.4675
      {kVenus, 0.72, 0.5, 100.0, -4.7884874961635635},  // x = 1: 0.09 + 2.39 - 0.65 = 1.83
      {kMars, 1.5, 0.8, 40.0, -0.48409376976187557},    // 0.016 * 40
      {kJupiter, 5.2, 4.5, 10.0, -2.5039207129492853},  // 0.005 * 10
      {kUranus, 19.5, 19.0, 3.0, 5.659941061576736},    // 0.002 * 3
      {kNeptune, 30.0, 29.5, 1.9, 7.864716353489128},   // no phase term
      {kPluto, 29.6, 29.0, 1.8, 13.668448544789474},    // no phase term
      {kEarth, 1.5, 0.8, 40.0, -0.48409376976187557},   // the Mars row
      {0, 0.4, 1.0, 50.0, -0.942200043360188},          // the Mercury row
      {12, 0.4, 1.0, 50.0, -0.942200043360188},
  };
  for (const auto& c : cases) {
    double magnitude = 0.0;
    double surface = 0.0;
    VisualMagnitude(c.body, c.r, c.delta, c.phase, 3.0, 3.0, 0.5, 10.0, magnitude, surface);
    EXPECT_NEAR(magnitude, c.expected, 1e-12) << c.body;
  }
}

TEST(VisualMagnitudeTest, SurfaceBrightnessSpreadsTheLightOverTheLitEllipse) {
  double magnitude = 0.0;
  double surface = 0.0;
  // Mars: -0.48409... + 2.5 log10(8.0 * 7.96 * 0.9 * pi).
  VisualMagnitude(kMars, 1.5, 0.8, 40.0, 8.0, 7.96, 0.9, 10.0, magnitude, surface);
  EXPECT_NEAR(surface, 5.154394822395803, 1e-12);
}

TEST(VisualMagnitudeTest, SaturnRingTermByTheAbsoluteLatitudeAndNotInTheSurfaceBrightness) {
  // 5 log10(85.5) - 8.88 + 0.043 * 6 = 1.03783...; B = atan(0.79634 tan 25);
  // ring term (1.25 sin B - 2.6) sin B (by hand with the exact radian; the
  // literal 0.01745329252 differs by 1e-11 relative).
  for (double latitude : {25.0, -25.0}) {
    double magnitude = 0.0;
    double surface = 0.0;
    VisualMagnitude(kSaturn, 9.5, 9.0, 6.0, 8.5, 7.6, 0.997, latitude, magnitude, surface);
    EXPECT_NEAR(magnitude, 0.28421461817386395, 1e-10) << latitude;
    EXPECT_NEAR(surface, 6.803024446143045, 1e-12) << latitude;
  }
  double magnitude = 0.0;
  double surface = 0.0;
  VisualMagnitude(kSaturn, 9.5, 9.0, 6.0, 8.5, 7.6, 0.997, 0.0, magnitude, surface);
  EXPECT_NEAR(magnitude, 1.0378305736408615, 1e-12);  // rings edge-on: no ring term
}

TEST(VisualMagnitudeTest, MoonHasNoMagnitude) {
  double magnitude = 0.0;
  double surface = 0.0;
  VisualMagnitude(kMoon, 1.0, 0.00257, 90.0, 930.0, 930.0, 0.5, 3.0, magnitude, surface);
  EXPECT_EQ(magnitude, 100000000.0);
  EXPECT_EQ(surface, 100000000.0);
}

TEST(VisualMagnitudeTest, NoLitAreaGivesAFiniteMarkerInsteadOfMinusInfinity) {
  double magnitude = 0.0;
  double surface = 0.0;
  VisualMagnitude(kVenus, 0.72, 0.28, 180.0, 30.0, 30.0, 0.0, 0.0, magnitude, surface);
  EXPECT_TRUE(std::isfinite(magnitude));
  EXPECT_EQ(surface, kNoMagnitude);
  VisualMagnitude(kVenus, 0.0, 0.28, 180.0, 30.0, 30.0, 0.0, 0.0, magnitude, surface);
  EXPECT_EQ(magnitude, kNoMagnitude);
  EXPECT_EQ(surface, kNoMagnitude);
}

// ---------------------------------------------------------------- window and refusals

TEST_F(PhysicalEphemerisTest, DatesOutsideTheTablesFail) {
  for (double jd : {kLast + 0.5, kFirst - 3.0, std::nan("")}) {
    EXPECT_EQ(Physical(jd, kMars).status, jd < kFirst ? Status::kBeforeWindow : Status::kAfterWindow) << jd;
  }
}

TEST_F(PhysicalEphemerisTest, InstantWithinALightTimeAfterTheFirstDateFails) {
  // Jupiter's light time in December 1989 is about 35 minutes: a minute into
  // the window its light left before the tables begin.
  EXPECT_EQ(Physical(kFirst + kMinute, kJupiter).status, Status::kBeforeWindow);
  // The Moon's light takes about 1.3 s: the same instant is fine.
  EXPECT_EQ(Physical(kFirst + kMinute, kMoon).status, Status::kOk);
  // An hour in, Jupiter too.
  EXPECT_EQ(Physical(kFirst + 60.0 * kMinute, kJupiter).status, Status::kOk);
}

TEST_F(PhysicalEphemerisTest, TheLastAllowedDateItselfIsFine) {
  EXPECT_EQ(Physical(kLast, kPluto).status, Status::kOk);
}

TEST_F(PhysicalEphemerisTest, SunEarthAndUnknownNumbersAreRefused) {
  for (int16_t body : {int16_t{0}, kEarth}) EXPECT_EQ(Physical(2448000.5, body).status, Status::kNoPlace) << body;
  for (int16_t body : {int16_t{11}, int16_t{-5}, int16_t{99}}) {
    EXPECT_EQ(Physical(2448000.5, body).status, Status::kUnknownTarget) << body;
  }
}

// ---------------------------------------------------------------- relations at every date

TEST_F(PhysicalEphemerisTest, QuantitiesKeepTheirRangesAndRelations) {
  for (double jd = kFirst + 0.5; jd <= kLast; jd += 13.7) {
    for (int16_t body : kPhysicalBodies) {
      const Result<PhysicalData> result = Physical(jd, body);
      ASSERT_EQ(result.status, Status::kOk);
      const PhysicalData& data = result.value;
      const std::string where = std::to_string(body) + " at " + std::to_string(jd);
      EXPECT_GE(data.phaseAngle, 0.0) << where;
      EXPECT_LE(data.phaseAngle, 180.0) << where;
      EXPECT_NEAR(data.illuminatedFraction, (1.0 + std::cos(data.phaseAngle / 57.29577951)) / 2.0, 1e-12) << where;
      for (double longitude : {data.subEarthLongitude, data.subSolarLongitude}) {
        EXPECT_GE(longitude, 0.0) << where;
        EXPECT_LE(longitude, 360.0) << where;
      }
      for (double angle : {data.subSolarPositionAngle, data.northPolePositionAngle}) {
        EXPECT_GE(angle, 0.0) << where;
        EXPECT_LT(angle, 360.0) << where;
      }
      // The visible disk: the pole and the sub-solar point lie within it (the
      // distances are tangents of the angle, the semidiameter its arcsine:
      // 1e-5 apart for the Moon's limb).
      const double limb = data.equatorialDiameter / 2.0 * (1.0 + 2e-5);
      EXPECT_LE(std::fabs(data.northPoleDistance), limb) << where;
      EXPECT_LE(std::fabs(data.subSolarDistance), limb) << where;
      if (body == kMercury || body == kVenus || body == kPluto || body == kMoon) {
        // Spheres: no flattening, and the defect is the unlit share of the diameter.
        EXPECT_EQ(data.polarDiameter, data.equatorialDiameter) << where;
        EXPECT_NEAR(data.defect, (1.0 - data.illuminatedFraction) * data.equatorialDiameter, 1e-9) << where;
      } else {
        EXPECT_LT(data.polarDiameter, data.equatorialDiameter) << where;
      }
      if (body == kMoon) {
        EXPECT_EQ(data.magnitude, 100000000.0);
        EXPECT_EQ(data.surfaceBrightness, 100000000.0);
      } else {
        EXPECT_LT(data.magnitude, 16.0) << where;
      }
    }
  }
}

TEST_F(PhysicalEphemerisTest, SubEarthLongitudeGrowsWithTimeForEveryRotationSense) {
  // Over a tenth of a rotation period or so, in both senses of rotation (the
  // Moon turns with its orbit: its sub-Earth longitude only librates).
  const struct {
    int16_t body;
    double step;  // days
  } cases[] = {{kMars, 0.05}, {kVenus, 20.0}, {kUranus, 0.05}, {kPluto, 0.5}, {kJupiter, 0.03}};
  for (const auto& c : cases) {
    const PhysicalData before = Physical(2448000.5, c.body).value;
    const PhysicalData after = Physical(2448000.5 + c.step, c.body).value;
    const double growth = std::remainder(after.subEarthLongitude - before.subEarthLongitude, 360.0);
    EXPECT_GT(growth, 0.0) << c.body;
  }
}

}  // namespace

}  // namespace astrotab
