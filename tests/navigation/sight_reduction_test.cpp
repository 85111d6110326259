// Sights of real bodies reduced with the engine and fixes from them: sights
// made backwards from known positions at known instants of 2027 with ERFA on
// the raw JPL DE405 (tools/sight_reference.py --table engine_sights and
// engine_fixes) must give their reference Ho, intercepts near 0 at the true
// position and the true position as the fix, also as a running fix; lines
// too nearly parallel, sights outside the editions and bad readings are
// refused; Hc is the navigation table's.

#include "astrotab/sight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "astrotab/navigation.h"
#include "catalog/catalog_file.h"
#include "catalog/object_lookup.h"
#include "csv_table.h"
#include "navigation/sight_reference.h"

namespace astrotab {

namespace {

using sight_reference::MilesApart;
using sight_reference::Number;

// The place of a 2027 edition against ERFA on DE405: within a few mas.
constexpr double kPlaceToleranceArcmin = 0.001;
// What the corrections may add: the sight and the reference make the same
// corrections (the reference's topocentric geometry by vectors, the
// reduction's by the almanac's formulas).
constexpr double kHoToleranceArcmin = 0.01;

double Arcmin(double degrees) { return degrees * 60.0; }

double AngleDifferenceArcmin(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return Arcmin(d);
}

Target TargetNamed(const std::string& name) {
  static const std::map<std::string, Body> kBodies = {
      {"SUN", Body::kSun},   {"MOON", Body::kMoon},       {"VENUS", Body::kVenus},
      {"MARS", Body::kMars}, {"JUPITER", Body::kJupiter}, {"SATURN", Body::kSaturn}};
  if (const auto body = kBodies.find(name); body != kBodies.end()) return body->second;
  CatalogInMemory builtIn;
  ObjectDescriptor object;
  LookupObject(builtIn, ToName8(name), object);
  const Result<Target> target = TargetOf(builtIn.page, object.objectCode);
  EXPECT_TRUE(target.Ok()) << name;
  return target.value;
}

Limb LimbNamed(const std::string& limb) {
  if (limb == "upper") return Limb::kUpper;
  if (limb == "center") return Limb::kCenter;
  return Limb::kLower;
}

struct ReferenceSight {
  std::string scenario, target;
  astrotab::Sight sight;
  double gha = 0, dec = 0, ho = 0, zn = 0, hpArcsec = 0, sdArcsec = 0, deltaT = 0;
  double hsRoundedDeg = 0;  // Hs to 0.1', as a sextant is read
  GeoPosition truth;        // at the sight's instant
};

struct ReferenceFix {
  std::string name;
  GeoPosition start, truth;
  double fixJd = 0, course = 0, speed = 0, crossingAngle = 0;
  ErrorEllipse unitEllipse;
};

std::vector<ReferenceSight> ReadEngineSights() {
  const CsvTable table = ReadCsvTable(sight_reference::Path("engine_sight_reference.csv"));
  std::vector<ReferenceSight> sights;
  for (std::vector<std::string> f : table.rows) {
    f.resize(table.columns.size());
    auto at = [&](const char* name) { return f.at(table.Column(name)); };
    ReferenceSight s;
    s.scenario = at("scenario");
    s.target = at("target");
    s.sight.target = TargetNamed(s.target);
    s.sight.jdUt = Number(at("jd_ut"));
    SextantReading& r = s.sight.reading;
    r.sextantAltitudeDeg = Number(at("hs"));
    r.indexErrorArcmin = Number(at("ie_arcmin"));
    r.heightOfEyeM = Number(at("height_of_eye_m"));
    r.temperatureC = Number(at("temperature_c"));
    r.pressureHpa = Number(at("pressure_hpa"));
    r.limb = LimbNamed(at("limb"));
    s.deltaT = Number(at("delta_t_s"));
    s.gha = Number(at("gha"));
    s.dec = Number(at("dec"));
    s.hpArcsec = Number(at("hp_arcsec"));
    s.sdArcsec = Number(at("sd_arcsec"));
    s.ho = Number(at("ho"));
    s.zn = Number(at("zn"));
    s.truth = {Number(at("true_lat")), Number(at("true_lon"))};
    s.hsRoundedDeg = std::round(r.sextantAltitudeDeg * 600.0) / 600.0;
    sights.push_back(s);
  }
  EXPECT_GE(sights.size(), 14u);
  return sights;
}

std::vector<ReferenceFix> ReadEngineFixes() {
  const CsvTable table = ReadCsvTable(sight_reference::Path("engine_fix_reference.csv"));
  std::vector<ReferenceFix> fixes;
  for (std::vector<std::string> f : table.rows) {
    f.resize(table.columns.size());
    auto at = [&](const char* name) { return f.at(table.Column(name)); };
    ReferenceFix s;
    s.name = at("scenario");
    s.fixJd = Number(at("fix_jd"));
    s.start = {Number(at("start_lat")), Number(at("start_lon"))};
    s.truth = {Number(at("true_lat")), Number(at("true_lon"))};
    s.course = Number(at("course"));
    s.speed = Number(at("speed"));
    s.crossingAngle = Number(at("crossing_angle_deg"));
    s.unitEllipse = {Number(at("unit_major_nm")), Number(at("unit_minor_nm")), Number(at("major_axis_deg"))};
    fixes.push_back(s);
  }
  EXPECT_GE(fixes.size(), 5u);
  return fixes;
}

std::vector<astrotab::Sight> SightsOf(const std::vector<ReferenceSight>& all, const std::string& scenario,
                                      bool rounded = false) {
  std::vector<astrotab::Sight> sights;
  for (const ReferenceSight& s : all) {
    if (s.scenario != scenario) continue;
    sights.push_back(s.sight);
    if (rounded) sights.back().reading.sextantAltitudeDeg = s.hsRoundedDeg;
  }
  return sights;
}

SightFixRequest RequestOf(const ReferenceFix& f) {
  SightFixRequest request;
  request.start = f.start;
  if (f.speed > 0.0) request.run = CourseAndSpeed{f.course, f.speed};
  return request;
}

class SightReductionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { editions_ = LoadShippedEditions(ASTRO_EDITIONS_DIR); }
  static void TearDownTestSuite() { editions_.reset(); }
  static std::shared_ptr<const EditionSet> editions_;
  Engine engine_{editions_};
};
std::shared_ptr<const EditionSet> SightReductionTest::editions_;

// At the true position every sight gives the reference Ho and an intercept
// of nothing; the place is ERFA's.
TEST_F(SightReductionTest, SightsMadeBackwardsGiveTheirHoAndNoInterceptAtTheTruePosition) {
  for (const ReferenceSight& s : ReadEngineSights()) {
    const ReducedSight r = ReduceTargetSight(engine_, s.sight, s.truth);
    ASSERT_TRUE(r.Ok()) << s.scenario << " " << s.target;
    EXPECT_NEAR(AngleDifferenceArcmin(r.body.ghaDeg, s.gha), 0.0, kPlaceToleranceArcmin) << s.target;
    EXPECT_NEAR(Arcmin(r.body.decDeg - s.dec), 0.0, kPlaceToleranceArcmin) << s.target;
    EXPECT_NEAR(r.body.horizontalParallaxArcsec, s.hpArcsec, 0.01) << s.target;
    EXPECT_NEAR(r.body.semidiameterArcsec, s.sdArcsec, 0.01) << s.target;
    EXPECT_NEAR(Arcmin(r.corrections.hoDeg - s.ho), 0.0, kHoToleranceArcmin) << s.scenario << " " << s.target;
    EXPECT_NEAR(r.intercept.interceptNm, 0.0, kHoToleranceArcmin + kPlaceToleranceArcmin) << s.target;
    EXPECT_NEAR(r.intercept.znDeg, s.zn, 0.001) << s.target;
    // Delta T of the instant, from the same table of observations.
    EXPECT_NEAR(r.deltaTSeconds, s.deltaT, 1e-3) << s.target;
    EXPECT_DOUBLE_EQ(r.jdTdt, s.sight.jdUt + r.deltaTSeconds / 86400.0);
    // Every step adds up to Ho.
    const AltitudeCorrections& c = r.corrections;
    EXPECT_NEAR(c.hsDeg + (c.indexCorrection + c.dip + c.refraction + c.semidiameter + c.parallax) / 60.0, c.hoDeg,
                1e-12);
  }
}

// The fix from the dead-reckoning position, also running, is the true one.
TEST_F(SightReductionTest, FixesOfSightsMadeBackwardsAreTheTruePositions) {
  const std::vector<ReferenceSight> all = ReadEngineSights();
  int fixes = 0, running = 0;
  for (const ReferenceFix& f : ReadEngineFixes()) {
    if (f.crossingAngle < kSmallestCrossingAngleDeg) continue;
    const std::vector<astrotab::Sight> sights = SightsOf(all, f.name);
    const SightFix result = FixFromSights(engine_, sights, RequestOf(f));
    ASSERT_EQ(result.fix.status, FixStatus::kOk) << f.name;
    ASSERT_EQ(result.sights.size(), sights.size());
    EXPECT_LT(MilesApart(result.fix.position, f.truth), 0.02) << f.name;
    EXPECT_DOUBLE_EQ(result.fix.fixJd, f.fixJd);
    EXPECT_NEAR(result.fix.crossingAngleDeg, f.crossingAngle, 0.01) << f.name;
    EXPECT_NEAR(result.fix.unitEllipse.semiMajorNm, f.unitEllipse.semiMajorNm, 1e-3) << f.name;
    EXPECT_NEAR(result.fix.unitEllipse.semiMinorNm, f.unitEllipse.semiMinorNm, 1e-3) << f.name;
    EXPECT_NEAR(result.fix.unitEllipse.majorAxisDeg, f.unitEllipse.majorAxisDeg, 0.1) << f.name;
    for (const SightResidual& residual : result.fix.residuals) {
      EXPECT_NEAR(residual.residualArcmin, 0.0, 0.02) << f.name;
    }
    ASSERT_TRUE(result.fix.sigmaArcmin.has_value());
    EXPECT_LT(*result.fix.sigmaArcmin, 0.02);
    // Each sight was reduced at the dead-reckoning position of its instant:
    // the start carried back along the run.
    for (const ReducedSight& r : result.sights) {
      const double hoursBefore = (f.fixJd - r.jdUt) * 24.0;
      if (f.speed == 0.0 || hoursBefore == 0.0) {
        EXPECT_EQ(r.assumed.latitudeDeg, f.start.latitudeDeg);
        EXPECT_EQ(r.assumed.longitudeDeg, f.start.longitudeDeg);
      } else {
        EXPECT_NEAR(MilesApart(r.assumed, f.start), f.speed * hoursBefore, 0.01) << f.name;
      }
    }
    ++fixes;
    if (f.speed > 0.0) ++running;
  }
  EXPECT_GE(fixes, 4);
  EXPECT_GE(running, 2);
}

// A sextant read to 0.1': the fix within 0.2' of the truth.
TEST_F(SightReductionTest, FixOfSightsReadToATenthOfAMinute) {
  const std::vector<ReferenceSight> all = ReadEngineSights();
  for (const ReferenceFix& f : ReadEngineFixes()) {
    if (f.crossingAngle < kSmallestCrossingAngleDeg) continue;
    const SightFix result = FixFromSights(engine_, SightsOf(all, f.name, true), RequestOf(f));
    ASSERT_EQ(result.fix.status, FixStatus::kOk) << f.name;
    EXPECT_LT(MilesApart(result.fix.position, f.truth), 0.2) << f.name;
  }
}

// Two bodies 2.5 degrees apart in azimuth: refused, with the angle.
TEST_F(SightReductionTest, LinesTooNearlyParallelAreRefused) {
  const std::vector<ReferenceSight> all = ReadEngineSights();
  int refused = 0;
  for (const ReferenceFix& f : ReadEngineFixes()) {
    if (f.crossingAngle >= kSmallestCrossingAngleDeg) continue;
    const SightFix result = FixFromSights(engine_, SightsOf(all, f.name), RequestOf(f));
    EXPECT_EQ(result.fix.status, FixStatus::kLinesNearlyParallel) << f.name;
    EXPECT_NEAR(result.fix.crossingAngleDeg, f.crossingAngle, 0.05) << f.name;
    EXPECT_EQ(result.sights.size(), 2u);
    ++refused;
  }
  EXPECT_EQ(refused, 1);
}

// Hc and Zn are those of the navigation table for the same place.
TEST_F(SightReductionTest, ComputedAltitudeIsTheNavigationTables) {
  for (const Accuracy accuracy : {Accuracy::kFull, Accuracy::kReduced}) {
    for (const ReferenceSight& s : ReadEngineSights()) {
      Engine sightEngine(editions_, accuracy);
      Engine tableEngine(editions_, accuracy);
      const GeoPosition assumed{s.truth.latitudeDeg + 0.3, s.truth.longitudeDeg - 0.4};
      const ReducedSight r = ReduceTargetSight(sightEngine, s.sight, assumed);
      ASSERT_TRUE(r.Ok()) << s.target;
      NavigationInstant instant;
      PrepareNavigationInstant(tableEngine, s.sight.jdUt, assumed.latitudeDeg, assumed.longitudeDeg, instant);
      NavigationData data;
      ASSERT_EQ(ComputeNavigationData(tableEngine, instant, s.sight.target, data), Status::kOk);
      EXPECT_EQ(r.intercept.hcDeg, data.hc) << s.target;
      EXPECT_EQ(r.intercept.znDeg, data.zn) << s.target;
      EXPECT_EQ(r.body.ghaDeg, data.gha) << s.target;
      EXPECT_EQ(r.gstHours, instant.gst);
    }
  }
}

// What cannot be a sight: refused, the reason told, no intercept.
TEST_F(SightReductionTest, BadSightsAreRefused) {
  const GeoPosition assumed{40.5, -70.0};
  astrotab::Sight good;
  good.target = Body::kSun;
  good.jdUt = 2461496.9;  // 2027 April 1
  good.reading.sextantAltitudeDeg = 30.0;
  ASSERT_TRUE(ReduceTargetSight(engine_, good, assumed).Ok());

  struct Case {
    const char* what;
    astrotab::Sight sight;
    Status placeStatus;
    SightStatus status;
  };
  auto with = [&](auto change) {
    astrotab::Sight s = good;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"Hs above 90", with([](astrotab::Sight& s) { s.reading.sextantAltitudeDeg = 90.5; }), Status::kOk,
       SightStatus::kSextantAltitudeOutOfRange},
      {"Hs NaN", with([](astrotab::Sight& s) { s.reading.sextantAltitudeDeg = NAN; }), Status::kOk,
       SightStatus::kSextantAltitudeOutOfRange},
      {"before the editions", with([](astrotab::Sight& s) { s.jdUt = 2433000.5; }), Status::kBeforeWindow,
       SightStatus::kOk},
      {"after the editions", with([](astrotab::Sight& s) { s.jdUt = 2476000.5; }), Status::kAfterWindow,
       SightStatus::kOk},
      {"a NaN instant", with([](astrotab::Sight& s) { s.jdUt = NAN; }), Status::kAfterWindow, SightStatus::kOk},
      {"an instant of 1e300", with([](astrotab::Sight& s) { s.jdUt = 1e300; }), Status::kAfterWindow,
       SightStatus::kOk},
      {"the Earth", with([](astrotab::Sight& s) { s.target = Body::kEarth; }), Status::kNoPlace, SightStatus::kOk},
      {"no body", with([](astrotab::Sight& s) { s.target = static_cast<Body>(42); }), Status::kUnknownTarget,
       SightStatus::kOk},
      {"hot air", with([](astrotab::Sight& s) { s.reading.temperatureC = 75.0; }), Status::kOk,
       SightStatus::kTemperatureOutOfRange},
      {"below the horizon", with([](astrotab::Sight& s) {
         s.reading.sextantAltitudeDeg = 0.02;
         s.reading.heightOfEyeM = 10.0;
       }),
       Status::kOk, SightStatus::kBelowHorizon},
  };
  for (const Case& c : cases) {
    const ReducedSight r = ReduceTargetSight(engine_, c.sight, assumed);
    EXPECT_FALSE(r.Ok()) << c.what;
    EXPECT_EQ(r.placeStatus, c.placeStatus) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.intercept.interceptNm, 0.0) << c.what;
    EXPECT_FALSE(SightStatusText(r.status).empty());
  }
  const ReducedSight offPosition = ReduceTargetSight(engine_, good, GeoPosition{95.0, 0.0});
  EXPECT_EQ(offPosition.status, SightStatus::kPositionInvalid);

  // In a fix, the first sight that fails is named and no fix is made.
  const std::vector<astrotab::Sight> sights = {good, cases[2].sight, cases[0].sight};
  const SightFix fix = FixFromSights(engine_, sights, SightFixRequest{assumed, std::nullopt, std::nullopt});
  EXPECT_EQ(fix.fix.status, FixStatus::kSightNotReduced);
  ASSERT_TRUE(fix.failedSight.has_value());
  EXPECT_EQ(*fix.failedSight, 1u);
  EXPECT_EQ(fix.sights.back().placeStatus, Status::kBeforeWindow);
  EXPECT_TRUE(fix.fix.residuals.empty());
}

