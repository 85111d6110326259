// Tests of the coefficient tables and their evaluation.

#include "ephemeris/ephemeris_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris/coefficient_tables.h"
#include "ephemeris/engine_caches.h"

namespace astrotab {

namespace {

constexpr double kFirst = 2447875.5;
constexpr double kLast = 2448275.5;
constexpr double kBoundaries[4] = {2447955.5, 2448035.5, 2448115.5, 2448195.5};
constexpr double kSentinel = 12345.0;

class EphemerisPositionTest : public ::testing::Test {
 protected:
  Engine engine{EditionSet::BuiltIn()};  // the built-in 1990 edition, full accuracy
};

// Direct evaluation of one table with count n: whole window (subIntervals 1)
// or sub-interval k of a five-sub-interval table at normalized time t.
template <std::size_t kDoubles>
Vector3 Direct(const EphemerisTable<kDoubles>& table, int subIntervals, int k, double t, int16_t count) {
  Vector3 result{};
  const int block = subIntervals * table.fullCount;
  for (int axis = 0; axis < 3; ++axis) {
    ChebyshevSum(table.coefficients.data() + axis * block + k * table.fullCount, count, t, result[axis]);
  }
  return result;
}

double WholeWindowTime(double jd) { return (jd - 2448075.5) / 200.0; }

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vector3 Plus(const Vector3& a, const Vector3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
double MaxAbs(const Vector3& a) { return std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])}); }

void ExpectSame(const Vector3& a, const Vector3& b) {
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  EXPECT_EQ(a[2], b[2]);
}

// ---------------------------------------------------------------- tables

// The first three X coefficients of two tables are known to 12
// significant digits. Our fit reproduces them to 1.8e-11 (the second Earth
// coefficient is the farthest off, by 1.77e-11); a wrong reading of DE200
// (units, layout, the Earth from the Earth-Moon barycentre, the half-weight
// convention) would miss by far more.
TEST_F(EphemerisPositionTest, FirstThreeCoefficientsMatchTheirTwelveDigitValues) {
  constexpr double kTolerance = 2.5e-11;
  EXPECT_NEAR(kEarthTable.coefficients[0], -0.966727450021, kTolerance);
  EXPECT_NEAR(kEarthTable.coefficients[1], -0.547456233287, kTolerance);
  EXPECT_NEAR(kEarthTable.coefficients[2], 0.0650565418224, kTolerance);
  EXPECT_NEAR(kPlutoTable.coefficients[0], -39.0512138493, kTolerance);
  EXPECT_NEAR(kPlutoTable.coefficients[1], 0.491606779758, kTolerance);
  EXPECT_NEAR(kPlutoTable.coefficients[2], 0.00221740631906, kTolerance);
}

// ---------------------------------------------------------------- ChebyshevSum

TEST_F(EphemerisPositionTest, ChebyshevSumMatchesExplicitPolynomials) {
  const double c[8] = {0.8, -1.25, 0.5, 0.3125, -0.2, 0.125, 0.0625, -0.03125};
  for (double t : {-1.0, -0.73, -0.2, 0.0, 0.31, 0.9, 1.0}) {
    // T0 .. T7 by their closed forms.
    const double t2 = t * t;
    const double tk[8] = {1.0,
                          t,
                          2 * t2 - 1,
                          4 * t2 * t - 3 * t,
                          8 * t2 * t2 - 8 * t2 + 1,
                          16 * t2 * t2 * t - 20 * t2 * t + 5 * t,
                          32 * t2 * t2 * t2 - 48 * t2 * t2 + 18 * t2 - 1,
                          64 * t2 * t2 * t2 * t - 112 * t2 * t2 * t + 56 * t2 * t - 7 * t};
    for (int16_t n = 2; n <= 8; ++n) {
      double expected = c[0] / 2.0;
      for (int j = 1; j < n; ++j) expected += c[j] * tk[j];
      double result = 0.0;
      ChebyshevSum(c, n, t, result);
      EXPECT_NEAR(result, expected, 1e-14) << "t=" << t << " n=" << n;
      // And against cos(k acos t).
      double viaCos = c[0] / 2.0;
      for (int j = 1; j < n; ++j) viaCos += c[j] * std::cos(j * std::acos(t));
      EXPECT_NEAR(result, viaCos, 1e-13);
    }
  }
}

