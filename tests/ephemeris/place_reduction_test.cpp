#include "ephemeris/place_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/star_catalog.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/precession_nutation.h"
#include "ephemeris/reference_fixture.h"
#include "printers.h"
#include "ephemeris/time_scales.h"

// Counts the allocations of the whole test program, so that a test can show
// that the place reduction makes none.
namespace {
long allocationCount = 0;
}

namespace astrotab {
namespace {
// Keeps the places of the allocation test from being optimised away.
volatile double placesSink = 0.0;
}  // namespace
}  // namespace astrotab
void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace astrotab {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kWindowFirst = 2447875.5;
constexpr double kWindowLast = 2448275.5;
constexpr double kSubIntervalBoundaries[4] = {2447955.5, 2448035.5, 2448115.5, 2448195.5};
constexpr double kOneSecond = 1.0 / 86400.0;
constexpr double kArcsecondsPerRadian = 206264.8062470964;
constexpr PlaceKind kApparent = PlaceKind::kApparent;
constexpr PlaceKind kAstrometric = PlaceKind::kAstrometric;
constexpr PlaceKind kBothKinds[] = {kApparent, kAstrometric};
constexpr Accuracy kBothAccuracies[] = {Accuracy::kFull, Accuracy::kReduced};

// A place as the tests read it.
struct Answer {
  double ra = 0.0;
  double dec = 0.0;
  double distance = 0.0;
  double horizParallax = 0.0;
  double semidiameter = 0.0;
  double magnitude = 0.0;
  Status status = Status::kOk;
};

// Separation of two places, arcseconds (ra hours, dec degrees).
double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
  const double a1 = ra1 * kPi / 12.0, a2 = ra2 * kPi / 12.0;
  const double d1 = dec1 * kPi / 180.0, d2 = dec2 * kPi / 180.0;
  const double x = std::cos(d1) * std::cos(a1) - std::cos(d2) * std::cos(a2);
  const double y = std::cos(d1) * std::sin(a1) - std::cos(d2) * std::sin(a2);
  const double z = std::sin(d1) - std::sin(d2);
  return 2.0 * std::asin(std::sqrt(x * x + y * y + z * z) / 2.0) * kArcsecondsPerRadian;
}

// Components of a difference of places, arcseconds on the sky.
double RaDifferenceArcsec(double ra1, double ra2, double dec) {
  double d = ra1 - ra2;
  if (d > 12.0) d -= 24.0;
  if (d < -12.0) d += 24.0;
  return std::fabs(d * 54000.0 * std::cos(dec * kPi / 180.0));
}

// The catalog star whose values the reference table used (tools/erfa_reference.py),
// placed into its slot of the page.
struct CatalogStar {
  int slot;
  double ra, dec, pmRa, pmDec;
  float parallax, radialVelocity, magnitude;
};
const CatalogStar kStars[] = {
    {1, 0.1397958333, 29.0904388889, 1.039, -16.33, 0.024f, -12.0f, 2.06f},
    {5, 1.6285700000, -57.2367166667, 1.173, -3.47, 0.026f, 16.0f, 0.46f},
    {18, 6.7524641667, -16.7161083333, -3.847, -120.53, 0.375f, -7.6f, -1.46f},
    {26, 10.1395319444, 11.9671916667, -1.693, 0.64, 0.045f, 6.0f, 1.35f},
    {33, 13.4198852778, -11.1613083333, -0.278, -2.83, 0.023f, 1.0f, 0.98f},
    {37, 14.2610213889, 19.1824194444, -7.714, -199.84, 0.090f, -5.0f, -0.04f},
    {38, 14.6599680556, -60.8354000000, -49.826, 69.93, 0.751f, -22.0f, 0.00f},
    {49, 18.6156477778, 38.7836583333, 1.726, 28.61, 0.123f, -14.0f, 0.03f},
    {66, 2.5301955556, 89.2640888889, 19.877, -1.52, 0.007f, -17.0f, 2.02f},
    {141, 9.5203669444, -57.0344027778, -0.387, 0.39, 0.015f, -14.0f, 3.13f},
    {200, 9.8, 13.0, 0.5, -1.0, 0.0f, 20.0f, 5.0f},
};

