// Intercepts and fixes: sights made backwards from known positions
// (tools/sight_reference.py: ERFA for the altitudes, the corrections undone
// with the topocentric geometry by vectors, the least-squares fixes and
// their ellipses by numpy) must give intercepts of their own error at the
// true position and the reference fix; lines too nearly parallel and bad
// input are refused; the rhumb line against hand-worked Mercator sailing.

#include "navigation/celestial_fix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "navigation/sight_reference.h"

namespace astrotab {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kDegree = std::numbers::pi / 180.0;

using sight_reference::MilesApart;

// The place of a body seen at azimuth zn and altitude h from a position: the
// spherical triangle solved the other way (dec and the local hour angle).
BodyPosition PlaceSeenAt(const GeoPosition& p, double zn, double h) {
  const double lat = p.latitudeDeg * kDegree;
  const double z = zn * kDegree;
  const double alt = h * kDegree;
  const double sinDec = std::sin(lat) * std::sin(alt) + std::cos(lat) * std::cos(alt) * std::cos(z);
  const double lha = std::atan2(-std::sin(z) * std::cos(alt), std::cos(lat) * std::sin(alt) -
                                                                  std::sin(lat) * std::cos(alt) * std::cos(z));
  return BodyPosition{std::fmod(lha / kDegree - p.longitudeDeg + 720.0, 360.0), std::asin(sinDec) / kDegree};
}

// Star sights taken at one instant from a position, exact.
std::vector<SightObservation> ExactSights(const GeoPosition& at, const std::vector<double>& azimuths) {
  std::vector<SightObservation> sights;
  for (double zn : azimuths) {
    const BodyPosition body = PlaceSeenAt(at, zn, 40.0);
    sights.push_back(SightObservation{2461480.25, ComputedAltitudeAzimuth(body, at).altitudeDeg, body});
  }
  return sights;
}

struct ScenarioSights {
  sight_reference::Scenario scenario;
  std::vector<sight_reference::Sight> sights;
};

std::vector<ScenarioSights> ReadScenarios() {
  std::vector<ScenarioSights> out;
  const std::vector<sight_reference::Sight> sights = sight_reference::ReadSights();
  for (const sight_reference::Scenario& scenario : sight_reference::ReadScenarios()) {
    ScenarioSights s{scenario, {}};
    for (const sight_reference::Sight& sight : sights)
      if (sight.scenario == scenario.name) s.sights.push_back(sight);
    EXPECT_GE(s.sights.size(), 2u) << scenario.name;
    out.push_back(s);
  }
  EXPECT_GE(out.size(), 8u);
  return out;
}

// Reduced from the sextant at the start position, as a navigator would.
std::vector<SightObservation> Reduced(const ScenarioSights& s) {
  std::vector<SightObservation> observations;
  for (const sight_reference::Sight& sight : s.sights) {
    const SightReduction r = ReduceSextantSight(sight.reading, sight.body, s.scenario.start);
    EXPECT_EQ(r.status, SightStatus::kOk) << s.scenario.name << " " << sight.index;
    observations.push_back(SightObservation{sight.jd, r.corrections.hoDeg, {sight.body.ghaDeg, sight.body.decDeg}});
  }
  return observations;
}

FixRequest RequestOf(const sight_reference::Scenario& scenario) {
  FixRequest request;
  request.start = scenario.start;
  request.fixJd = scenario.fixJd;
  if (scenario.speed > 0.0) request.run = CourseAndSpeed{scenario.course, scenario.speed};
  return request;
}

// At the true position of its instant a sight's intercept is its own error
// (zero for the exact ones): the whole reduction Hs -> Ho -> Ho - Hc.
TEST(CelestialFix, InterceptsAtTheTruePositionAreTheSightsErrors) {
  for (const ScenarioSights& s : ReadScenarios()) {
    for (const sight_reference::Sight& sight : s.sights) {
      const SightReduction r = ReduceSextantSight(sight.reading, sight.body, sight.truePosition);
      ASSERT_EQ(r.status, SightStatus::kOk) << s.scenario.name << " " << sight.index;
      const double tolerance = sight.body.kind == SightBodyKind::kMoon ? 0.01 : 0.001;
      EXPECT_NEAR(r.intercept.interceptNm, sight.hoError, tolerance) << s.scenario.name << " " << sight.index;
      EXPECT_NEAR(r.intercept.znDeg, sight.zn, 1e-7) << s.scenario.name << " " << sight.index;
    }
  }
}

// The fix from the dead-reckoning start: the reference least-squares fix
// within 0.01' (the true position where the sights are exact), each
// residual within 0.01', sigma and the ellipses as numpy has them.
TEST(CelestialFix, FixesOfSightsMadeBackwards) {
  for (const ScenarioSights& s : ReadScenarios()) {
    const std::string& name = s.scenario.name;
    const std::vector<SightObservation> observations = Reduced(s);
    const Fix fix = ComputeFix(observations, RequestOf(s.scenario));
    ASSERT_EQ(fix.status, FixStatus::kOk) << name;
    EXPECT_LT(fix.lastStepNm, kConvergedStepNm) << name;
    EXPECT_DOUBLE_EQ(fix.fixJd, s.scenario.fixJd) << name;
    EXPECT_LT(MilesApart(fix.position, s.scenario.fix), 0.01) << name;
    bool exact = true;
    for (const sight_reference::Sight& sight : s.sights) exact = exact && sight.hoError == 0.0;
    if (exact) {
      EXPECT_LT(MilesApart(fix.position, s.scenario.truth), 0.01) << name;
    }

    ASSERT_EQ(fix.residuals.size(), s.sights.size()) << name;
    for (std::size_t i = 0; i < s.sights.size(); ++i) {
      EXPECT_NEAR(fix.residuals[i].residualArcmin, s.sights[i].residual, 0.01) << name << " " << i;
      if (exact) {
        EXPECT_LT(MilesApart(fix.residuals[i].positionAtSight, s.sights[i].truePosition), 0.01) << name;
      }
    }

    EXPECT_EQ(fix.degreesOfFreedom, static_cast<int>(s.sights.size()) - 2) << name;
    EXPECT_NEAR(fix.unitEllipse.semiMajorNm, s.scenario.unitEllipse.semiMajorNm, 1e-3) << name;
    EXPECT_NEAR(fix.unitEllipse.semiMinorNm, s.scenario.unitEllipse.semiMinorNm, 1e-3) << name;
    if (s.scenario.unitEllipse.semiMajorNm - s.scenario.unitEllipse.semiMinorNm > 0.01) {
      EXPECT_NEAR(fix.unitEllipse.majorAxisDeg, s.scenario.unitEllipse.majorAxisDeg, 0.5) << name;
    }
    if (s.sights.size() == 2) {
      // Two lines cross exactly: nothing is left to judge their errors by.
      EXPECT_FALSE(fix.sigmaArcmin.has_value()) << name;
      EXPECT_FALSE(fix.ellipse.has_value()) << name;
    } else {
      ASSERT_TRUE(fix.sigmaArcmin.has_value()) << name;
      ASSERT_TRUE(fix.ellipse.has_value()) << name;
      EXPECT_NEAR(*fix.sigmaArcmin, s.scenario.sigma, 0.005) << name;
      EXPECT_NEAR(fix.ellipse->semiMajorNm, *fix.sigmaArcmin * fix.unitEllipse.semiMajorNm, 1e-12) << name;
      EXPECT_NEAR(fix.ellipse->semiMinorNm, *fix.sigmaArcmin * fix.unitEllipse.semiMinorNm, 1e-12) << name;
    }
  }
}

// Lines too nearly parallel: two stars 2 degrees apart in azimuth, or 178
// (the same line seen from both sides), or three within 10 degrees; the
// limit lies at 15 degrees.
TEST(CelestialFix, NearlyParallelLinesAreRefused) {
  const GeoPosition truth{40.0, -30.0};
  const GeoPosition start{40.1, -30.15};
  const struct {
    std::vector<double> azimuths;
    FixStatus status;
  } cases[] = {
      {{100.0, 102.0}, FixStatus::kLinesNearlyParallel},
      {{100.0, 278.0}, FixStatus::kLinesNearlyParallel},
      {{355.0, 3.0, 5.0}, FixStatus::kLinesNearlyParallel},
      {{10.0, 190.0, 15.0}, FixStatus::kLinesNearlyParallel},
      {{100.0, 114.0}, FixStatus::kLinesNearlyParallel},
      {{100.0, 116.0}, FixStatus::kOk},
      {{100.0, 296.0}, FixStatus::kOk},
  };
  for (const auto& c : cases) {
    const std::vector<SightObservation> sights = ExactSights(truth, c.azimuths);
    FixRequest request;
    request.start = start;
    const Fix fix = ComputeFix(sights, request);
    EXPECT_EQ(fix.status, c.status) << c.azimuths[0] << " " << c.azimuths[1];
    if (c.status == FixStatus::kOk) {
      EXPECT_LT(MilesApart(fix.position, truth), 0.01);
    } else {
      EXPECT_LT(fix.crossingAngleDeg, kSmallestCrossingAngleDeg);
      EXPECT_TRUE(fix.residuals.empty());
    }
  }
  // For two lines the crossing angle is the difference of their azimuths
  // (seen from the true position).
  FixRequest request;
  request.start = truth;
  EXPECT_NEAR(ComputeFix(ExactSights(truth, {100.0, 102.0}), request).crossingAngleDeg, 2.0, 1e-6);
  EXPECT_NEAR(ComputeFix(ExactSights(truth, {30.0, 100.0}), request).crossingAngleDeg, 70.0, 1e-6);
  EXPECT_NEAR(ComputeFix(ExactSights(truth, {30.0, 200.0}), request).crossingAngleDeg, 10.0, 1e-6);
}

TEST(CelestialFix, BadInputIsRefused) {
  const GeoPosition truth{40.0, -30.0};
  const std::vector<SightObservation> good = ExactSights(truth, {30.0, 150.0, 270.0});
  FixRequest request;
  request.start = {40.2, -30.3};
  ASSERT_EQ(ComputeFix(good, request).status, FixStatus::kOk);

  EXPECT_EQ(ComputeFix({}, request).status, FixStatus::kTooFewSights);
  EXPECT_EQ(ComputeFix(std::span(good).first(1), request).status, FixStatus::kTooFewSights);

  const std::map<std::string, void (*)(SightObservation&)> badSights = {
      {"Ho NaN", [](SightObservation& s) { s.hoDeg = kNaN; }},
      {"Ho above 90", [](SightObservation& s) { s.hoDeg = 90.5; }},
      {"instant infinite", [](SightObservation& s) { s.jd = kInfinity; }},
      {"declination beyond the pole", [](SightObservation& s) { s.body.decDeg = 95.0; }},
      {"GHA NaN", [](SightObservation& s) { s.body.ghaDeg = kNaN; }},
  };
  for (const auto& [what, spoil] : badSights) {
    std::vector<SightObservation> sights = good;
    spoil(sights[1]);
    EXPECT_EQ(ComputeFix(sights, request).status, FixStatus::kInvalidInput) << what;
  }

  FixRequest bad = request;
  bad.start.latitudeDeg = kNaN;
  EXPECT_EQ(ComputeFix(good, bad).status, FixStatus::kInvalidInput);
  bad = request;
  bad.start.longitudeDeg = kInfinity;
  EXPECT_EQ(ComputeFix(good, bad).status, FixStatus::kInvalidInput);
  bad = request;
  bad.fixJd = kNaN;
  EXPECT_EQ(ComputeFix(good, bad).status, FixStatus::kInvalidInput);
  bad = request;
  bad.run = CourseAndSpeed{90.0, -5.0};
  EXPECT_EQ(ComputeFix(good, bad).status, FixStatus::kInvalidInput);
  bad.run = CourseAndSpeed{kNaN, 5.0};
  EXPECT_EQ(ComputeFix(good, bad).status, FixStatus::kInvalidInput);
  // 50 knots for a day is no dead-reckoning run to advance a line by.
  bad.run = CourseAndSpeed{90.0, 50.0};
  bad.fixJd = good[0].jd + 1.0;
  EXPECT_EQ(ComputeFix(good, bad).status, FixStatus::kRunTooLong);
  bad = request;
  bad.start = {89.5, 0.0};
  EXPECT_EQ(ComputeFix(good, bad).status, FixStatus::kTooNearPole);
  // A run back over the pole.
  bad = request;
  bad.start = {88.0, 0.0};
  bad.run = CourseAndSpeed{180.0, 20.0};
  bad.fixJd = good[0].jd + 0.25;
  EXPECT_EQ(ComputeFix(good, bad).status, FixStatus::kTooNearPole);
}

// Mercator sailing worked by hand. 60' north along the meridian: 1 degree.
// East along a parallel at 60 N: 60' of departure is 2 degrees of longitude.
// North-east from the equator until one degree north (84.853 miles): the
// longitude grows by the isometric latitude of 1 degree, atanh(sin 1) =
// 0.01745418 radians = 1.0000508 degrees.
TEST(CelestialFix, RhumbLineByHand) {
  const struct {
    GeoPosition from;
    double course, distance;
    GeoPosition to;
  } cases[] = {
      {{0.0, 0.0}, 0.0, 60.0, {1.0, 0.0}},
      {{0.0, 0.0}, 90.0, 60.0, {0.0, 1.0}},
      {{60.0, 10.0}, 90.0, 60.0, {60.0, 12.0}},
      {{60.0, 10.0}, 270.0, 60.0, {60.0, 8.0}},
      {{0.0, 0.0}, 45.0, 60.0 * std::sqrt(2.0), {1.0, 1.0000508}},
      {{-20.0, 179.5}, 90.0, 60.0 * std::cos(20.0 * kDegree), {-20.0, -179.5}},
      {{10.0, 0.0}, 180.0, -60.0, {11.0, 0.0}},
  };
  for (const auto& c : cases) {
    const std::optional<GeoPosition> to = RhumbLinePosition(c.from, c.course, c.distance);
    ASSERT_TRUE(to.has_value());
    EXPECT_NEAR(to->latitudeDeg, c.to.latitudeDeg, 1e-7) << c.course << " " << c.distance;
    EXPECT_NEAR(to->longitudeDeg, c.to.longitudeDeg, 1e-7) << c.course << " " << c.distance;
  }
  // There and back again.
  const GeoPosition start{47.3, -8.25};
  const std::optional<GeoPosition> out = RhumbLinePosition(start, 237.0, 123.4);
  ASSERT_TRUE(out.has_value());
  const std::optional<GeoPosition> back = RhumbLinePosition(*out, 237.0, -123.4);
  ASSERT_TRUE(back.has_value());
  EXPECT_LT(MilesApart(*back, start), 1e-9);
  // Over a pole no rhumb line goes; nor from one.
  EXPECT_FALSE(RhumbLinePosition({89.0, 0.0}, 10.0, 120.0).has_value());
  EXPECT_FALSE(RhumbLinePosition({90.0, 0.0}, 180.0, 60.0).has_value());
  EXPECT_FALSE(RhumbLinePosition({0.0, 0.0}, kNaN, 60.0).has_value());
  EXPECT_FALSE(RhumbLinePosition({0.0, 0.0}, 90.0, kInfinity).has_value());
}

// Towards when the observer is nearer the body's geographical position than
// the assumed position is; the intercept is Ho - Hc in minutes.
TEST(CelestialFix, InterceptTowardsAndAway) {
  const GeoPosition assumed{40.0, -30.0};
  const BodyPosition body = PlaceSeenAt(assumed, 120.0, 35.0);
  const Intercept towards = ComputeIntercept(35.0 + 2.5 / 60.0, body, assumed);
  EXPECT_EQ(towards.sense, InterceptSense::kToward);
  EXPECT_NEAR(towards.interceptNm, 2.5, 1e-9);
  EXPECT_NEAR(towards.znDeg, 120.0, 1e-9);
  const Intercept away = ComputeIntercept(35.0 - 4.0 / 60.0, body, assumed);
  EXPECT_EQ(away.sense, InterceptSense::kAway);
  EXPECT_NEAR(away.interceptNm, -4.0, 1e-9);
  // Moving 2.5 miles along Zn brings Hc up to Ho.
  const std::optional<GeoPosition> moved = RhumbLinePosition(assumed, 120.0, 2.5);
  ASSERT_TRUE(moved.has_value());
  EXPECT_NEAR(ComputeIntercept(towards.hoDeg, body, *moved).interceptNm, 0.0, 0.001);
}

// The whole sight against bad input the corrections do not see.
TEST(CelestialFix, SightReductionRefusesBadPlaces) {
  SextantReading reading;
  reading.sextantAltitudeDeg = 30.0;
  BodyAtSight body;
  body.decDeg = 95.0;
  EXPECT_EQ(ReduceSextantSight(reading, body, {40.0, -30.0}).status, SightStatus::kBodyDataInvalid);
  body.decDeg = 10.0;
  body.ghaDeg = kNaN;
  EXPECT_EQ(ReduceSextantSight(reading, body, {40.0, -30.0}).status, SightStatus::kBodyDataInvalid);
  body.ghaDeg = 10.0;
  EXPECT_EQ(ReduceSextantSight(reading, body, {kNaN, -30.0}).status, SightStatus::kPositionInvalid);
  EXPECT_EQ(ReduceSextantSight(reading, body, {40.0, 1e300}).status, SightStatus::kPositionInvalid);
  reading.sextantAltitudeDeg = 91.0;
  EXPECT_EQ(ReduceSextantSight(reading, body, {40.0, -30.0}).status, SightStatus::kSextantAltitudeOutOfRange);
}

// Extreme values in any one field: a refusal, or finite numbers throughout
// (run under the sanitizers, also no undefined behaviour on the way).
TEST(CelestialFix, ExtremeValuesGiveARefusalOrFiniteNumbers) {
  const double values[] = {kNaN, kInfinity, -kInfinity, 1e300, -1e300, 1e-310, -0.0, 90.0, -90.0, 360.0, 720.0, -720.0};
  const GeoPosition truth{40.0, -30.0};
  const std::vector<SightObservation> good = ExactSights(truth, {30.0, 150.0, 270.0});
  auto finite = [](const Fix& fix) {
    bool ok = std::isfinite(fix.position.latitudeDeg) && std::isfinite(fix.position.longitudeDeg) &&
              std::isfinite(fix.unitEllipse.semiMajorNm) && std::isfinite(fix.crossingAngleDeg);
    for (const SightResidual& r : fix.residuals) ok = ok && std::isfinite(r.residualArcmin);
    return ok;
  };
  for (double v : values) {
    for (int field = 0; field < 9; ++field) {
      std::vector<SightObservation> sights = good;
      FixRequest request;
      request.start = {40.2, -30.3};
      request.run = CourseAndSpeed{45.0, 10.0};
      switch (field) {
        case 0: sights[0].jd = v; break;
        case 1: sights[1].hoDeg = v; break;
        case 2: sights[2].body.ghaDeg = v; break;
        case 3: sights[0].body.decDeg = v; break;
        case 4: request.start.latitudeDeg = v; break;
        case 5: request.start.longitudeDeg = v; break;
        case 6: request.fixJd = v; break;
        case 7: request.run->courseDeg = v; break;
        default: request.run->speedKnots = v; break;
      }
      const Fix fix = ComputeFix(sights, request);
      if (fix.status == FixStatus::kOk) {
        EXPECT_TRUE(finite(fix)) << "field " << field << " value " << v;
      }
    }
    for (int field = 0; field < 8; ++field) {
      SextantReading reading;
      reading.sextantAltitudeDeg = 30.0;
      BodyAtSight body{SightBodyKind::kMoon, 10.0, 20.0, 930.0, 3400.0};
      GeoPosition assumed{40.0, -30.0};
      switch (field) {
        case 0: reading.sextantAltitudeDeg = v; break;
        case 1: reading.indexErrorArcmin = v; break;
        case 2: reading.heightOfEyeM = v; break;
        case 3: reading.temperatureC = v; break;
        case 4: reading.pressureHpa = v; break;
        case 5: body.horizontalParallaxArcsec = v; break;
        case 6: body.semidiameterArcsec = v; break;
        default: assumed.longitudeDeg = v; break;
      }
      const SightReduction r = ReduceSextantSight(reading, body, assumed);
      if (r.status == SightStatus::kOk) {
        EXPECT_TRUE(std::isfinite(r.corrections.hoDeg) && std::isfinite(r.intercept.interceptNm))
            << "field " << field << " value " << v;
      }
    }
  }
}

}  // namespace

}  // namespace astrotab