// ---------------------------------------------------------------- window

TEST_F(EphemerisPositionTest, BothEndsOfTheWindowAreAccepted) {
  for (double jd : {kFirst, kLast}) {
    for (int16_t body = 0; body <= 10; ++body) {
      Vector3 p{kSentinel, kSentinel, kSentinel};
      Vector3 v{kSentinel, kSentinel, kSentinel};
      Status status = Status::kOk;
      status = EphemerisPosition(engine, jd, body, Origin::kBarycentre, p, v);
      EXPECT_EQ(status, Status::kOk);
      EXPECT_NE(p[0], kSentinel);
    }
  }
}

void ExpectWindowFailure(Engine& engine, double jd, Status expectedStatus) {
  for (int16_t body : {0, 3, 5, 10}) {
    for (Origin origin : {Origin::kBarycentre, Origin::kSun}) {
      Vector3 p{kSentinel, kSentinel, kSentinel};
      Vector3 v{kSentinel, -kSentinel, kSentinel};
      Status status = Status::kOk;
      status = EphemerisPosition(engine, jd, body, origin, p, v);
      EXPECT_EQ(status, expectedStatus) << "jd=" << jd;
      ExpectSame(p, Vector3{kSentinel, kSentinel, kSentinel});
      ExpectSame(v, Vector3{kSentinel, -kSentinel, kSentinel});
    }
  }
  // GeocentricMoon checks the window the same way.
  Vector3 p{kSentinel, kSentinel, kSentinel};
  Status status = Status::kOk;
  status = GeocentricMoon(engine, jd, p);
  EXPECT_EQ(status, expectedStatus);
  ExpectSame(p, Vector3{kSentinel, kSentinel, kSentinel});
}

TEST_F(EphemerisPositionTest, DatesOutsideTheWindowFailWithTheirStatus) {
  ExpectWindowFailure(engine, 2447875.49, Status::kBeforeWindow);
  ExpectWindowFailure(engine, 2448275.51, Status::kAfterWindow);
}

// NaN compares false both ways: it is taken as after the window (status 2).
TEST_F(EphemerisPositionTest, NonFiniteAndFarDatesAreWindowFailures) {
  ExpectWindowFailure(engine, std::numeric_limits<double>::quiet_NaN(), Status::kAfterWindow);
  ExpectWindowFailure(engine, std::numeric_limits<double>::infinity(), Status::kAfterWindow);
  ExpectWindowFailure(engine, -std::numeric_limits<double>::infinity(), Status::kBeforeWindow);
  ExpectWindowFailure(engine, 1e300, Status::kAfterWindow);
  ExpectWindowFailure(engine, -1e300, Status::kBeforeWindow);
  ExpectWindowFailure(engine, 0.0, Status::kBeforeWindow);
}

// ---------------------------------------------------------------- sub-intervals

TEST_F(EphemerisPositionTest, LastDateUsesTheFifthSubIntervalAtPlusOne) {
  Vector3 p{}, v{};
  Status status = Status::kOk;
  status = EphemerisPosition(engine, kLast, kEarth, Origin::kBarycentre, p, v);
  ASSERT_EQ(status, Status::kOk);
  ExpectSame(p, Direct(kEarthTable, 5, 4, 1.0, 50));
  Vector3 moon{};
  status = GeocentricMoon(engine, kLast, moon);
  ASSERT_EQ(status, Status::kOk);
  ExpectSame(moon, Direct(kMoonTable, 5, 4, 1.0, 80));
  status = EphemerisPosition(engine, kLast, kMoon, Origin::kBarycentre, p, v);
  ExpectSame(p, Plus(Direct(kMoonTable, 5, 4, 1.0, 80), Direct(kEarthTable, 5, 4, 1.0, 50)));
}