// A fix asks for two sights, a usable start and a run it can believe.
TEST_F(SightReductionTest, FixRequestsThatCannotBeMade) {
  astrotab::Sight sun;
  sun.target = Body::kSun;
  sun.jdUt = 2461496.9;
  sun.reading.sextantAltitudeDeg = 30.0;
  const std::vector<astrotab::Sight> one = {sun};
  const GeoPosition start{20.0, -30.0};
  EXPECT_EQ(FixFromSights(engine_, one, {start, std::nullopt, std::nullopt}).fix.status, FixStatus::kTooFewSights);
  EXPECT_EQ(FixFromSights(engine_, {}, {start, std::nullopt, std::nullopt}).fix.status, FixStatus::kTooFewSights);
  astrotab::Sight later = sun;
  later.jdUt += 5.0;
  const std::vector<astrotab::Sight> twoDays = {sun, later};
  EXPECT_EQ(FixFromSights(engine_, twoDays, {start, std::nullopt, CourseAndSpeed{90.0, 12.0}}).fix.status,
            FixStatus::kRunTooLong);
  EXPECT_EQ(FixFromSights(engine_, twoDays, {start, std::nullopt, CourseAndSpeed{90.0, -1.0}}).fix.status,
            FixStatus::kInvalidInput);
  EXPECT_EQ(FixFromSights(engine_, twoDays, {GeoPosition{NAN, 0.0}, std::nullopt, std::nullopt}).fix.status,
            FixStatus::kInvalidInput);
  EXPECT_EQ(FixFromSights(engine_, twoDays, {start, NAN, std::nullopt}).fix.status, FixStatus::kInvalidInput);
}

}  // namespace

}  // namespace astrotab
