#include "astrotab/refraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace astrotab {

namespace {

constexpr double kMinutesPerDegree = 60.0;

double RefractionMinutes(double trueAltitude) { return Refraction(trueAltitude) * kMinutesPerDegree; }

struct RefractionCase {
  double trueAltitude;  // degrees
  double minutes;       // arcmin, to 0.1
};

// Worked values of the two-estimate Bennett refraction, rounded to 0.1'.
constexpr RefractionCase kTable[] = {
    {-2.0, 51.5}, {-1.0, 39.3}, {-0.5, 33.8}, {0.0, 29.0}, {1.0, 21.8}, {4.0, 11.3},
    {10.0, 5.3},  {16.0, 3.4},  {30.0, 1.7},  {45.0, 1.0}, {87.0, 0.0}, {90.0, 0.0},
};

TEST(RefractionTest, TableFromTheHorizonToTheZenith) {
  for (const auto& c : kTable) {
    EXPECT_NEAR(RefractionMinutes(c.trueAltitude), c.minutes, 0.05) << c.trueAltitude;
  }
}

TEST(RefractionTest, LowAltitudesFollowTheRunawayEstimate) {
  // The linear estimate overshoots below about -3 degrees: the formula is
  // evaluated far from the true apparent altitude. Callers never show these,
  // but the values must stay those of the method.
  EXPECT_NEAR(RefractionMinutes(-4.0), 10.6, 0.05);
  EXPECT_LT(RefractionMinutes(-5.0), 0.0);
}

TEST(RefractionTest, ContinuousAcross16DegreesAndCutAt87) {
  // At 16 degrees the second estimate stops; it lifts the altitude by only
  // 3.4', where the refraction changes by 0.2' per degree: the step is about
  // 0.013', far below the 0.1' shown.
  const double below = RefractionMinutes(15.9999);
  EXPECT_NEAR(below, RefractionMinutes(16.0), 0.02);
  EXPECT_NE(below, RefractionMinutes(16.0));
  // Just under 87 degrees the cotangent is still about 0.05'.
  EXPECT_NEAR(RefractionMinutes(86.99), 0.052, 0.002);
  EXPECT_EQ(Refraction(87.0), 0.0);
}

TEST(RefractionTest, DecreasesWithAltitudeAboveTheHorizon) {
  double previous = RefractionMinutes(-2.0);
  for (double h = -1.9; h < 86.95; h += 0.1) {
    const double r = RefractionMinutes(h);
    EXPECT_LT(r, previous) << h;
    EXPECT_GT(r, 0.0) << h;
    previous = r;
  }
}

TEST(RefractionTest, FiniteForEveryInput) {
  // Every single-precision altitude around -5.542 degrees, where the linear
  // estimate reaches the pole of Bennett's formula at exactly -4.4 degrees.
  for (float h = -5.5425F; h < -5.5415F; h = std::nextafter(h, 0.0F)) {
    EXPECT_TRUE(std::isfinite(Refraction(h))) << h;
  }
  for (double h = -180.0; h <= 180.0; h += 0.001) {
    ASSERT_TRUE(std::isfinite(Refraction(h))) << h;
  }
  constexpr double kHuge = std::numeric_limits<double>::max();
  for (double h : {-kHuge, -1e300, -1e40, -1e6, 1e6, 1e300, kHuge}) {
    EXPECT_TRUE(std::isfinite(Refraction(h))) << h;
  }
  EXPECT_EQ(Refraction(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(Refraction(std::numeric_limits<double>::infinity()), 0.0);
  EXPECT_TRUE(std::isfinite(Refraction(-std::numeric_limits<double>::infinity())));
  // Below the nadir the altitude is taken as the nadir.
  EXPECT_EQ(Refraction(-1e300), Refraction(-90.0));
}

}  // namespace

}  // namespace astrotab