TEST_F(EphemerisPositionTest, FirstDateUsesTheFirstSubIntervalAtMinusOne) {
  Vector3 p{}, v{};
  Status status = Status::kOk;
  status = EphemerisPosition(engine, kFirst, kEarth, Origin::kBarycentre, p, v);
  ASSERT_EQ(status, Status::kOk);
  ExpectSame(p, Direct(kEarthTable, 5, 0, -1.0, 50));
}

// At a boundary the two neighbouring series of the fit agree to 5.6e-11 AU
// (Earth) and 2.5e-12 AU (geocentric Moon), not the 1e-13 AU one might
// hope for: each series is an interpolation of DE200 at the roots of T_N and
// misses it at its ends by up to a few 1e-11 AU, because the JPL records are
// piecewise polynomials (lunar records of 4 days) whose higher derivatives
// jump at their joins. 0.00001 arcsecond at the Earth-Sun distance.
TEST_F(EphemerisPositionTest, BoundaryBelongsToTheLaterSubIntervalAndNeighboursAgree) {
  for (int i = 0; i < 4; ++i) {
    const double jd = kBoundaries[i];
    const int later = i + 1;
    Vector3 p{}, v{};
    Status status = Status::kOk;
    status = EphemerisPosition(engine, jd, kEarth, Origin::kBarycentre, p, v);
    ASSERT_EQ(status, Status::kOk);
    ExpectSame(p, Direct(kEarthTable, 5, later, -1.0, 50));

    Vector3 moon{};
    status = GeocentricMoon(engine, jd, moon);
    ExpectSame(moon, Direct(kMoonTable, 5, later, -1.0, 80));
    EXPECT_LT(MaxAbs(Minus(moon, Direct(kMoonTable, 5, i, 1.0, 80))), 5e-12);

    // The Earth of the earlier series at its end (t = +1), through the routine
    // the place reduction uses, and of the later one at its start.
    Vector3 earlier{}, laterSeries{};
    EarthPositionInSubIntervalOf(engine, jd, jd - 1.0, earlier);
    EarthPositionInSubIntervalOf(engine, jd, jd, laterSeries);
    ExpectSame(earlier, Direct(kEarthTable, 5, i, 1.0, 50));
    ExpectSame(laterSeries, p);
    EXPECT_LT(MaxAbs(Minus(earlier, laterSeries)), 1e-10) << "boundary " << jd;
    EXPECT_GT(MaxAbs(Minus(earlier, laterSeries)), 0.0);  // really two series
  }
}

TEST_F(EphemerisPositionTest, EarthInSubIntervalOfExtrapolatesAndClamps) {
  // A retarded instant 1.3 s before a boundary, with the later series.
  const double jd = kBoundaries[1] - 1.3 / 86400.0;
  Vector3 p{};
  EarthPositionInSubIntervalOf(engine, jd, kBoundaries[1], p);
  ExpectSame(p, Direct(kEarthTable, 5, 2, (jd - 2448075.5) / 40.0, 50));
  // Reference dates outside the window clamp into 0 .. 4.
  EarthPositionInSubIntervalOf(engine, kFirst, kFirst - 10.0, p);
  ExpectSame(p, Direct(kEarthTable, 5, 0, -1.0, 50));
  EarthPositionInSubIntervalOf(engine, kLast, kLast + 10.0, p);
  ExpectSame(p, Direct(kEarthTable, 5, 4, 1.0, 50));
  EarthPositionInSubIntervalOf(engine, kLast, std::numeric_limits<double>::quiet_NaN(), p);
  ExpectSame(p, Direct(kEarthTable, 5, 0, (kLast - 2447915.5) / 40.0, 50));
  // Reduced count.
  engine.SetAccuracy(Accuracy::kReduced);
  EarthPositionInSubIntervalOf(engine, kBoundaries[0], kBoundaries[0], p);
  ExpectSame(p, Direct(kEarthTable, 5, 1, -1.0, 20));
}

// ---------------------------------------------------------------- bodies and origins