class PlaceReduction : public ::testing::Test {
 protected:
  void PutStar(int slot, double ra, double dec, double pmRa, double pmDec, float parallax, float radialVelocity,
               float magnitude) {
    const auto i = static_cast<size_t>(slot - 1);
    page.ra[i] = ra;
    page.dec[i] = dec;
    page.pmRa[i] = pmRa;
    page.pmDec[i] = pmDec;
    page.parallax[i] = parallax;
    page.radialVelocity[i] = radialVelocity;
    page.magnitude[i] = magnitude;
  }

  // The place of an object code of the page (a body, or -k for slot k).
  Answer PlaceOf(double jdTdt, PlaceKind kind, int16_t object) {
    const Result<Target> target = TargetOf(page, object);
    if (!target.Ok()) return Answer{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, target.status};
    const Result<Place> place = engine.PlaceOf(target.value, jdTdt, kind);
    const Place& v = place.value;
    return {v.raHours, v.decDeg, v.distanceAu, v.horizontalParallaxArcsec, v.semidiameterArcsec, v.magnitude,
            place.status};
  }

  Engine engine{EditionSet::BuiltIn()};
  StarCatalog page = MakeBuiltInCatalog(kBuiltInStars);
};

// ---------------------------------------------------------------------------
// Agreement with ERFA on raw DE200.

TEST_F(PlaceReduction, BodyPlacesAgreeWithErfaOverTheWholeWindow) {
  const ReferenceTable table = ReadReferenceTable("erfa_body_places.csv");
  double largestApparent = 0.0, largestAstrometric = 0.0, largestDistance = 0.0;
  double byBody[11][3] = {};
  for (const auto& row : table.rows) {
    const int16_t body = static_cast<int16_t>(row[0]);
    const double jd = row[1];
    const Answer apparent = PlaceOf(jd, kApparent, body);
    const Answer astrometric = PlaceOf(jd, kAstrometric, body);
    ASSERT_EQ(apparent.status, Status::kOk) << body << " " << jd;
    ASSERT_EQ(astrometric.status, Status::kOk) << body << " " << jd;
    const double dApp = std::fmax(RaDifferenceArcsec(apparent.ra, row[2], row[3]),
                                  std::fabs(apparent.dec - row[3]) * 3600.0);
    const double dAst = std::fmax(RaDifferenceArcsec(astrometric.ra, row[4], row[5]),
                                  std::fabs(astrometric.dec - row[5]) * 3600.0);
    const double dDist = std::fabs(apparent.distance - row[6]);
    EXPECT_LT(dApp, 0.002) << "apparent, body " << body << " at " << jd;
    EXPECT_LT(dAst, 0.002) << "astrometric, body " << body << " at " << jd;
    EXPECT_LT(dDist, 2e-9) << "distance, body " << body << " at " << jd;
    // The distance is the geometric one at the instant in both kinds.
    EXPECT_EQ(apparent.distance, astrometric.distance);
    byBody[body][0] = std::fmax(byBody[body][0], dApp);
    byBody[body][1] = std::fmax(byBody[body][1], dAst);
    byBody[body][2] = std::fmax(byBody[body][2], dDist);
    largestApparent = std::fmax(largestApparent, dApp);
    largestAstrometric = std::fmax(largestAstrometric, dAst);
    largestDistance = std::fmax(largestDistance, dDist);
  }
  std::printf("[ measured ] bodies - ERFA: apparent %.2e\", astrometric %.2e\", distance %.2e AU\n",
              largestApparent, largestAstrometric, largestDistance);
  for (int body : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10})
    std::printf("[ measured ]   body %2d: apparent %.2e\", astrometric %.2e\", distance %.2e AU\n", body,
                byBody[body][0], byBody[body][1], byBody[body][2]);
}

