#include "ephemeris/time_scales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace astrotab {

namespace {

constexpr double kWindowFirst = 2447875.5;
constexpr double kWindowLast = 2448275.5;
constexpr double kAmplitudeSum = 0.001658 + 0.00002073;  // seconds

TEST(TimeScales, DeltaTIsTheFixedTdtMinusUt) { EXPECT_EQ(DeltaT, 57.1); }

TEST(TimeScales, TdbMinusTdtAgreesWithTheFullSeriesOfErfa) {
  // eraDtdb(jd, 0, 0, 0, 0, 0) (pyerfa 2.0.0.1): the full Fairhead & Bretagnon
  // series at the geocentre. The two-term formula is good to about 2e-5 s.
  struct Case {
    double jd;
    double dtdb;
  };
  const Case cases[] = {{2448000.5, 0.0015857352525033984}, {2448100.5, -0.0006159914827892374}};
  for (const Case& c : cases) {
    double shifted = 0.0;
    double delta = 0.0;
    TdbMinusTdt(c.jd, shifted, delta);
    EXPECT_NEAR(delta, c.dtdb, 2e-5) << c.jd;
    EXPECT_DOUBLE_EQ(shifted, c.jd - delta / 86400.0);
  }
}

TEST(TimeScales, TdbMinusTdtIsBoundedByTheSumOfItsAmplitudes) {
  double largest = 0.0;
  double smallest = 0.0;
  for (double jd = kWindowFirst - 4000.0; jd <= kWindowLast + 4000.0; jd += 0.731) {
    double shifted = 0.0;
    double delta = 0.0;
    TdbMinusTdt(jd, shifted, delta);
    ASSERT_LE(std::fabs(delta), kAmplitudeSum) << jd;
    ASSERT_LT(std::fabs(jd - shifted), 2e-8) << jd;
    largest = std::fmax(largest, delta);
    smallest = std::fmin(smallest, delta);
  }
  // It swings through nearly the whole range over a year.
  EXPECT_GT(largest, 0.00165);
  EXPECT_LT(smallest, -0.00165);
}

TEST(TimeScales, TdbMinusTdtFollowsTheAnomalisticYear) {
  // Sign changes of the annual term lie half an anomalistic year apart.
  double previous = 0.0;
  double shifted = 0.0;
  TdbMinusTdt(kWindowFirst, shifted, previous);
  double lastCrossing = 0.0;
  int crossings = 0;
  double spacing = 0.0;
  for (double jd = kWindowFirst + 0.25; jd <= kWindowFirst + 800.0; jd += 0.25) {
    double delta = 0.0;
    TdbMinusTdt(jd, shifted, delta);
    if ((delta > 0.0) != (previous > 0.0)) {
      if (crossings > 0) spacing = jd - lastCrossing;
      lastCrossing = jd;
      ++crossings;
      if (crossings > 1) {
        EXPECT_NEAR(spacing, 365.26 / 2.0, 6.0);
      }
    }
    previous = delta;
  }
  EXPECT_GE(crossings, 4);
}

TEST(TimeScales, NotFiniteDatesGiveNotFiniteResults) {
  double shifted = 0.0;
  double delta = 0.0;
  TdbMinusTdt(std::nan(""), shifted, delta);
  EXPECT_TRUE(std::isnan(delta));
  TdbMinusTdt(INFINITY, shifted, delta);
  EXPECT_FALSE(std::isfinite(delta));
  TdbMinusTdt(1e300, shifted, delta);  // far away: still a bounded number
  EXPECT_LE(std::fabs(delta), kAmplitudeSum);
}

}  // namespace

}  // namespace astrotab