TEST_F(EphemerisPositionTest, SunAboutTheSunIsZero) {
  Vector3 p{kSentinel, kSentinel, kSentinel};
  Vector3 v{kSentinel, kSentinel, kSentinel};
  Status status = Status::kOk;
  status = EphemerisPosition(engine, 2448000.25, kSun, Origin::kSun, p, v);
  EXPECT_EQ(status, Status::kOk);
  ExpectSame(p, Vector3{0.0, 0.0, 0.0});
  ExpectSame(v, Vector3{0.0, 0.0, 0.0});
}

TEST_F(EphemerisPositionTest, EarthAboutTheSunIsHeliocentricWithZeroVelocity) {
  const double jd = 2448100.125;
  Vector3 bary{}, baryVelocity{}, sun{}, sunVelocity{};
  Status status = Status::kOk;
  status = EphemerisPosition(engine, jd, kEarth, Origin::kBarycentre, bary, baryVelocity);
  status = EphemerisPosition(engine, jd, kSun, Origin::kBarycentre, sun, sunVelocity);
  Vector3 helio{}, helioVelocity{kSentinel, kSentinel, kSentinel};
  status = EphemerisPosition(engine, jd, kEarth, Origin::kSun, helio, helioVelocity);
  EXPECT_EQ(status, Status::kOk);
  ExpectSame(helio, Minus(bary, sun));
  ExpectSame(helioVelocity, Vector3{0.0, 0.0, 0.0});
  // With origin 0 the velocity is the velocity table at the whole-window time.
  ExpectSame(baryVelocity, Direct(kEarthVelocityTable, 1, 0, WholeWindowTime(jd), 120));
  EXPECT_GT(MaxAbs(baryVelocity), 0.01);
  ExpectSame(sunVelocity, Vector3{0.0, 0.0, 0.0});
  EXPECT_NEAR(std::sqrt(helio[0] * helio[0] + helio[1] * helio[1] + helio[2] * helio[2]), 1.0, 0.02);
}

TEST_F(EphemerisPositionTest, PlanetsAboutTheSunSubtractTheSun) {
  const double jd = 2448012.75;
  Vector3 sun{}, v{};
  Status status = Status::kOk;
  status = EphemerisPosition(engine, jd, kSun, Origin::kBarycentre, sun, v);
  for (int16_t body : {1, 2, 4, 5, 6, 7, 8, 9, 10}) {
    Vector3 bary{}, helio{};
    status = EphemerisPosition(engine, jd, body, Origin::kBarycentre, bary, v);
    status = EphemerisPosition(engine, jd, body, Origin::kSun, helio, v);
    EXPECT_EQ(status, Status::kOk);
    ExpectSame(helio, Minus(bary, sun));
    ExpectSame(v, Vector3{0.0, 0.0, 0.0});
  }
}

TEST_F(EphemerisPositionTest, MoonAboutTheBarycentreIsGeocentricPlusEarth) {
  const double jd = 2448150.6;
  Vector3 moon{}, v{kSentinel, kSentinel, kSentinel}, geocentric{}, earth{};
  Status status = Status::kOk;
  status = EphemerisPosition(engine, jd, kMoon, Origin::kBarycentre, moon, v);
  EXPECT_EQ(status, Status::kOk);
  ExpectSame(v, Vector3{0.0, 0.0, 0.0});
  status = GeocentricMoon(engine, jd, geocentric);
  EXPECT_EQ(status, Status::kOk);
  EarthPositionInSubIntervalOf(engine, jd, jd, earth);
  ExpectSame(moon, Plus(geocentric, earth));
  // The geocentric Moon is about 0.0026 AU away, the barycentric one about 1 AU.
  const double r = std::sqrt(geocentric[0] * geocentric[0] + geocentric[1] * geocentric[1] +
                             geocentric[2] * geocentric[2]);
  EXPECT_GT(r, 0.0023);
  EXPECT_LT(r, 0.0028);
  EXPECT_GT(MaxAbs(moon), 0.3);
}