TEST_F(PlaceReduction, StarPlacesAgreeWithErfa) {
  const ReferenceTable table = ReadReferenceTable("erfa_star_places.csv");
  for (const CatalogStar& s : kStars) PutStar(s.slot, s.ra, s.dec, s.pmRa, s.pmDec, s.parallax, s.radialVelocity, s.magnitude);
  double largestApparent = 0.0, largestAstrometric = 0.0;
  for (const auto& row : table.rows) {
    const int16_t slot = static_cast<int16_t>(row[0]);
    const double jd = row[1];
    const Answer apparent = PlaceOf(jd, kApparent, static_cast<int16_t>(-slot));
    const Answer astrometric = PlaceOf(jd, kAstrometric, static_cast<int16_t>(-slot));
    ASSERT_EQ(apparent.status, Status::kOk) << slot << " " << jd;
    ASSERT_EQ(astrometric.status, Status::kOk) << slot << " " << jd;
    const double dApp = std::fmax(RaDifferenceArcsec(apparent.ra, row[2], row[3]),
                                  std::fabs(apparent.dec - row[3]) * 3600.0);
    const double dAst = std::fmax(RaDifferenceArcsec(astrometric.ra, row[4], row[5]),
                                  std::fabs(astrometric.dec - row[5]) * 3600.0);
    EXPECT_LT(dApp, 0.002) << "apparent, slot " << slot << " at " << jd;
    EXPECT_LT(dAst, 0.002) << "astrometric, slot " << slot << " at " << jd;
    // The magnitude comes from the catalog; a star has no distance, parallax
    // or semidiameter of the tables.
    EXPECT_EQ(apparent.distance, 0.0);
    EXPECT_EQ(apparent.magnitude, static_cast<double>(page.magnitude[slot - 1]));
    EXPECT_EQ(apparent.horizParallax, 0.0);
    EXPECT_EQ(apparent.semidiameter, 0.0);
    largestApparent = std::fmax(largestApparent, dApp);
    largestAstrometric = std::fmax(largestAstrometric, dAst);
  }
  std::printf("[ measured ] stars - ERFA: apparent %.2e\", astrometric %.2e\"\n", largestApparent,
              largestAstrometric);
}

TEST_F(PlaceReduction, HeliocentricEclipticCoordinatesOfDateAgreeWithErfa) {
  // What the Positions report prints: the heliocentric vector of the tables,
  // precessed to the date and turned by the mean obliquity of the date.
  const ReferenceTable table = ReadReferenceTable("erfa_ecliptic.csv");
  for (const auto& row : table.rows) {
    const int16_t body = static_cast<int16_t>(row[0]);
    const double jd = row[1];
    Vector3 helio{}, velocity{}, ofDate{};
    const Status status = EphemerisPosition(engine, jd, body, Origin::kSun, helio, velocity);
    ASSERT_EQ(status, Status::kOk);
    Precession(engine, 2451545.0, helio, jd, ofDate);
    const double eps = MeanObliquity((jd - 2451545.0) / 36525.0) / kArcsecondsPerRadian;
    const double x = ofDate[0];
    const double y = ofDate[1] * std::cos(eps) + ofDate[2] * std::sin(eps);
    const double z = -ofDate[1] * std::sin(eps) + ofDate[2] * std::cos(eps);
    double longitude = std::atan2(y, x) * 180.0 / kPi;
    if (longitude < 0.0) longitude += 360.0;
    const double latitude = std::atan2(z, std::hypot(x, y)) * 180.0 / kPi;
    const double r = std::sqrt(x * x + y * y + z * z);
    EXPECT_LT(std::fabs(longitude - row[2]) * 3600.0 * std::cos(latitude * kPi / 180.0), 0.002) << body << " " << jd;
    EXPECT_LT(std::fabs(latitude - row[3]) * 3600.0, 0.002) << body << " " << jd;
    EXPECT_NEAR(r, row[4], 2e-9) << body << " " << jd;
  }
}

// ---------------------------------------------------------------------------
// Reduced accuracy.

