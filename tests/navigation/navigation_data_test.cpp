// The sight reduction: hour angle, altitude and azimuth against hand-worked
// spherical triangles, the corrections against the refraction table of the
// standard atmosphere and hand-worked semidiameters and parallaxes, and the
// whole computation against ERFA on the raw DE200
// (tests/navigation/data/navigation_reference.csv, tools/navigation_reference.py).

#include "astrotab/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/object_lookup.h"
#include "printers.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"
#include "navigation/navigation_reference.h"

namespace astrotab {

namespace {

constexpr double kArcsecond = 1.0 / 3600.0;  // degrees

class NavigationDataTest : public ::testing::Test {
 protected:
  Engine engine{EditionSet::BuiltIn(), Accuracy::kReduced};  // the accuracy of the table
  CatalogInMemory catalog;
};

// An instant whose sidereal time is set by hand, so that the hour angle of a
// place follows from its right ascension alone.
NavigationInstant InstantWithSiderealTime(double gst, double latitude, double longitude) {
  NavigationInstant instant;
  PrepareNavigationInstant(Engine(EditionSet::BuiltIn()), 2447892.5, latitude, longitude, instant);
  instant.gst = gst;
  instant.ghaAries = 15.0 * gst;
  return instant;
}

// The place ra of a star whose local hour angle at the assumed position is t
// (degrees, west positive) when the sidereal time is gst.
double RaForLocalHourAngle(double gst, double longitude, double t) {
  const double ra = gst - (t - longitude) / 15.0;
  return std::fmod(std::fmod(ra, 24.0) + 24.0, 24.0);
}

struct TriangleCase {
  const char* what;
  double latitude, longitude, t, dec;  // degrees; t the local hour angle
  double hc, zn;                       // degrees, by hand
};

TEST_F(NavigationDataTest, AltitudeAndAzimuthOfHandWorkedTriangles) {
  const TriangleCase cases[] = {
      {"on the meridian south of the zenith", 40.0, -90.0, 0.0, 20.0, 70.0, 180.0},
      {"on the meridian north of the zenith", 40.0, -90.0, 0.0, 60.0, 70.0, 0.0},
      {"below the pole (lower transit)", 40.0, -90.0, 180.0, 60.0, 10.0, 0.0},
      {"equator, setting due west", 0.0, 0.0, 90.0, 0.0, 0.0, 270.0},
      {"equator, rising due east", 0.0, 20.0, -90.0, 0.0, 0.0, 90.0},
      {"south latitude, north of the zenith", -33.9, 151.2, 0.0, 0.0, 56.1, 0.0},
      {"south latitude, the south celestial pole", -33.9, 151.2, 75.0, -90.0, 33.9, 180.0},
      {"at the pole the altitude is the declination", 90.0, 10.0, 123.0, 21.5, 21.5, 0.0},
      {"in the zenith", 40.0, -90.0, 0.0, 40.0, 90.0, 0.0},
      // sin hc = cos 40 cos 30 cos 60 + sin 40 sin 30 = 0.653101;
      // tan Zn = -sin 60 / (tan 30 cos 40 - cos 60 sin 40) = -0.866025 / 0.120887.
      {"west of the meridian", 40.0, -90.0, 60.0, 30.0, 40.77580, 277.94616},
  };
  const double gst = 7.25;
  for (const TriangleCase& c : cases) {
    const NavigationInstant instant = InstantWithSiderealTime(gst, c.latitude, c.longitude);
    NavigationData data;
    ReduceSight(instant, RaForLocalHourAngle(gst, c.longitude, c.t), c.dec, 0.0, 0.0, -1, data);
    EXPECT_NEAR(data.hc, c.hc, 1e-5) << c.what;
    if (c.hc < 89.9 && c.latitude < 89.9) {
      // The azimuth of the zenith and of anything seen from the pole is a
      // matter of convention; elsewhere it is fixed.
      EXPECT_NEAR(navigation_reference::AngleDifference(data.zn, c.zn), 0.0, 1e-5) << c.what << ": " << data.zn;
    }
    EXPECT_GE(data.zn, 0.0) << c.what;
    EXPECT_LT(data.zn, 360.0) << c.what;
    EXPECT_NEAR(navigation_reference::AngleDifference(data.gha + c.longitude, c.t), 0.0, 1e-9) << c.what;
  }
}

TEST_F(NavigationDataTest, GreenwichHourAngleStaysWithinOneTurn) {
  const NavigationInstant instant = InstantWithSiderealTime(5.0, 40.0, -90.0);
  NavigationData data;
  ReduceSight(instant, 5.0, 0.0, 0.0, 0.0, -1, data);
  EXPECT_EQ(data.gha, 0.0);
  ReduceSight(instant, 5.0 + 1e-9, 0.0, 0.0, 0.0, -1, data);
  EXPECT_LT(data.gha, 360.0);
  EXPECT_GT(data.gha, 360.0 - 1e-7);
  // So close above the sidereal time that adding a turn rounds to 360.
  ReduceSight(instant, 5.0 + 1e-16 * 5.0, 0.0, 0.0, 0.0, -1, data);
  EXPECT_GE(data.gha, 0.0);
  EXPECT_LT(data.gha, 360.0);
  ReduceSight(instant, 23.0, 0.0, 0.0, 0.0, -1, data);
  EXPECT_DOUBLE_EQ(data.gha, 90.0);
}

TEST_F(NavigationDataTest, AriesIsTheHourAngleOfRightAscensionZero) {
  for (double jd : {2447875.5, 2447892.5, 2448000.123, 2448275.5}) {
    NavigationInstant instant;
    PrepareNavigationInstant(engine, jd, 40.0, -90.0, instant);
    EXPECT_GE(instant.ghaAries, 0.0);
    EXPECT_LT(instant.ghaAries, 360.0);
    EXPECT_DOUBLE_EQ(instant.jdTdt, jd + 57.1 / 86400.0);
    NavigationData data;
    ReduceSight(instant, 0.0, 0.0, 0.0, 0.0, -1, data);
    EXPECT_EQ(data.gha, instant.ghaAries) << jd;
  }
}

TEST_F(NavigationDataTest, LongitudeIsBroughtInByOneTurn) {
  const struct {
    double given, used;
  } cases[] = {{270.0, -90.0}, {-200.0, 160.0}, {180.0, 180.0}, {-180.0, -180.0}, {-90.0, -90.0}, {700.0, 340.0}};
  for (const auto& c : cases) {
    NavigationInstant instant;
    PrepareNavigationInstant(engine, 2447892.5, 40.0, c.given, instant);
    EXPECT_EQ(instant.longitude, c.used) << c.given;
  }
}

// Refraction of the standard atmosphere at the true altitude of a star's
// (point-like) image, arcminutes, rounded to 0.1.
struct RefractionCase {
  double altitude, refraction;
};

TEST_F(NavigationDataTest, StarCorrectionsAreTheRefractionAlone) {
  const RefractionCase table[] = {{-0.49, 33.7}, {0.0, 29.0}, {1.0, 21.8}, {4.0, 11.3}, {10.0, 5.3},
                                  {16.0, 3.4},   {30.0, 1.7}, {45.0, 1.0}, {87.0, 0.0}, {89.5, 0.0}};
  // Seen from the north pole the altitude of a star is its declination.
  const NavigationInstant instant = InstantWithSiderealTime(3.0, 90.0, 0.0);
  for (const RefractionCase& c : table) {
    NavigationData data;
    ReduceSight(instant, 1.0, c.altitude, 0.0, 0.0, -18, data);
    ASSERT_NEAR(data.hc, c.altitude, 1e-9);
    ASSERT_TRUE(HasCorrections(data)) << c.altitude;
    EXPECT_NEAR(data.refr, -c.refraction, c.altitude < 0.0 ? 0.1 : 0.05) << c.altitude;
    EXPECT_LE(data.refr, 0.0);
    EXPECT_EQ(data.sd, 0.0);
    EXPECT_EQ(data.pa, 0.0);
    EXPECT_EQ(data.sum, data.refr);
  }
}

TEST_F(NavigationDataTest, NoCorrectionsAtOrBelowHalfADegreeDown) {
  NavigationData data;
  data.hc = -0.5;
  EXPECT_FALSE(HasCorrections(data));
  data.hc = std::nextafter(-0.5, 0.0);
  EXPECT_TRUE(HasCorrections(data));

  const NavigationInstant instant = InstantWithSiderealTime(3.0, 90.0, 0.0);
  for (double altitude : {-0.5000001, -5.54, -12.0, -90.0}) {
    // A Moon-like parallax and semidiameter: nothing is computed from them.
    ReduceSight(instant, 1.0, altitude, 3400.0, 930.0, 10, data);
    EXPECT_FALSE(HasCorrections(data)) << altitude;
    EXPECT_EQ(data.refr, 0.0);
    EXPECT_EQ(data.sd, 0.0);
    EXPECT_EQ(data.pa, 0.0);
    EXPECT_EQ(data.sum, 0.0);
  }
}

TEST_F(NavigationDataTest, SunSemidiameterAndParallax) {
  // At 1 AU: HP 8.794148", the tables' radius 959.6414" and the limb 1.55"
  // beyond it: 961.1914" / 60 = 16.01986'.
  const NavigationInstant instant = InstantWithSiderealTime(3.0, 90.0, 0.0);
  NavigationData data;
  ReduceSight(instant, 1.0, 30.0, 8.794148, 959.6414, 0, data);
  EXPECT_NEAR(data.sd, 16.01986, 1e-5);
  // 0.146569' cos(30 deg - 0.127') = 0.126935'.
  EXPECT_NEAR(data.pa, 0.126935, 1e-6);
  EXPECT_NEAR(data.refr, -1.7, 0.05);  // the lower limb at 29.73 deg
  EXPECT_DOUBLE_EQ(data.sum, data.refr + data.sd + data.pa);

  // The same body numbered as a planet has no limb excess.
  ReduceSight(instant, 1.0, 30.0, 8.794148, 959.6414, 2, data);
  EXPECT_NEAR(data.sd, 15.99402, 1e-5);
}

TEST_F(NavigationDataTest, MoonParallaxAtTheAltitudeTheObserverSees) {
  // HP 57' (3420"), semidiameter 932", the centre at 30 deg: pa = 57' cos h
  // with h = 30 deg - pa. By hand: h = 29.170485 deg, pa = 49.77088'.
  const NavigationInstant instant = InstantWithSiderealTime(3.0, 90.0, 0.0);
  NavigationData data;
  ReduceSight(instant, 1.0, 30.0, 3420.0, 932.0, 10, data);
  EXPECT_NEAR(data.pa, 49.77088, 1e-5);
  EXPECT_NEAR(data.pa, 57.0 * std::cos((30.0 - data.pa / 60.0) * M_PI / 180.0), 1e-5);
  EXPECT_GT(data.pa - 57.0 * std::cos(30.0 * M_PI / 180.0), 0.4);  // not the cosine of hc itself
  // Augmented: 932" / 60 (1 + sin 30 / 60.27) = 15.66220'.
  EXPECT_NEAR(data.sd, 15.66220, 1e-5);
  // Lower limb at 30 - (49.771 + 15.662) / 60 = 28.909 deg: 1.8'.
  EXPECT_NEAR(data.refr, -1.8, 0.05);
  EXPECT_DOUBLE_EQ(data.sum, data.refr + data.sd + data.pa);

  // With the centre on the horizon the observer sees it 0.95 deg down:
  // pa = 57' cos 0.94987 deg = 56.99217', and no augmentation.
  ReduceSight(instant, 1.0, 0.0, 3420.0, 932.0, 10, data);
  EXPECT_NEAR(data.pa, 56.99217, 1e-5);
  EXPECT_NEAR(data.sd, 932.0 / 60.0, 1e-9);
}

TEST_F(NavigationDataTest, OutsideTheWindowOfTheTables) {
  const struct {
    double jdUt;
    Status status;
  } cases[] = {{2447875.0, Status::kBeforeWindow},
               {2448276.0, Status::kAfterWindow},
               {1e300, Status::kAfterWindow},
               {-1e300, Status::kBeforeWindow}};
  for (const auto& c : cases) {
    for (int16_t object : {kSun, kMoon, int16_t{-18}}) {
      NavigationInstant instant;
      PrepareNavigationInstant(engine, c.jdUt, 40.0, -90.0, instant);
      NavigationData data;
      data.gha = 123.0;
      const Status status = ComputeNavigationData(engine, instant, TargetOf(catalog.page, object).value, data);
      EXPECT_EQ(status, c.status) << c.jdUt << " " << object;
      EXPECT_EQ(data.gha, 123.0);
    }
  }
}

TEST_F(NavigationDataTest, UnknownTargetAndEarth) {
  NavigationInstant instant;
  PrepareNavigationInstant(engine, 2447892.5, 40.0, -90.0, instant);
  NavigationData data;
  data.gha = 123.0;
  EXPECT_EQ(ComputeNavigationData(engine, instant, static_cast<Body>(kObjectNotFound), data),
            Status::kUnknownTarget);
  EXPECT_EQ(data.gha, 123.0);  // never a place at 0h 0 degrees
  EXPECT_EQ(ComputeNavigationData(engine, instant, Body::kEarth, data), Status::kNoPlace);
}

// Every entry of the navigation list at the reference instants. The engine in
// reduced accuracy is good to about an arcsecond; the sessions print to 0.1'.
TEST_F(NavigationDataTest, AgreesWithErfaOnDe200) {
  const auto rows = navigation_reference::Read(ASTRO_NAVIGATION_DATA_DIR "/navigation_reference.csv");
  double worstAngle = 0.0, worstZn = 0.0, worstZnDegrees = 0.0, worstCorrection = 0.0;
  int compared = 0;
  for (const auto& row : rows) {
    NavigationInstant instant;
    PrepareNavigationInstant(engine, row.jdUt, row.latitude, row.longitude, instant);
    if (row.entry == 0) {
      EXPECT_NEAR(navigation_reference::AngleDifference(instant.ghaAries, row.gha), 0.0, 0.05 * kArcsecond);
      continue;
    }
    Name8 entry;
    NavigationListName(static_cast<int16_t>(row.entry), entry);
    ObjectDescriptor object;
    LookupObject(catalog, entry, object);
    ASSERT_NE(object.objectCode, kObjectNotFound) << row.name;
    NavigationData data;
    const Status status =
        ComputeNavigationData(engine, instant, TargetOf(catalog.page, object.objectCode).value, data);
    ASSERT_EQ(status, Status::kOk) << row.session << " " << row.name;
    const std::string what = row.session + " " + row.name;
    const double angle = std::max({std::fabs(navigation_reference::AngleDifference(data.gha, row.gha)),
                                   std::fabs(data.dec - row.dec), std::fabs(data.hc - row.hc)});
    // The azimuth moves fastest near the zenith: compare it as an arc on the sky.
    const double znDegrees = std::fabs(navigation_reference::AngleDifference(data.zn, row.zn));
    const double zn = znDegrees * std::cos(row.hc * M_PI / 180.0);
    worstAngle = std::max(worstAngle, angle);
    worstZn = std::max(worstZn, zn);
    worstZnDegrees = std::max(worstZnDegrees, znDegrees);
    EXPECT_LT(angle, 2.0 * kArcsecond) << what;
    EXPECT_LT(zn, 2.0 * kArcsecond) << what;
    ASSERT_EQ(HasCorrections(data), row.corrected) << what;
    if (row.corrected) {
      const double correction = std::max({std::fabs(data.refr - row.refr), std::fabs(data.sd - row.sd),
                                          std::fabs(data.pa - row.pa), std::fabs(data.sum - row.sum)});
      worstCorrection = std::max(worstCorrection, correction);
      EXPECT_LT(correction, 0.005) << what;
    }
    ++compared;
  }
  EXPECT_EQ(compared, 5 * 63);
  std::printf("largest difference from ERFA: GHA/Dec/Hc %.3f\", Zn %.5f deg (%.3f\" as arc), corrections %.5f'\n",
              worstAngle * 3600.0, worstZnDegrees, worstZn * 3600.0, worstCorrection);
}

}  // namespace

}  // namespace astrotab