TEST_F(EphemerisPositionTest, OtherBodyNumbersAreTheSun) {
  const double jd = 2447990.0;
  Vector3 sun{}, v{};
  Status status = Status::kOk;
  status = EphemerisPosition(engine, jd, kSun, Origin::kBarycentre, sun, v);
  for (int16_t body : {11, -1, 99, -200, 32767, -32768}) {
    Vector3 p{}, pv{kSentinel, kSentinel, kSentinel};
    status = EphemerisPosition(engine, jd, body, Origin::kBarycentre, p, pv);
    EXPECT_EQ(status, Status::kOk);
    ExpectSame(p, sun);
    ExpectSame(pv, Vector3{0.0, 0.0, 0.0});
    status = EphemerisPosition(engine, jd, body, Origin::kSun, p, pv);
    ExpectSame(p, Vector3{0.0, 0.0, 0.0});
  }
}

// ---------------------------------------------------------------- cache and reduced mode

TEST_F(EphemerisPositionTest, FullThenReducedAtTheSameDateGivesTheFullPosition) {
  const double jd = 2448222.375;
  const int k = 4;
  const double t = (jd - (kFirst + k * 80.0 + 40.0)) / 40.0;
  Vector3 full{}, v{};
  engine.SetAccuracy(Accuracy::kFull);
  EphemerisPosition(engine, jd, kEarth, Origin::kBarycentre, full, v);
  ExpectSame(full, Direct(kEarthTable, 5, k, t, 50));

  engine.SetAccuracy(Accuracy::kReduced);
  Vector3 reduced{}, reducedVelocity{};
  EphemerisPosition(engine, jd + 0.5e-8, kEarth, Origin::kBarycentre, reduced, reducedVelocity);
  ExpectSame(reduced, full);  // from the cache
  // The velocity is evaluated on every call, with the reduced count.
  ExpectSame(reducedVelocity, Direct(kEarthVelocityTable, 1, 0, WholeWindowTime(jd + 0.5e-8), 10));
  // The Moon takes the Earth from the cache too (full), the Moon itself reduced.
  Vector3 moon{};
  EphemerisPosition(engine, jd, kMoon, Origin::kBarycentre, moon, v);
  ExpectSame(moon, Plus(Direct(kMoonTable, 5, k, t, 50), full));
}

TEST_F(EphemerisPositionTest, ReducedThenFullAtTheSameDateRecomputes) {
  const double jd = 2447901.875;
  const double t = (jd - (kFirst + 40.0)) / 40.0;
  Vector3 reduced{}, full{}, v{};
  engine.SetAccuracy(Accuracy::kReduced);
  EphemerisPosition(engine, jd, kEarth, Origin::kBarycentre, reduced, v);
  ExpectSame(reduced, Direct(kEarthTable, 5, 0, t, 20));
  engine.SetAccuracy(Accuracy::kFull);
  EphemerisPosition(engine, jd, kEarth, Origin::kBarycentre, full, v);
  ExpectSame(full, Direct(kEarthTable, 5, 0, t, 50));
  EXPECT_GT(MaxAbs(Minus(full, reduced)), 1e-12);
  // The Moon at full accuracy no longer takes the reduced Earth either.
  engine.SetAccuracy(Accuracy::kReduced);
  EphemerisPosition(engine, jd + 1.0, kEarth, Origin::kBarycentre, reduced, v);  // reduced entry for another date
  engine.SetAccuracy(Accuracy::kFull);
  Vector3 moon{};
  const double t1 = (jd + 1.0 - (kFirst + 40.0)) / 40.0;
  EphemerisPosition(engine, jd + 1.0, kMoon, Origin::kBarycentre, moon, v);
  ExpectSame(moon, Plus(Direct(kMoonTable, 5, 0, t1, 80), Direct(kEarthTable, 5, 0, t1, 50)));
}

// A full-accuracy answer never depends on an earlier call: the Earth of a
// date 1e-9 day away is not taken for it (reduced accuracy would take it).
TEST_F(EphemerisPositionTest, FullAccuracyTakesTheCachedEarthOnlyForItsOwnDate) {
  const double jd = 2448160.5 + 0.3125;
  const int k = 3;
  Vector3 p{}, q{}, v{};
  EphemerisPosition(engine, jd, kEarth, Origin::kBarycentre, p, v);
  EphemerisPosition(engine, jd + 1e-9, kEarth, Origin::kBarycentre, q, v);
  ExpectSame(q, Direct(kEarthTable, 5, k, (jd + 1e-9 - (kFirst + k * 80.0 + 40.0)) / 40.0, 50));
  EXPECT_NE(q, p);
  engine.SetAccuracy(Accuracy::kReduced);
  EphemerisPosition(engine, jd + 2e-9, kEarth, Origin::kBarycentre, q, v);
  ExpectSame(q, Direct(kEarthTable, 5, k, (jd + 1e-9 - (kFirst + k * 80.0 + 40.0)) / 40.0, 50));
}