TEST_F(PlaceReduction, ReducedAccuracyStaysWithinTwoArcsecondsOfFull) {
  // Reduced accuracy leaves out the deflection by the Sun, 1.75" at the limb
  // and more for light that would pass inside it: a body behind the solar
  // disk (Saturn on 1991 January 18, at the very end of the window) is not
  // held to the bound; it cannot be seen.
  std::vector<double> dates;
  for (double jd = kWindowFirst + 0.5; jd < kWindowLast; jd += 0.37) dates.push_back(jd);
  for (double b : kSubIntervalBoundaries)
    for (double dt : {-kOneSecond, 0.0, 0.5 * kOneSecond, kOneSecond, 2.0 * kOneSecond, 0.1}) dates.push_back(b + dt);
  double largest[11] = {};
  int hidden = 0;
  for (double jd : dates) {
    engine.SetAccuracy(Accuracy::kFull);
    const Answer sun = PlaceOf(jd, kApparent, kSun);
    for (int16_t body : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}) {
      for (PlaceKind kind : kBothKinds) {
        engine.SetAccuracy(Accuracy::kFull);
        const Answer full = PlaceOf(jd, kind, body);
        engine.SetAccuracy(Accuracy::kReduced);
        const Answer reduced = PlaceOf(jd, kind, body);
        ASSERT_EQ(full.status, Status::kOk);
        ASSERT_EQ(reduced.status, Status::kOk);
        const double d = SeparationArcsec(full.ra, full.dec, reduced.ra, reduced.dec);
        if (kind == kApparent && body != kSun && full.distance > sun.distance &&
            SeparationArcsec(full.ra, full.dec, sun.ra, sun.dec) < sun.semidiameter) {
          ++hidden;
          continue;
        }
        EXPECT_LT(d, body == kMoon ? 1.0 : 2.0) << "body " << body << " kind " << kind << " at " << jd;
        largest[body] = std::fmax(largest[body], d);
      }
    }
  }
  EXPECT_LE(hidden, 4);
  std::printf("[ measured ] reduced - full, largest by body (\"):");
  for (int body : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}) std::printf(" %d:%.3f", body, largest[body]);
  std::printf("; %d places behind the Sun left out\n", hidden);
}

TEST_F(PlaceReduction, ReducedMoonDoesNotJumpAfterASubIntervalBoundary) {
  // The retarded date of the Moon (about 1.3 s earlier) lies in the previous
  // sub-interval for a second after each boundary; the place must not notice.
  double largest = 0.0;
  for (double b : kSubIntervalBoundaries) {
    for (double dt : {0.0, 0.25 * kOneSecond, 0.5 * kOneSecond, kOneSecond, 1.5 * kOneSecond}) {
      for (int order = 0; order < 2; ++order) {
        // Both orders: the Earth's one-entry cache then holds the full or the
        // reduced value of the instant.
        Answer full, reduced;
        for (int k = 0; k < 2; ++k) {
          const bool doFull = (k == 0) == (order == 0);
          engine.SetAccuracy(doFull ? Accuracy::kFull : Accuracy::kReduced);
          (doFull ? full : reduced) = PlaceOf(b + dt, kApparent, kMoon);
        }
        ASSERT_EQ(full.status, Status::kOk);
        ASSERT_EQ(reduced.status, Status::kOk);
        const double d = SeparationArcsec(full.ra, full.dec, reduced.ra, reduced.dec);
        EXPECT_LT(d, 1.0) << b << " + " << dt * 86400.0 << " s";
        largest = std::fmax(largest, d);
      }
    }
    // Across the boundary the reduced place moves smoothly: its steps over
    // quarter seconds stay near the Moon's own motion (0.15" a quarter second)
    // plus the small step of the shortened Moon series itself where its own
    // retarded date crosses the boundary (0.3"); an Earth position from the
    // wrong series made a jump of 10" to 23" here.
    engine.SetAccuracy(Accuracy::kReduced);
    Answer previous = PlaceOf(b - kOneSecond, kApparent, kMoon);
    for (double dt = -0.75; dt <= 2.0; dt += 0.25) {
      const Answer now = PlaceOf(b + dt * kOneSecond, kApparent, kMoon);
      EXPECT_LT(SeparationArcsec(previous.ra, previous.dec, now.ra, now.dec), 0.6) << b << " + " << dt << " s";
      previous = now;
    }
  }
  std::printf("[ measured ] reduced Moon at the sub-interval boundaries: within %.3f\" of full\n", largest);
}

TEST_F(PlaceReduction, TheMoonIgnoresAnEarthCachedForANeighbouringDate) {
  // A star place takes the Earth at the TDT date; a body place a moment later
  // at the same TDT date wants it at TDB, which may differ by less than the
  // cache's 1e-8 day. The Moon, 400 times nearer than the Sun, must not take
  // that neighbouring Earth position.
  double jd = 2448000.5;
  for (double step = 0.0; step < 400.0; step += 0.01) {
    double shifted = 0.0, delta = 0.0;
    TdbMinusTdt(2448000.5 + step, shifted, delta);
    if (std::fabs(delta) > 0.0003 && std::fabs(delta) < 0.0008) {
      jd = 2448000.5 + step;
      break;
    }
  }
  for (Accuracy accuracy : kBothAccuracies) {
    engine.SetAccuracy(accuracy);
    for (PlaceKind kind : kBothKinds) {
      PlaceOf(jd - 3.0, kind, kMars);  // the cache now holds another date
      const Answer alone = PlaceOf(jd, kind, kMoon);
      PlaceOf(jd - 3.0, kind, kMars);
      PlaceOf(jd, kind, -18);  // Sirius: the Earth cached at the TDT date
      const Answer afterStar = PlaceOf(jd, kind, kMoon);
      EXPECT_LT(SeparationArcsec(alone.ra, alone.dec, afterStar.ra, afterStar.dec), 1e-4);
      EXPECT_EQ(alone.distance, afterStar.distance);
    }
  }
}

