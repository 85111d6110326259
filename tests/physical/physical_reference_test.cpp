// The physical ephemeris against an independent computation with ERFA on the
// raw DE200 (tools/physical_reference.py): converged light time, aberration by
// eraAb, the body-fixed frame by the IAU rotation matrix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/reference_fixture.h"
#include "astrotab/physical.h"

namespace astrotab {

namespace {

// Angle difference in degrees, brought into -180 .. 180.
double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

struct Tolerances {
  double lightTime;  // minutes
  double phase;      // degrees
  double fraction;
  double diameter;  // seconds of arc
  double planetDiameter;
  double subPoint;  // degrees
  double magnitude;
  double surfaceBrightness;
  double poleAngle;     // degrees
  double poleDistance;  // seconds of arc
  double planetPoleDistance;
  double sunDistance;  // seconds of arc, the sub-solar point
  double planetSunDistance;
};

TEST(PhysicalReferenceTest, AgreesWithErfaOnDe200) {
  Engine engine(EditionSet::BuiltIn(), Accuracy::kReduced);  // the accuracy the commands use
  const ReferenceTable table = ReadReferenceTable("physical_reference.csv");
  const std::size_t body = table.Column("body");
  const std::size_t jd = table.Column("jd");
  const std::size_t lightTime = table.Column("light_time");
  const std::size_t magnitude = table.Column("magnitude");
  const std::size_t surface = table.Column("surface_brightness");
  const std::size_t diameter = table.Column("diameter");
  const std::size_t fraction = table.Column("fraction");
  const std::size_t phase = table.Column("phase");
  const std::size_t earthLongitude = table.Column("earth_longitude");
  const std::size_t earthLatitude = table.Column("earth_latitude");
  const std::size_t sunLongitude = table.Column("sun_longitude");
  const std::size_t sunLatitude = table.Column("sun_latitude");
  const std::size_t poleAngle = table.Column("pole_position_angle");
  const std::size_t poleDistance = table.Column("pole_distance");
  const std::size_t sunDistance = table.Column("sun_distance");

  Tolerances worst{};
  for (const auto& row : table.rows) {
    const int16_t b = static_cast<int16_t>(row[body]);
    const Result<PhysicalData> result = PhysicalEphemeris(engine, row[jd], static_cast<Body>(b));
    ASSERT_EQ(result.status, Status::kOk) << b << " " << row[jd];
    const PhysicalData& data = result.value;
    worst.lightTime = std::max(worst.lightTime, std::fabs(data.lightTime - row[lightTime]));
    worst.phase = std::max(worst.phase, std::fabs(data.phaseAngle - row[phase]));
    worst.fraction = std::max(worst.fraction, std::fabs(data.illuminatedFraction - row[fraction]));
    worst.diameter = std::max(worst.diameter, std::fabs(data.equatorialDiameter - row[diameter]));
    if (b != kMoon)
      worst.planetDiameter = std::max(worst.planetDiameter, std::fabs(data.equatorialDiameter - row[diameter]));
    worst.magnitude = std::max(worst.magnitude, std::fabs(data.magnitude - row[magnitude]));
    worst.surfaceBrightness = std::max(worst.surfaceBrightness, std::fabs(data.surfaceBrightness - row[surface]));
    for (double d :
         {AngleDifference(data.subEarthLongitude, row[earthLongitude]), data.subEarthLatitude - row[earthLatitude],
          AngleDifference(data.subSolarLongitude, row[sunLongitude]), data.subSolarLatitude - row[sunLatitude]}) {
      worst.subPoint = std::max(worst.subPoint, std::fabs(d));
    }
    worst.poleAngle =
        std::max(worst.poleAngle, std::fabs(AngleDifference(data.northPolePositionAngle, row[poleAngle])));
    const double poleDifference = std::fabs(data.northPoleDistance - row[poleDistance]);
    worst.poleDistance = std::max(worst.poleDistance, poleDifference);
    if (b != kMoon) worst.planetPoleDistance = std::max(worst.planetPoleDistance, poleDifference);
    const double sunDifference = std::fabs(data.subSolarDistance - row[sunDistance]);
    worst.sunDistance = std::max(worst.sunDistance, sunDifference);
    if (b != kMoon) worst.planetSunDistance = std::max(worst.planetSunDistance, sunDifference);
  }
  // The engine runs its reduced series (Saturn's is off by some 1000 km, the
  // Moon's by about a kilometre: 0.005" of its diameter); the reference has
  // the full DE200. Aberration: eraAb against the Earth's retarded position
  // (1e-4 degree).
  EXPECT_LT(worst.lightTime, 1e-3);
  EXPECT_LT(worst.phase, 0.005);
  EXPECT_LT(worst.fraction, 1e-5);
  // The Moon's reduced series, about a kilometre: some half of the printed 0.01".
  EXPECT_LT(worst.diameter, 0.006);
  EXPECT_LT(worst.planetDiameter, 5e-4);
  EXPECT_LT(worst.subPoint, 0.002);
  EXPECT_LT(worst.magnitude, 1e-4);
  // The polar semidiameter to first order in the flattening against the
  // exact projected ellipse: 0.001 magnitude for Saturn.
  EXPECT_LT(worst.surfaceBrightness, 0.005);
  EXPECT_LT(worst.poleAngle, 0.001);
  // Sizes from the distance at the retarded date, distances across the
  // light's path (the aberration of a point's depth along the ray would add
  // up to 0.09" at the Moon), as angles (their tangents are 0.006" more at
  // the Moon's limb): what is left is the Moon's reduced series.
  EXPECT_LT(worst.poleDistance, 0.004);
  EXPECT_LT(worst.planetPoleDistance, 2e-4);
  EXPECT_LT(worst.sunDistance, 0.005);
  EXPECT_LT(worst.planetSunDistance, 2e-4);
  std::printf(
      "largest differences: light time %.2e min, phase %.2e deg, fraction %.2e, diameter %.2e\", "
      "planets' diameter %.2e\", sub-points %.2e deg, magnitude %.2e, surface brightness %.2e, pole position angle "
      "%.2e deg, pole distance %.2e\" (planets %.2e\"), sub-solar distance %.2e\" (planets %.2e\")\n",
      worst.lightTime, worst.phase, worst.fraction, worst.diameter, worst.planetDiameter, worst.subPoint,
      worst.magnitude, worst.surfaceBrightness, worst.poleAngle, worst.poleDistance, worst.planetPoleDistance,
      worst.sunDistance, worst.planetSunDistance);
}

}  // namespace

}  // namespace astrotab
