// The Navigation table and the sextant sight share their pieces: the table's
// hour angle, altitude, azimuth, parallax in altitude and semidiameter are
// rebuilt here from the sight's functions, bit for bit, so that the table
// can be carried over onto them without a digit of it changing.

#include <gtest/gtest.h>

#include <cstdint>

#include "ephemeris/engine_state.h"
#include "ephemeris/ephemeris_position.h"
#include "navigation/altitude_corrections.h"
#include "navigation/navigation_data.h"
#include "navigation/sight_geometry.h"

namespace {

// The table's Moon rule takes its mean distance, 60.27 Earth radii.
constexpr double kMeanMoonDistance = 60.27;

struct Case {
  double gst, ra, dec, latitude, longitude;
  double horizParallax, semidiameter;  // arcseconds
  int16_t object;
  SightBodyKind kind;
};

TEST(SharedReduction, NavigationTableRebuiltFromTheSightFunctions) {
  engineState.evaluationLevel = kReducedAccuracy;
  const Case cases[] = {
      {7.25, 3.1, 21.4, 40.0, -90.0, 8.8, 975.0, kSun, SightBodyKind::kSun},
      {13.9, 22.7, -18.3, -33.9, 151.2, 3412.0, 931.0, kMoon, SightBodyKind::kMoon},
      {0.4, 0.6, 5.0, 62.5, 170.0, 3601.0, 982.0, kMoon, SightBodyKind::kMoon},
      {19.0, 11.2, 2.9, 10.0, -179.9, 25.0, 12.0, 2, SightBodyKind::kPlanet},
      {5.5, 6.75, -16.7, 48.5, -5.05, 0.0, 0.0, -52, SightBodyKind::kStar},
      {23.99, 0.01, 89.2, 1.0, 45.0, 0.0, 0.0, -5, SightBodyKind::kStar},
  };
  for (const Case& c : cases) {
    NavigationInstant instant;
    PrepareNavigationInstant(2447892.5, c.latitude, c.longitude, instant);
    instant.gst = c.gst;
    NavigationData table;
    ReduceSight(instant, c.ra, c.dec, c.horizParallax, c.semidiameter, c.object, table);

    const double gha = GreenwichHourAngle(c.gst, c.ra);
    EXPECT_EQ(gha, table.gha);
    const HorizonPosition horizon = ComputedAltitudeAzimuth({gha, c.dec}, {c.latitude, c.longitude});
    EXPECT_EQ(horizon.altitudeDeg, table.hc);
    EXPECT_EQ(horizon.azimuthDeg, table.zn);
    if (!HasCorrections(table)) continue;

    // The table solves pa = HP cos(hc - pa) by three substitutions.
    const double hp = c.horizParallax / 60.0;
    double pa = ParallaxInAltitude(hp, table.hc);
    for (int pass = 0; pass < 3; ++pass) pa = ParallaxInAltitude(hp, table.hc - pa / 60.0);
    EXPECT_EQ(pa, table.pa);

    double sd = LimbSemidiameterArcmin(c.kind, c.semidiameter);
    if (c.kind == SightBodyKind::kMoon) sd *= MoonAugmentation(table.hc, kMeanMoonDistance);
    EXPECT_EQ(sd, table.sd);
  }
}

}  // namespace