// ---------------------------------------------------------------------------
// Parallax and semidiameter.

TEST_F(PlaceReduction, NearBodiesUseTheArcsineFormsInFullAccuracyOnly) {
  const double jd = 2448000.5;
  const double arcsec = 206264.8062471;
  engine.SetAccuracy(Accuracy::kFull);
  const Answer moon = PlaceOf(jd, kApparent, kMoon);
  ASSERT_EQ(moon.status, Status::kOk);
  EXPECT_DOUBLE_EQ(moon.horizParallax, std::asin(8.794148 / (moon.distance * arcsec)) * arcsec);
  EXPECT_DOUBLE_EQ(moon.semidiameter, std::asin(2.39634584 / (moon.distance * arcsec)) * arcsec);
  EXPECT_GT(moon.horizParallax, 3200.0);  // the Moon's parallax is about a degree
  EXPECT_LT(moon.horizParallax, 3700.0);
  EXPECT_EQ(moon.magnitude, 0.0);
  const Answer sun = PlaceOf(jd, kApparent, kSun);  // 1 AU < 1.1 AU: arcsine forms as well
  EXPECT_DOUBLE_EQ(sun.semidiameter, std::asin(959.6414 / (sun.distance * arcsec)) * arcsec);
  const Answer jupiter = PlaceOf(jd, kApparent, kJupiter);
  EXPECT_DOUBLE_EQ(jupiter.horizParallax, 8.794148 / jupiter.distance);
  EXPECT_DOUBLE_EQ(jupiter.semidiameter, 98.4432 / jupiter.distance);

  engine.SetAccuracy(Accuracy::kReduced);
  const Answer reduced = PlaceOf(jd, kApparent, kMoon);
  EXPECT_DOUBLE_EQ(reduced.horizParallax, 8.794148 / reduced.distance);
  EXPECT_DOUBLE_EQ(reduced.semidiameter, 2.39634584 / reduced.distance);
  // The two forms differ for the Moon by about 0.2".
  EXPECT_GT(std::fabs(reduced.horizParallax - moon.horizParallax), 0.05);
}

// ---------------------------------------------------------------------------
// The window and bad input.

TEST_F(PlaceReduction, ABodyAtTheFirstAllowedDateFailsBeforeTheWindow) {
  // The light left the body before the first date of the tables.
  for (PlaceKind kind : kBothKinds) {
    for (int16_t body : {0, 4, 10}) {
      const Answer p = PlaceOf(kWindowFirst, kind, body);
      EXPECT_EQ(p.status, Status::kBeforeWindow) << body;
      EXPECT_EQ(p.ra, 0.0);
      EXPECT_EQ(p.dec, 0.0);
      EXPECT_EQ(p.distance, 0.0);
      EXPECT_EQ(p.horizParallax, 0.0);
    }
  }
  // Half a day later the Sun is placed.
  EXPECT_EQ(PlaceOf(kWindowFirst + 0.5, kApparent, kSun).status, Status::kOk);
}

TEST_F(PlaceReduction, ABodyAfterTheWindowFails) {
  const Answer p = PlaceOf(kWindowLast + 1.0, kApparent, kMars);
  EXPECT_EQ(p.status, Status::kAfterWindow);
  EXPECT_EQ(p.ra, 0.0);
  EXPECT_EQ(p.dec, 0.0);
  EXPECT_EQ(p.distance, 0.0);
}