TEST_F(EphemerisPositionTest, CacheKeyedOnTheDateWithinOneHundredMillionthOfADay) {
  const double jd = 2448160.5 + 0.3125;
  Vector3 p{}, q{}, v{};
  EphemerisPosition(engine, jd, kEarth, Origin::kBarycentre, p, v);
  EphemerisPosition(engine, jd + 2e-8, kEarth, Origin::kBarycentre, q, v);
  const int k = 3;
  ExpectSame(q, Direct(kEarthTable, 5, k, (jd + 2e-8 - (kFirst + k * 80.0 + 40.0)) / 40.0, 50));
}

TEST_F(EphemerisPositionTest, ReducedModeUsesTheReducedCounts) {
  engine.SetAccuracy(Accuracy::kReduced);
  const double jd = 2448061.4375;  // sub-interval 2
  const double t = WholeWindowTime(jd);
  const double tk = (jd - (kFirst + 2 * 80.0 + 40.0)) / 40.0;
  Vector3 p{}, v{};
  // Each body's series cut to its reduced number of coefficients.
  const struct {
    int16_t body;
    Vector3 expected;
  } bodies[] = {
      {kSun, Direct(kSunTable, 1, 0, t, 16)},         {kMercury, Direct(kMercuryTable, 1, 0, t, 120)},
      {kVenus, Direct(kVenusTable, 1, 0, t, 20)},     {kMars, Direct(kMarsTable, 1, 0, t, 14)},
      {kJupiter, Direct(kJupiterTable, 1, 0, t, 6)},  {kSaturn, Direct(kSaturnTable, 1, 0, t, 4)},
      {kUranus, Direct(kUranusTable, 1, 0, t, 4)},    {kNeptune, Direct(kNeptuneTable, 1, 0, t, 4)},
      {kPluto, Direct(kPlutoTable, 1, 0, t, 4)},
  };
  for (const auto& b : bodies) {
    SCOPED_TRACE(b.body);
    EphemerisPosition(engine, jd, b.body, Origin::kBarycentre, p, v);
    ExpectSame(p, b.expected);
  }
  // The Moon first (the cache holds no Earth for this date yet).
  EphemerisPosition(engine, jd, kMoon, Origin::kBarycentre, p, v);
  ExpectSame(p, Plus(Direct(kMoonTable, 5, 2, tk, 50), Direct(kEarthTable, 5, 2, tk, 20)));
  Vector3 geocentric{};
  GeocentricMoon(engine, jd, geocentric);
  ExpectSame(geocentric, Direct(kMoonTable, 5, 2, tk, 50));
  EphemerisPosition(engine, jd, kEarth, Origin::kBarycentre, p, v);
  ExpectSame(p, Direct(kEarthTable, 5, 2, tk, 20));
  ExpectSame(v, Direct(kEarthVelocityTable, 1, 0, t, 10));
  // Heliocentric: the Sun is subtracted with its reduced count as well.
  EphemerisPosition(engine, jd, kMars, Origin::kSun, p, v);
  ExpectSame(p, Minus(Direct(kMarsTable, 1, 0, t, 14), Direct(kSunTable, 1, 0, t, 16)));
  // Back at full accuracy, the full series.
  engine.SetAccuracy(Accuracy::kFull);
  EphemerisPosition(engine, jd, kMercury, Origin::kBarycentre, p, v);
  ExpectSame(p, Direct(kMercuryTable, 1, 0, t, 200));
}

// ---------------------------------------------------------------- accuracy against DE200

