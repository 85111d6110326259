#include "ephemeris/sidereal_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "ephemeris/precession_nutation.h"
#include "ephemeris/reference_fixture.h"

namespace astrotab {

namespace {

constexpr double kSecondsPerHour = 3600.0;

class SiderealTimeTest : public ::testing::Test {
 protected:
  Accuracy accuracy = Accuracy::kFull;
};

// Difference a - b of two times of day in seconds, across midnight.
double DifferenceSeconds(double aHours, double bHours) {
  double d = aHours - bHours;
  if (d > 12.0) d -= 24.0;
  if (d < -12.0) d += 24.0;
  return d * kSecondsPerHour;
}

TEST_F(SiderealTimeTest, MeanAndApparentTimesAgreeWithErfa) {
  // eraGmst82 and eraGmst82 + dpsi cos(eps0 + deps) from eraNut80/eraObl80.
  const ReferenceTable table = ReadReferenceTable("erfa_sidereal_time.csv");
  double largestMean = 0.0;
  double largestApparent = 0.0;
  for (const auto& row : table.rows) {
    double mean = 0.0;
    double apparent = 0.0;
    mean = SiderealTime(row[0], row[1], SiderealKind::kMean, accuracy);
    apparent = SiderealTime(row[0], row[1], SiderealKind::kApparent, accuracy);
    ASSERT_GE(mean, 0.0);
    ASSERT_LT(mean, 24.0);
    ASSERT_GE(apparent, 0.0);
    ASSERT_LT(apparent, 24.0);
    largestMean = std::fmax(largestMean, std::fabs(DifferenceSeconds(mean, row[2])));
    largestApparent = std::fmax(largestApparent, std::fabs(DifferenceSeconds(apparent, row[3])));
  }
  EXPECT_LT(largestMean, 1e-5);
  EXPECT_LT(largestApparent, 1e-5);
  std::printf("[ measured ] SiderealTime - ERFA: mean %.2e s, apparent %.2e s\n", largestMean, largestApparent);
}

TEST_F(SiderealTimeTest, SplitDateAgreesWithTheWholeDate) {
  for (double day : {2447900.0, 2448000.0, 2448270.0}) {
    for (double fraction : {0.0, 0.123456789, 0.5, 0.987654321}) {
      double split = 0.0;
      double whole = 0.0;
      split = SiderealTime(day, fraction, SiderealKind::kApparent, accuracy);
      whole = SiderealTime(day + fraction, 0.0, SiderealKind::kApparent, accuracy);
      // The whole date itself is rounded to about 2e-10 day (2e-5 s).
      EXPECT_LT(std::fabs(DifferenceSeconds(split, whole)), 5e-5) << day << " " << fraction;
    }
  }
}

TEST_F(SiderealTimeTest, ApparentMinusMeanIsTheEquationOfTheEquinoxes) {
  for (double jd = 2447875.5; jd <= 2448275.5; jd += 17.3) {
    double mean = 0.0;
    double apparent = 0.0;
    mean = SiderealTime(jd, 0.25, SiderealKind::kMean, accuracy);
    apparent = SiderealTime(jd, 0.25, SiderealKind::kApparent, accuracy);
    const double t = (jd - 2451545.0 + 0.25) / 36525.0;
    double deltaPsi = 0.0;
    double deltaEps = 0.0;
    NutationAngles(t, accuracy, deltaPsi, deltaEps);
    const double eps = (MeanObliquity(t) + deltaEps) / 206264.8062470964;
    const double equation = deltaPsi * std::cos(eps) / 15.0;
    EXPECT_NEAR(DifferenceSeconds(apparent, mean), equation, 1e-7) << jd;
    EXPECT_LT(std::fabs(equation), 1.2);
  }
}

TEST_F(SiderealTimeTest, DatesBeforeJ2000AreBroughtIntoRange) {
  // Around 1990 the sum of the series is negative (about -3e8 s).
  for (double jd = 2447000.0; jd < 2452000.0; jd += 123.456) {
    double gst = -1.0;
    gst = SiderealTime(jd, 0.0, SiderealKind::kMean, accuracy);
    EXPECT_GE(gst, 0.0) << jd;
    EXPECT_LT(gst, 24.0) << jd;
  }
}

TEST_F(SiderealTimeTest, ReducedApparentTimeStaysNearTheFullOne) {
  double full = 0.0;
  double reduced = 0.0;
  for (double jd = 2447875.5; jd <= 2448275.5; jd += 7.7) {
    accuracy = Accuracy::kFull;
    full = SiderealTime(jd, 0.6, SiderealKind::kApparent, accuracy);
    accuracy = Accuracy::kReduced;
    reduced = SiderealTime(jd, 0.6, SiderealKind::kApparent, accuracy);
    EXPECT_LT(std::fabs(DifferenceSeconds(reduced, full)), 0.03) << jd;
  }
}

TEST_F(SiderealTimeTest, NotFiniteDatesGiveNaN) {
  double gst = 0.0;
  gst = SiderealTime(std::nan(""), 0.0, SiderealKind::kApparent, accuracy);
  EXPECT_TRUE(std::isnan(gst));
  gst = SiderealTime(2448000.5, INFINITY, SiderealKind::kMean, accuracy);
  EXPECT_TRUE(std::isnan(gst));
  gst = SiderealTime(-INFINITY, 0.0, SiderealKind::kApparent, accuracy);
  EXPECT_TRUE(std::isnan(gst));
}

}  // namespace

}  // namespace astrotab