TEST_F(PlaceReduction, AStarOutsideTheWindowReportsTheFailure) {
  for (PlaceKind kind : kBothKinds) {
    const Answer before = PlaceOf(kWindowFirst - 0.01, kind, -18);
    EXPECT_EQ(before.status, Status::kBeforeWindow);
    EXPECT_EQ(before.ra, 0.0);
    EXPECT_EQ(before.dec, 0.0);
    EXPECT_EQ(before.distance, 0.0);
    const Answer after = PlaceOf(kWindowLast + 0.01, kind, -18);
    EXPECT_EQ(after.status, Status::kAfterWindow);
    EXPECT_EQ(after.ra, 0.0);
  }
  // Both ends of the window are allowed dates for a star.
  EXPECT_EQ(PlaceOf(kWindowFirst, kApparent, -18).status, Status::kOk);
  EXPECT_EQ(PlaceOf(kWindowLast, kApparent, -18).status, Status::kOk);
}

TEST_F(PlaceReduction, DatesThatAreNotNumbersOrFarAwayAreWindowFailures) {
  struct Case {
    double jd;
    Status status;
  };
  constexpr Status kAfter = Status::kAfterWindow;
  constexpr Status kBefore = Status::kBeforeWindow;
  const Case cases[] = {{std::nan(""), kAfter}, {INFINITY, kAfter}, {-INFINITY, kBefore},
                        {1e300, kAfter},        {-1e300, kBefore},  {0.0, kBefore}};
  for (int16_t object : {0, 10, 5, -1}) {
    for (PlaceKind kind : kBothKinds) {
      for (Accuracy accuracy : kBothAccuracies) {
        for (const Case& c : cases) {
          engine.SetAccuracy(accuracy);
          const Answer p = PlaceOf(c.jd, kind, object);
          EXPECT_EQ(p.status, c.status) << c.jd << " object " << object;
          EXPECT_EQ(p.ra, 0.0);
          EXPECT_EQ(p.dec, 0.0);
        }
      }
    }
  }
}

// An object code that is no body, no star of the page and not the Earth is
// an unknown target, never a place at 0h 0 degrees.
TEST_F(PlaceReduction, ObjectCodesAboveTenAreUnknownTargets) {
  for (int16_t object : {11, 99, 32767}) {
    const Answer p = PlaceOf(2448000.5, kApparent, object);
    EXPECT_EQ(p.status, Status::kUnknownTarget);
    EXPECT_EQ(p.ra, 0.0);
    EXPECT_EQ(p.dec, 0.0);
    EXPECT_EQ(p.distance, 0.0);
    EXPECT_EQ(p.horizParallax, 0.0);
    EXPECT_EQ(p.semidiameter, 0.0);
    EXPECT_EQ(p.magnitude, 0.0);
  }
}

TEST_F(PlaceReduction, NoPlaceForTheEarthOrAStarNumberOffThePage) {
  for (int16_t object : {3, -201, -32768}) {
    const Answer p = PlaceOf(2448000.5, kApparent, object);
    EXPECT_EQ(p.status, Status::kNoPlace) << object;
    EXPECT_EQ(p.ra, 0.0);
    EXPECT_EQ(p.dec, 0.0);
    EXPECT_EQ(p.distance, 0.0);
    EXPECT_EQ(p.horizParallax, 0.0);
    EXPECT_EQ(p.semidiameter, 0.0);
    EXPECT_EQ(p.magnitude, 0.0);
  }
  EXPECT_EQ(PlaceOf(2448000.5, kApparent, -200).status, Status::kOk);
}