struct FixtureRow {
  double jd;
  int body;
  Vector3 position;
  Vector3 velocity;
};

std::vector<FixtureRow> ReadFixture() {
  std::vector<FixtureRow> rows;
  std::ifstream in(std::string(ASTRO_TEST_DATA_DIR) + "/de200_positions.csv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'j') continue;
    std::istringstream fields(line);
    std::string field;
    std::vector<double> values;
    while (std::getline(fields, field, ',')) values.push_back(std::stod(field));
    if (values.size() != 8) continue;
    rows.push_back({values[0], static_cast<int>(values[1]), {values[2], values[3], values[4]},
                    {values[5], values[6], values[7]}});
  }
  return rows;
}

// Fit limits of tools/fit_edition.py: every position table within 1.6e-9 AU of
// DE200 (the Sun's 40 terms are the worst), the barycentric Moon within the sum
// of its geocentric (1.2e-11) and Earth (1.8e-10) errors. The Earth's velocity
// is an interpolation of the JPL velocity at the 120 roots of T_120 and stays
// within 1.33e-7 AU/day of it: the velocity of the JPL lunar records carries
// short-period content beyond T_120 that aliases into the fit. 2e-7 AU/day is
// 1.2e-9 of the speed of light, 0.0002 arcsecond of aberration.
TEST_F(EphemerisPositionTest, FullAccuracyAgreesWithDe200) {
  const std::vector<FixtureRow> rows = ReadFixture();
  ASSERT_GE(rows.size(), 11u * 30u) << "fixture " << ASTRO_TEST_DATA_DIR << "/de200_positions.csv";
  bool sawFirst = false, sawLast = false;
  double worstPosition = 0.0, worstVelocity = 0.0;
  for (const FixtureRow& row : rows) {
    sawFirst = sawFirst || row.jd == kFirst;
    sawLast = sawLast || row.jd == kLast;
    Vector3 p{}, v{};
    Status status = Status::kOk;
    status = EphemerisPosition(engine, row.jd, static_cast<int16_t>(row.body), Origin::kBarycentre, p, v);
    ASSERT_EQ(status, Status::kOk);
    const double dp = MaxAbs(Minus(p, row.position));
    const double dv = MaxAbs(Minus(v, row.velocity));
    worstPosition = std::max(worstPosition, dp);
    worstVelocity = std::max(worstVelocity, dv);
    EXPECT_LT(dp, 2e-9) << "jd " << row.jd << " body " << row.body;
    EXPECT_LT(dv, 2e-7) << "jd " << row.jd << " body " << row.body;
  }
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawLast);
  std::ostringstream worst;
  worst << std::scientific << worstPosition << " AU, " << worstVelocity << " AU/day";
  RecordProperty("worstDifference", worst.str());
}

// In reduced accuracy the series are shorter; the Earth stays within 3e-7 AU
// and the planets within 6e-6 AU (Saturn's 4 terms) of DE200.
TEST_F(EphemerisPositionTest, ReducedAccuracyStaysNearDe200) {
  engine.SetAccuracy(Accuracy::kReduced);
  for (const FixtureRow& row : ReadFixture()) {
    Vector3 p{}, v{};
    Status status = Status::kOk;
    status = EphemerisPosition(engine, row.jd, static_cast<int16_t>(row.body), Origin::kBarycentre, p, v);
    ASSERT_EQ(status, Status::kOk);
    EXPECT_LT(MaxAbs(Minus(p, row.position)), row.body == kEarth ? 3e-7 : 6e-6)
        << "jd " << row.jd << " body " << row.body;
  }
}

// ---------------------------------------------------------------- interleaved sums

