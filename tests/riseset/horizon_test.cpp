// Refraction for any air, the air mass and the horizon coordinates at the
// poles of the sky and of the Earth. The refraction values are Bennett's
// formula R = cot(H + 7.31 / (H + 4.4)) evaluated by hand at round apparent
// altitudes H (the true altitude H - R / 60 is the input); the air masses
// Pickering's formula at round altitudes. The horizon coordinates against
// ERFA are the command line's test (tests/e2e/command_line_session_test.cpp).

#include "astrotab/horizon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astrotab/refraction.h"

namespace astrotab {

namespace {

struct BennettValue {
  double apparent;  // degrees
  double minutes;   // Bennett's refraction there, arcminutes
};

// cot(H + 7.31 / (H + 4.4)) at H = 0, 1, 5, 10, 45, 80 degrees.
constexpr BennettValue kBennett[] = {{0.0, 34.4775337433}, {1.0, 24.3291225832}, {5.0, 9.8831442342},
                                     {10.0, 5.3915054676}, {45.0, 0.9948479679}, {80.0, 0.1747687421}};

TEST(RefractionAtTrueAltitudeTest, SolvesBennettForTheApparentAltitude) {
  for (const BennettValue& v : kBennett) {
    const double trueAltitude = v.apparent - v.minutes / 60.0;
    EXPECT_NEAR(RefractionAtTrueAltitude(trueAltitude, Atmosphere{}) * 60.0, v.minutes, 1e-7) << v.apparent;
  }
  // The standard air is 10 C and 1010 hPa; at the zenith there is none.
  EXPECT_EQ(RefractionAtTrueAltitude(90.0, Atmosphere{}), 0.0);
}

TEST(RefractionAtTrueAltitudeTest, ScalesWithTheDensityOfTheAir) {
  // At 0 C the air is 283 / 273 as dense: 5.3915054676' becomes 5.5889965103'
  // at the apparent altitude of 10 degrees.
  const Atmosphere cold{0.0, 1010.0};
  EXPECT_NEAR(RefractionAtTrueAltitude(10.0 - 5.5889965103 / 60.0, cold) * 60.0, 5.5889965103, 1e-7);
  // Half the pressure, about half the refraction (a little more: the body
  // stands lower where it is seen).
  const double half = RefractionAtTrueAltitude(20.0, Atmosphere{10.0, 505.0});
  const double full = RefractionAtTrueAltitude(20.0, Atmosphere{});
  EXPECT_GT(half, 0.5 * full);
  EXPECT_LT(half, 0.501 * full);
  EXPECT_EQ(RefractionAtTrueAltitude(1.0, Atmosphere{10.0, 0.0}), 0.0);
}

TEST(RefractionAtTrueAltitudeTest, NoneBelowTheLowestApparentAltitude) {
  // The apparent altitude of -1 degree belongs to the true altitude
  // -1 - 49.8157' / 60 = -1.83026 degrees.
  EXPECT_NEAR(RefractionAtTrueAltitude(-1.8302, Atmosphere{}), 0.8302, 1e-4);
  EXPECT_EQ(RefractionAtTrueAltitude(-1.8303, Atmosphere{}), 0.0);
  EXPECT_EQ(RefractionAtTrueAltitude(-45.0, Atmosphere{}), 0.0);
}

TEST(RefractionAtTrueAltitudeTest, NoAnswerWithoutAnAltitudeOrAnAir) {
  EXPECT_TRUE(std::isnan(RefractionAtTrueAltitude(NAN, Atmosphere{})));
  EXPECT_TRUE(std::isnan(RefractionAtTrueAltitude(10.0, Atmosphere{-273.0, 1010.0})));
  EXPECT_TRUE(std::isnan(RefractionAtTrueAltitude(10.0, Atmosphere{10.0, -1.0})));
  EXPECT_TRUE(std::isnan(RefractionAtTrueAltitude(10.0, Atmosphere{10.0, INFINITY})));
  EXPECT_TRUE(std::isnan(RefractionAtTrueAltitude(10.0, Atmosphere{NAN, 1010.0})));
}

TEST(AirMassTest, PickeringsFormula) {
  // 1 / sin(h + 244 / (165 + 47 h^1.1)) at 0, 10, 30 and 90 degrees.
  EXPECT_NEAR(AirMass(0.0), 38.749398756, 1e-8);
  EXPECT_NEAR(AirMass(10.0), 5.580737149, 1e-8);
  EXPECT_NEAR(AirMass(30.0), 1.993153846, 1e-8);
  EXPECT_NEAR(AirMass(90.0), 1.000000196, 1e-8);
  EXPECT_TRUE(std::isnan(AirMass(-0.001)));
  EXPECT_TRUE(std::isnan(AirMass(NAN)));
}

// At the North Pole a star's altitude is its declination, its azimuth the
// direction of its hour angle, and nothing is undefined.
TEST(HorizonPlaceTest, AtTheNorthPoleTheAltitudeIsTheDeclination) {
  Engine engine;
  const Star vega{18.6156477778, 38.7836583333, 1.726, 28.61, 0.123, -14.0, 0.03};
  const Result<HorizonPlace> sky = HorizonPlaceOf(engine, vega, 2447892.5, 90.0, 0.0);
  ASSERT_TRUE(sky.Ok());
  EXPECT_NEAR(sky.value.altitudeDeg, sky.value.decDeg, 1e-9);
  EXPECT_TRUE(std::isfinite(sky.value.azimuthDeg));
  EXPECT_TRUE(std::isfinite(sky.value.parallacticAngleDeg));
  EXPECT_NEAR(sky.value.apparentAltitudeDeg - sky.value.altitudeDeg, sky.value.refractionDeg, 1e-12);
  EXPECT_NEAR(sky.value.airMass, AirMass(sky.value.apparentAltitudeDeg), 1e-12);
}

// The Moon seen from the Earth's surface stands lower than from its centre
// by about its horizontal parallax times the cosine of the altitude; a star
// does not move.
TEST(HorizonPlaceTest, TheMoonsParallax) {
  Engine engine;
  const double jd = 2447896.25;
  const Result<HorizonPlace> moon = HorizonPlaceOf(engine, Body::kMoon, jd, 0.0, 0.0);
  const Result<Place> geocentric = engine.PlaceOf(Body::kMoon, jd + 57.1 / 86400.0);
  ASSERT_TRUE(moon.Ok() && geocentric.Ok());
  // Topocentric against geocentric: the distance shrinks by up to an Earth
  // radius (6378 km = 4.26e-5 AU).
  const double nearer = geocentric.value.distanceAu - moon.value.distanceAu;
  EXPECT_LT(std::fabs(nearer), 4.27e-5);
  const double parallax = geocentric.value.horizontalParallaxArcsec / 3600.0;
  const double shift = std::hypot((moon.value.raHours - geocentric.value.raHours) * 15.0 *
                                      std::cos(geocentric.value.decDeg * M_PI / 180.0),
                                  moon.value.decDeg - geocentric.value.decDeg);
  EXPECT_NEAR(shift, parallax * std::cos(moon.value.altitudeDeg * M_PI / 180.0), 0.02 * parallax);
  const Result<HorizonPlace> star = HorizonPlaceOf(engine, Star{6.75, -16.7}, jd, 40.0, -90.0);
  const Result<Place> starPlace = engine.PlaceOf(Star{6.75, -16.7}, jd + 57.1 / 86400.0);
  ASSERT_TRUE(star.Ok() && starPlace.Ok());
  EXPECT_EQ(star.value.raHours, starPlace.value.raHours);
  EXPECT_EQ(star.value.decDeg, starPlace.value.decDeg);
  EXPECT_EQ(star.value.distanceAu, 0.0);
}

TEST(HorizonPlaceTest, OutsideTheWindow) {
  Engine engine(EditionSet::BuiltIn());
  EXPECT_EQ(HorizonPlaceOf(engine, Body::kMars, 2448300.5, 40.0, -90.0).status, Status::kAfterWindow);
  EXPECT_EQ(HorizonPlaceOf(engine, Body::kEarth, 2447900.5, 40.0, -90.0).status, Status::kNoPlace);
}

}  // namespace

}  // namespace astrotab