TEST_F(PlaceReduction, StarRecordsThatAreNotNumbersGiveNoPlace) {
  const double nan = std::nan("");
  const double inf = INFINITY;
  const float nanf = std::nanf("");
  const float inff = INFINITY;
  struct Values {
    double ra, dec, pmRa, pmDec;
    float parallax, radialVelocity, magnitude;
  };
  const Values bad[] = {
      {nan, 10.0, 0.0, 0.0, 0.1f, 0.0f, 1.0f},   {1.0, inf, 0.0, 0.0, 0.1f, 0.0f, 1.0f},
      {1.0, 10.0, nan, 0.0, 0.1f, 0.0f, 1.0f},   {1.0, 10.0, 0.0, -inf, 0.1f, 0.0f, 1.0f},
      {1.0, 10.0, 0.0, 0.0, nanf, 0.0f, 1.0f},   {1.0, 10.0, 0.0, 0.0, inff, 0.0f, 1.0f},
      {1.0, 10.0, 0.0, 0.0, 0.1f, nanf, 1.0f},   {1.0, 10.0, 0.0, 0.0, 0.1f, -inff, 1.0f},
      {1.0, 10.0, 0.0, 0.0, 0.1f, 0.0f, nanf},   {1.0, 10.0, 1e308, 0.0, 0.1f, 0.0f, 1.0f},
      {1e308, 10.0, 0.0, 0.0, 0.1f, 0.0f, 1.0f}, {1.0, 10.0, 0.0, 0.0, -inff, 0.0f, 1.0f},
  };
  int index = 0;
  for (const Values& v : bad) {
    PutStar(7, v.ra, v.dec, v.pmRa, v.pmDec, v.parallax, v.radialVelocity, v.magnitude);
    for (PlaceKind kind : kBothKinds) {
      for (Accuracy accuracy : kBothAccuracies) {
        engine.SetAccuracy(accuracy);
        const Answer p = PlaceOf(2448000.5, kind, -7);
        EXPECT_EQ(p.status, Status::kNoPlace) << "case " << index;
        EXPECT_EQ(p.ra, 0.0);
        EXPECT_EQ(p.dec, 0.0);
        EXPECT_EQ(p.distance, 0.0);
        EXPECT_EQ(p.magnitude, 0.0);
      }
    }
    ++index;
  }
}

TEST_F(PlaceReduction, AStarWithoutParallaxIsPlacedFarAway) {
  PutStar(9, 5.0, 20.0, 0.0, 0.0, 0.0f, 30.0f, 4.0f);
  const Answer p = PlaceOf(2448000.5, kAstrometric, -9);
  EXPECT_EQ(p.status, Status::kOk);
  EXPECT_EQ(p.distance, 0.0);  // the catalog parallax, not the stand-in
  // Without parallax or proper motion the astrometric place is the catalog
  // place: the Earth's offset from the barycentre is nothing at 2e12 AU.
  EXPECT_LT(SeparationArcsec(p.ra, p.dec, 5.0, 20.0), 1e-4);
  PutStar(9, 5.0, 20.0, 0.0, 0.0, -0.3f, 30.0f, 4.0f);  // negative: the same
  const Answer q = PlaceOf(2448000.5, kAstrometric, -9);
  EXPECT_EQ(q.ra, p.ra);
  EXPECT_EQ(q.dec, p.dec);
}

// ---------------------------------------------------------------------------
// The reduction steps.

TEST_F(PlaceReduction, TheSunAsTargetIsNotDeflected) {
  const Vector3 earth{0.3, -0.9, -0.4};
  const Vector3 sunSeen{-0.3, 0.9, 0.4 + 1e-7};  // within 1e-6 AU of the Sun
  Vector3 out{};
  SolarDeflection(sunSeen, earth, out);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], sunSeen[i]);
  // A target exactly behind the Sun is left alone as well.
  const Vector3 behind{-0.3 * 5.0, 0.9 * 5.0, 0.4 * 5.0};
  SolarDeflection(behind, earth, out);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], behind[i]);
}

TEST_F(PlaceReduction, DeflectionBendsLightAwayFromTheSun) {
  // A star 2 degrees from the Sun is pushed outwards by about 0.25"
  // (1.75" at the limb, falling off as cot(elongation / 2)).
  const Vector3 earth{1.0, 0.0, 0.0};
  const double e = 2.0 * kPi / 180.0;
  const Vector3 star{-1e6 * std::cos(e), 1e6 * std::sin(e), 0.0};
  Vector3 out{};
  SolarDeflection(star, earth, out);
  const double before = std::atan2(star[1], -star[0]);
  const double after = std::atan2(out[1], -out[0]);
  const double bend = (after - before) * kArcsecondsPerRadian;
  EXPECT_NEAR(bend, 0.004072 * 1.0 / std::tan(e / 2.0) * 1.0, 0.01);
  EXPECT_GT(bend, 0.2);
}