// The place reduction sums the Earth, its velocity, the Sun and the body in
// pairs; each vector must keep the bits of the call it replaces, with the
// Earth cache read and filled alike (empty, hit at the date, or a reduced
// neighbour 0.5e-8 day away).
TEST_F(EphemerisPositionTest, PairedSumsKeepTheBitsOfSeparateCalls) {
  enum class Primed { kNothing, kSameDate, kNeighbour };
  const double jd = 2448115.5 - 0.0625;  // close to a sub-interval boundary
  for (const Accuracy accuracy : {Accuracy::kFull, Accuracy::kReduced}) {
    for (const Primed primed : {Primed::kNothing, Primed::kSameDate, Primed::kNeighbour}) {
      for (const bool heliocentric : {false, true}) {
        for (int16_t body = kSun; body <= kMoon + 1; ++body) {
          SCOPED_TRACE(testing::Message() << "accuracy " << static_cast<int>(accuracy) << " primed "
                                          << static_cast<int>(primed) << " heliocentric " << heliocentric
                                          << " body " << body);
          Engine paired{EditionSet::BuiltIn()};
          Engine separate{EditionSet::BuiltIn()};
          for (Engine* e : {&paired, &separate}) {
            // The primer fills the cache at full accuracy, as a table at
            // full accuracy before a reduced one would.
            Vector3 unused{}, unusedVelocity{};
            if (primed == Primed::kSameDate) EphemerisPosition(*e, jd, kEarth, Origin::kBarycentre, unused, unusedVelocity);
            if (primed == Primed::kNeighbour) {
              EphemerisPosition(*e, jd + 0.5e-8, kEarth, Origin::kBarycentre, unused, unusedVelocity);
            }
            e->SetAccuracy(accuracy);
          }
          EarthAtInstant earth;
          Vector3 bodyPosition{kSentinel, kSentinel, kSentinel};
          ASSERT_EQ(EarthAndBodyAt(paired, jd, heliocentric, body, earth, bodyPosition), Status::kOk);

          Vector3 eb{}, vb{}, eh{}, unusedVelocity{}, expectedBody{kSentinel, kSentinel, kSentinel}, fresh{};
          EphemerisPosition(separate, jd, kEarth, Origin::kBarycentre, eb, vb);
          if (heliocentric) EphemerisPosition(separate, jd, kEarth, Origin::kSun, eh, unusedVelocity);
          if (body == kMoon) {
            GeocentricMoon(separate, jd, expectedBody);
          } else if (body != kEarth && body <= kMoon) {
            EphemerisPosition(separate, jd, body, Origin::kBarycentre, expectedBody, unusedVelocity);
          }
          EarthPositionInSubIntervalOf(separate, jd, jd, fresh);
          ExpectSame(earth.barycentric, eb);
          ExpectSame(earth.velocity, vb);
          if (heliocentric) ExpectSame(earth.heliocentric, eh);
          if (body == kMoon) ExpectSame(earth.atInstant, fresh);
          ExpectSame(bodyPosition, expectedBody);
          ExpectSame(paired.Caches().earth.position, separate.Caches().earth.position);
          EXPECT_EQ(paired.Caches().earth.date, separate.Caches().earth.date);
        }
      }
    }
  }
}

// The retarded Moon may fall in the sub-interval before the one of the
// instant, or outside the window altogether.
TEST_F(EphemerisPositionTest, RetardedMoonAndEarthKeepTheBitsOfSeparateCalls) {
  const double boundary = kBoundaries[1];
  for (const Accuracy accuracy : {Accuracy::kFull, Accuracy::kReduced}) {
    engine.SetAccuracy(accuracy);
    for (const double retarded : {boundary - 0.004, boundary + 0.25, kFirst - 0.001, kLast + 0.001}) {
      for (const double reference : {boundary + 0.0005, boundary - 1.0, kFirst + 0.001}) {
        SCOPED_TRACE(testing::Message() << retarded << " " << reference);
        Vector3 moon{kSentinel, kSentinel, kSentinel}, earth{}, expectedMoon{kSentinel, kSentinel, kSentinel},
            expectedEarth{};
        const Status status = RetardedMoonAndEarth(engine, retarded, reference, moon, earth);
        EXPECT_EQ(status, GeocentricMoon(engine, retarded, expectedMoon));
        if (status != Status::kOk) continue;
        EarthPositionInSubIntervalOf(engine, retarded, reference, expectedEarth);
        ExpectSame(moon, expectedMoon);
        ExpectSame(earth, expectedEarth);
      }
    }
  }
}

}  // namespace

}  // namespace astrotab
