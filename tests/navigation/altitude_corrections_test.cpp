// The sextant altitude corrections against worked examples of navigation
// texts, published values of Bennett's refraction, ERFA's refraction at other
// temperatures and pressures, and sights made backwards from known positions
// with the topocentric geometry done by vectors (tools/sight_reference.py).

#include "navigation/altitude_corrections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "csv_table.h"
#include "navigation/sight_geometry.h"
#include "navigation/sight_reference.h"

namespace astrotab {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Degrees and minutes as the navigation texts write them.
double Dm(double degrees, double minutes) { return degrees + minutes / 60.0; }
double Minutes(double degrees) { return degrees * 60.0; }

// The Nautical Almanac's tables give their corrections to 0.1'.
constexpr double kTableRounding = 0.05;
// Bennett's formula agrees with the refraction tables to 0.07' (Meeus,
// Astronomical Algorithms, 2nd ed., ch. 16).
constexpr double kBennettAgainstTables = 0.07;

const BodyAtSight kStar{};
const ParallaxObserver kObserver{};

// "Finding (Ho) of stars", nauticalinformation.blogspot.com, 2007 October 30:
// Antares on 1981 February 28, Hs 38 18.7, index error 2.4' on the arc,
// height of eye 40 feet (12.2 m). Dip from the Nautical Almanac's dip table
// (inside cover) -6.1', Ha 38 10.2, the stars and planets refraction of table
// A2 -1.2', Ho 38 09.0.
TEST(AltitudeCorrections, StarWorkedExampleOfTheNauticalAlmanacTables) {
  SextantReading reading;
  reading.sextantAltitudeDeg = Dm(38, 18.7);
  reading.indexErrorArcmin = 2.4;  // on the arc
  reading.heightOfEyeM = 12.2;
  const AltitudeReduction r = CorrectSextantAltitude(reading, kStar, kObserver);
  ASSERT_EQ(r.status, SightStatus::kOk);
  const AltitudeCorrections& c = r.corrections;
  EXPECT_DOUBLE_EQ(c.indexCorrection, -2.4);
  EXPECT_NEAR(c.dip, -6.1, kTableRounding);
  EXPECT_NEAR(Minutes(c.haDeg - Dm(38, 10.2)), 0.0, kTableRounding);
  EXPECT_NEAR(c.refraction, -1.2, kTableRounding + kBennettAgainstTables);
  EXPECT_DOUBLE_EQ(c.atmosphereFactor, 1.0);
  EXPECT_EQ(c.semidiameter, 0.0);
  EXPECT_EQ(c.parallax, 0.0);
  EXPECT_NEAR(Minutes(c.hoDeg - Dm(38, 9.0)), 0.0, 2 * kTableRounding + kBennettAgainstTables);
}

// The altitude correction tables for the Sun, stars and planets in the
// course of astronavigationdemystified.com (unit 3): on 12 February the Sun's lower
// limb at Hs 14 35.5, index error 2.3' to subtract, height of eye 4.2 m:
// dip -3.6', Ha 14 29.6, and the Sun's combined correction of table A2
// (October to March, lower limb, refraction, parallax and a semidiameter of
// 16.15') +12.6'. The standard atmosphere is taken here: the example's
// temperature and pressure enter only through table A4.
TEST(AltitudeCorrections, SunWorkedExampleOfTheNauticalAlmanacTables) {
  SextantReading reading;
  reading.sextantAltitudeDeg = Dm(14, 35.5);
  reading.indexErrorArcmin = 2.3;
  reading.heightOfEyeM = 4.2;
  reading.limb = Limb::kLower;
  BodyAtSight sun;
  sun.kind = SightBodyKind::kSun;
  // The table's 16.15' as the almanacs' limb: 1.55" above the tables' radius.
  sun.semidiameterArcsec = 16.15 * 60.0 - 1.55;
  sun.horizontalParallaxArcsec = 8.8;
  const AltitudeReduction r = CorrectSextantAltitude(reading, sun, kObserver);
  ASSERT_EQ(r.status, SightStatus::kOk);
  const AltitudeCorrections& c = r.corrections;
  EXPECT_NEAR(c.dip, -3.6, kTableRounding);
  EXPECT_NEAR(Minutes(c.haDeg - Dm(14, 29.6)), 0.0, kTableRounding);
  EXPECT_NEAR(c.semidiameter, 16.15, 1e-9);
  EXPECT_NEAR(c.refraction + c.semidiameter + c.parallax, 12.6, kTableRounding + kBennettAgainstTables);
}

// Bennett's formula at the published points.
TEST(AltitudeCorrections, BennettRefractionAtPublishedValues) {
  // Meeus, Astronomical Algorithms, 2nd ed., example 16.a: an apparent
  // altitude of 0 30' is lifted by 28.754'.
  EXPECT_NEAR(BennettRefractionArcmin(0.5), 28.754, 0.0005);
  // The Pulkovo refraction tables at 27 degrees for 15 C and 1013.25 hPa:
  // 1' 51.7" (hp41programs.yolasite.com/refraction.php, from a fit within
  // 0.3" of the tables), with the temperature and pressure factor.
  const double pulkovo = 1.0 + 51.7 / 60.0;
  EXPECT_NEAR(BennettRefractionArcmin(27.0) * AtmosphereFactor(15.0, 1013.25), pulkovo, kBennettAgainstTables);
  // Never a negative refraction, even where the formula would give -0.08".
  EXPECT_EQ(BennettRefractionArcmin(90.0), 0.0);
  EXPECT_GT(BennettRefractionArcmin(89.0), 0.0);
}

// The temperature and pressure factor against the ratio of ERFA's refraction
// at each condition to that at 10 C and 1010 hPa: the two agree within 0.3%
// (the tan^3 term's small temperature dependence), 0.01' at 15 degrees.
TEST(AltitudeCorrections, TemperatureAndPressureFactorFollowsErfa) {
  const CsvTable table = ReadCsvTable(sight_reference::Path("refraction_reference.csv"));
  for (const std::vector<std::string>& row : table.rows) {
    const double t = std::stod(row.at(table.Column("temperature_c")));
    const double p = std::stod(row.at(table.Column("pressure_hpa")));
    const double ratio = std::stod(row.at(table.Column("ratio")));
    EXPECT_NEAR(AtmosphereFactor(t, p) / ratio, 1.0, 0.003) << t << " C " << p << " hPa at " << row.at(2);
  }
  // Colder and denser air bends more: the correction grows in magnitude.
  SextantReading standard;
  standard.sextantAltitudeDeg = 20.0;
  SextantReading cold = standard;
  cold.temperatureC = -10.0;
  cold.pressureHpa = 1040.0;
  const AltitudeCorrections a = CorrectSextantAltitude(standard, kStar, kObserver).corrections;
  const AltitudeCorrections b = CorrectSextantAltitude(cold, kStar, kObserver).corrections;
  EXPECT_DOUBLE_EQ(b.standardRefraction, a.standardRefraction);
  EXPECT_LT(b.refraction, a.refraction);
  EXPECT_DOUBLE_EQ(b.refraction, b.standardRefraction * b.atmosphereFactor);
}

// The signs: index error on the arc subtracts, off the arc adds; the lower
// limb adds the semidiameter, the upper subtracts it, the centre and bodies
// seen as points have none.
TEST(AltitudeCorrections, SignConventions) {
  SextantReading reading;
  reading.sextantAltitudeDeg = 30.0;
  reading.indexErrorArcmin = 1.5;
  EXPECT_NEAR(Minutes(CorrectSextantAltitude(reading, kStar, kObserver).corrections.haDeg - 30.0), -1.5, 1e-9);
  reading.indexErrorArcmin = -1.5;
  EXPECT_NEAR(Minutes(CorrectSextantAltitude(reading, kStar, kObserver).corrections.haDeg - 30.0), 1.5, 1e-9);

  BodyAtSight sun;
  sun.kind = SightBodyKind::kSun;
  sun.semidiameterArcsec = 958.45;  // 16' 00" with the limb excess
  reading.indexErrorArcmin = 0.0;
  const struct {
    Limb limb;
    double sd;
  } limbs[] = {{Limb::kLower, 16.0}, {Limb::kUpper, -16.0}, {Limb::kCenter, 0.0}};
  for (const auto& l : limbs) {
    reading.limb = l.limb;
    EXPECT_NEAR(CorrectSextantAltitude(reading, sun, kObserver).corrections.semidiameter, l.sd, 1e-12);
  }
  BodyAtSight venus{SightBodyKind::kPlanet, 0.0, 0.0, 30.0, 30.0};
  reading.limb = Limb::kLower;
  EXPECT_EQ(CorrectSextantAltitude(reading, venus, kObserver).corrections.semidiameter, 0.0);
  EXPECT_GT(CorrectSextantAltitude(reading, venus, kObserver).corrections.parallax, 0.0);
}

// Hand-worked pieces: the dip at 1, 4 and 16 metres; the Moon's
// augmentation in the zenith for HP 60' (its distance 1 / sin 1 degree =
// 57.2987 radii): 15' x (1 + 0.0174524) = 15.2618'.
TEST(AltitudeCorrections, HandWorkedDipAndAugmentation) {
  EXPECT_DOUBLE_EQ(DipArcmin(0.0), 0.0);
  EXPECT_DOUBLE_EQ(DipArcmin(1.0), 1.76);
  EXPECT_DOUBLE_EQ(DipArcmin(4.0), 3.52);
  EXPECT_DOUBLE_EQ(DipArcmin(16.0), 7.04);

  EXPECT_NEAR(MoonAugmentation(90.0, 1.0 / std::sin(std::numbers::pi / 180.0)), 1.0174524, 1e-7);
  const BodyAtSight moon{SightBodyKind::kMoon, 0.0, 0.0, 900.0, 3600.0};
  SextantReading reading;
  reading.limb = Limb::kLower;
  reading.sextantAltitudeDeg = Dm(89, 40.0);
  const AltitudeCorrections c = CorrectSextantAltitude(reading, moon, kObserver).corrections;
  EXPECT_NEAR(c.semidiameter, 15.2618, 0.0005);
}

// Sights made backwards (tools/sight_reference.py): the topocentric altitude
// and semidiameter by vectors from the observer on the ellipsoid, Bennett's
// refraction undone by bisection. The almanac's parallax formula with its
// oblateness term and the first-order augmentation must give Ho back within
// 0.01' (their neglected terms: 0.002' for HP cos h against the arcsine,
// 0.005' for the augmentation, f^2 terms of the oblateness).
TEST(AltitudeCorrections, SightsMadeBackwardsGiveTheirObservedAltitude) {
  int moons = 0;
  for (const sight_reference::Sight& s : sight_reference::ReadSights()) {
    const ParallaxObserver observer{s.truePosition.latitudeDeg, s.zn};
    const AltitudeReduction r = CorrectSextantAltitude(s.reading, s.body, observer);
    ASSERT_EQ(r.status, SightStatus::kOk) << s.scenario << " " << s.index;
    const double tolerance = s.body.kind == SightBodyKind::kMoon ? 0.01 : 0.001;
    EXPECT_NEAR(Minutes(r.corrections.hoDeg - s.ho) - s.hoError, 0.0, tolerance) << s.scenario << " " << s.index;
    if (s.body.kind == SightBodyKind::kMoon) {
      ++moons;
      // The oblateness term matters at this accuracy wherever the latitude does.
      if (std::fabs(s.truePosition.latitudeDeg) > 30.0) {
        EXPECT_GT(std::fabs(r.corrections.oblateness), 0.05) << s.scenario << " " << s.index;
      }
    }
  }
  EXPECT_GE(moons, 4);
}

struct BadInput {
  const char* what;
  SextantReading reading;
  BodyAtSight body;
  ParallaxObserver observer;
  SightStatus status;
};

SextantReading Reading(double hs, double ie = 0.0, double eye = 3.0, double t = 10.0, double p = 1010.0) {
  SextantReading reading;
  reading.sextantAltitudeDeg = hs;
  reading.indexErrorArcmin = ie;
  reading.heightOfEyeM = eye;
  reading.temperatureC = t;
  reading.pressureHpa = p;
  return reading;
}

TEST(AltitudeCorrections, BadInputIsRefused) {
  const BodyAtSight sun{SightBodyKind::kSun, 0.0, 0.0, 959.63, 8.79};
  const BadInput cases[] = {
      {"Hs above 90", Reading(90.5), kStar, kObserver, SightStatus::kSextantAltitudeOutOfRange},
      {"Hs negative", Reading(-0.1), kStar, kObserver, SightStatus::kSextantAltitudeOutOfRange},
      {"Hs NaN", Reading(kNaN), kStar, kObserver, SightStatus::kSextantAltitudeOutOfRange},
      {"Hs infinite", Reading(kInfinity), kStar, kObserver, SightStatus::kSextantAltitudeOutOfRange},
      {"index error NaN", Reading(30.0, kNaN), kStar, kObserver, SightStatus::kIndexErrorInvalid},
      {"index error of degrees", Reading(30.0, 75.0), kStar, kObserver, SightStatus::kIndexErrorInvalid},
      {"negative height of eye", Reading(30.0, 0.0, -1.0), kStar, kObserver, SightStatus::kHeightOfEyeInvalid},
      {"height of eye NaN", Reading(30.0, 0.0, kNaN), kStar, kObserver, SightStatus::kHeightOfEyeInvalid},
      {"height of eye infinite", Reading(30.0, 0.0, kInfinity), kStar, kObserver, SightStatus::kHeightOfEyeInvalid},
      {"temperature NaN", Reading(30.0, 0.0, 3.0, kNaN), kStar, kObserver, SightStatus::kTemperatureOutOfRange},
      {"temperature at absolute zero", Reading(30.0, 0.0, 3.0, -273.0), kStar, kObserver,
       SightStatus::kTemperatureOutOfRange},
      {"pressure NaN", Reading(30.0, 0.0, 3.0, 10.0, kNaN), kStar, kObserver, SightStatus::kPressureOutOfRange},
      {"pressure in inches", Reading(30.0, 0.0, 3.0, 10.0, 29.9), kStar, kObserver, SightStatus::kPressureOutOfRange},
      {"semidiameter negative", Reading(30.0), {SightBodyKind::kSun, 0, 0, -1.0, 8.8}, kObserver,
       SightStatus::kBodyDataInvalid},
      {"parallax NaN", Reading(30.0), {SightBodyKind::kMoon, 0, 0, 900.0, kNaN}, kObserver,
       SightStatus::kBodyDataInvalid},
      {"latitude beyond the pole", Reading(30.0), sun, {91.0, 0.0}, SightStatus::kObserverInvalid},
      {"azimuth NaN", Reading(30.0), sun, {40.0, kNaN}, SightStatus::kObserverInvalid},
      // A high eye puts the visible horizon 5.6' below the true one.
      {"apparent altitude below the horizon", Reading(0.05, 0.0, 10.0), kStar, kObserver, SightStatus::kBelowHorizon},
      {"the Sun's centre beyond the zenith", Reading(89.9, 0.0, 0.0), sun, kObserver, SightStatus::kAboveZenith},
  };
  for (const BadInput& c : cases) {
    EXPECT_EQ(CorrectSextantAltitude(c.reading, c.body, c.observer).status, c.status) << c.what;
  }
}

// The edges that are still good sights.
TEST(AltitudeCorrections, EdgesThatAreGoodSights) {
  EXPECT_EQ(CorrectSextantAltitude(Reading(90.0, 0.0, 3.0), kStar, kObserver).status, SightStatus::kOk);
  EXPECT_EQ(CorrectSextantAltitude(Reading(0.0, -1.0, 0.0), kStar, kObserver).status, SightStatus::kOk);
  EXPECT_EQ(CorrectSextantAltitude(Reading(45.0, 0.0, 0.0, -40.0, 870.0), kStar, kObserver).status,
            SightStatus::kOk);
  const AltitudeReduction horizon = CorrectSextantAltitude(Reading(0.0, 0.0, 0.0), kStar, kObserver);
  ASSERT_EQ(horizon.status, SightStatus::kOk);
  EXPECT_NEAR(horizon.corrections.refraction, -34.48, 0.005);  // cot(7.31 / 4.4 degrees)
}

}  // namespace

}  // namespace astrotab