TEST_F(PlaceReduction, AberrationReachesTwentyArcseconds) {
  // At right angles to the Earth's motion the displacement is v/c, about 20.5".
  const Vector3 v{0.0, 0.0172, 0.0};
  const Vector3 p{5.0, 0.0, 0.0};
  Vector3 out{}, fromLength{};
  Aberration(p, v, 5.0 / 173.1446333, out);
  Aberration(p, v, 0.0, fromLength);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], fromLength[i], 1e-15);
  const double angle = std::atan2(out[1], out[0]) * kArcsecondsPerRadian;
  EXPECT_NEAR(angle, std::asin(0.0172 / 173.1446333) * kArcsecondsPerRadian, 1e-6);
  EXPECT_NEAR(angle, 20.49, 0.05);
}

TEST_F(PlaceReduction, VectorToRaDecStaysInRange) {
  double ra = -1.0, dec = 0.0;
  VectorToRaDec({1.0, -1e-300, 0.0}, ra, dec);
  EXPECT_GE(ra, 0.0);
  EXPECT_LT(ra, 24.0);
  VectorToRaDec({0.0, -1.0, -1.0}, ra, dec);
  EXPECT_DOUBLE_EQ(ra, 18.0);
  EXPECT_DOUBLE_EQ(dec, -45.0);
  VectorToRaDec({0.0, 0.0, 0.0}, ra, dec);
  EXPECT_EQ(ra, 0.0);
  EXPECT_EQ(dec, 0.0);
  // A vector that is not finite has no direction.
  VectorToRaDec({INFINITY, -INFINITY, 0.0}, ra, dec);
  EXPECT_TRUE(std::isnan(ra));
  EXPECT_TRUE(std::isnan(dec));
}

TEST_F(PlaceReduction, SpaceMotionIsLinear) {
  const double dist = 206264.8062470964 / 0.5;
  Vector3 p{}, v{}, out{};
  StarVectors(6.0, 30.0, 10.0, -20.0, 0.5, 25.0, p, v);
  EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), dist, 1e-9);
  // Radial velocity along the position: 25 km/s in AU per day.
  EXPECT_NEAR((p[0] * v[0] + p[1] * v[1] + p[2] * v[2]) / dist, 25.0 * 86400.0 / 149597870.0, 1e-15);
  ApplySpaceMotion(2451545.0, p, v, 2451545.0 + 36525.0, out);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(out[i], p[i] + v[i] * 36525.0);
  // A century of proper motion: 10 s of time in right ascension alone, then
  // -20" in declination alone.
  double ra0, dec0, ra1, dec1;
  VectorToRaDec(p, ra0, dec0);
  StarVectors(6.0, 30.0, 10.0, 0.0, 0.5, 0.0, p, v);
  ApplySpaceMotion(2451545.0, p, v, 2451545.0 + 36525.0, out);
  VectorToRaDec(out, ra1, dec1);
  EXPECT_NEAR((ra1 - ra0) * 3600.0, 10.0, 1e-4);
  StarVectors(6.0, 30.0, 0.0, -20.0, 0.5, 0.0, p, v);
  ApplySpaceMotion(2451545.0, p, v, 2451545.0 + 36525.0, out);
  VectorToRaDec(out, ra1, dec1);
  EXPECT_NEAR((dec1 - dec0) * 3600.0, -20.0, 1e-4);
}

TEST_F(PlaceReduction, GeocentricVectorGivesTheLightTime) {
  Vector3 out{};
  double tau = 0.0;
  GeocentricVector({4.0, 3.0, 1.0}, {1.0, -1.0, 1.0}, out, tau);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(out[1], 4.0);
  EXPECT_EQ(out[2], 0.0);
  EXPECT_DOUBLE_EQ(tau, 5.0 / 173.1446333);
}

TEST_F(PlaceReduction, ThePlacesAllocateNoMemory) {
  PutStar(3, 0.6751250000, 56.5373500000, 0.636, -3.19, 0.016f, -4.0f, 2.23f);
  const Target targets[] = {Body::kSun, Body::kMars, Body::kMoon, StarOf(page.Get(3)), static_cast<Body>(11)};
  const long before = allocationCount;
  for (Accuracy accuracy : kBothAccuracies) {
    engine.SetAccuracy(accuracy);
    for (double jd = kWindowFirst - 2.0; jd < kWindowLast + 2.0; jd += 3.7) {
      for (const Target& target : targets)
        for (PlaceKind kind : kBothKinds) placesSink = engine.PlaceOf(target, jd, kind).value.raHours;
    }
  }
  EXPECT_EQ(allocationCount, before);
}

}  // namespace

}  // namespace astrotab
