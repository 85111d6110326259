// The phases of the Moon and the planets' conjunctions and oppositions of
// 2027 against an independent root finding on ERFA places from the raw JPL
// DE405 (tools/phases_reference.py), and the searches' edges.
//
// The reference follows the program's model (its Delta T too), so what is
// left is the fit of the edition to DE405 (about a milliarcsecond, a few
// milliseconds of the Moon's motion) and the two searches' tolerances
// (1e-7 and 1e-8 day): a second covers both with room; the chart's promise,
// a minute for the phases and an hour for the planets, is far looser.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "astrotab/configuration.h"
#include "astrotab/moon_phases.h"
#include "csv_table.h"

namespace astrotab {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kPhaseToleranceSeconds = 1.0;
constexpr double kPlanetToleranceSeconds = 1.0;
// 2027 January 1 and 2028 January 1, 0h UT.
constexpr double kFirst2027 = 2461406.5;
constexpr double kFirst2028 = 2461771.5;

struct ReferenceEvent {
  std::string body;
  std::string event;
  double jdUt = 0.0;
};

std::vector<ReferenceEvent> ReadReference(const std::string& kind) {
  const CsvTable table = ReadCsvTable(std::string(ASTRO_TEST_DATA_DIR) + "/phases_reference.csv");
  std::vector<ReferenceEvent> events;
  for (const auto& row : table.rows) {
    if (row.at(table.Column("kind")) != kind) continue;
    events.push_back({row.at(table.Column("body")), row.at(table.Column("event")), std::stod(row.at(table.Column("jd_ut")))});
  }
  return events;
}

std::shared_ptr<const EditionSet> Editions() { return LoadShippedEditions(ASTRO_EDITIONS_DIR); }

TEST(MoonPhases, TheYear2027AgreesWithErfaOnDe405) {
  Engine engine(Editions());
  std::vector<MoonPhaseEvent> events;
  ASSERT_EQ(MoonPhases(engine, kFirst2027, kFirst2028, events), Status::kOk);
  const std::vector<ReferenceEvent> reference = ReadReference("phase");
  ASSERT_EQ(events.size(), reference.size());
  double worst = 0.0;
  for (size_t k = 0; k < events.size(); ++k) {
    EXPECT_EQ(MoonPhaseKey(events[k].phase), reference[k].event) << k;
    const double seconds = std::fabs(events[k].jdUt - reference[k].jdUt) * kSecondsPerDay;
    EXPECT_LT(seconds, kPhaseToleranceSeconds) << k << " " << reference[k].event;
    worst = std::fmax(worst, seconds);
    // The UT is the TDT less the engine's Delta T.
    EXPECT_NEAR((events[k].jdTdt - events[k].jdUt) * kSecondsPerDay, engine.DeltaT(events[k].jdUt).seconds, 1e-4);
  }
  std::printf("2027 phases: %zu, the largest difference from ERFA %.3f s\n", events.size(), worst);
}

TEST(PlanetEvents, TheYear2027AgreesWithErfaOnDe405) {
  Engine engine(Editions());
  const std::vector<ReferenceEvent> reference = ReadReference("event");
  const std::map<std::string, Body> bodies = {{"MERCURY", Body::kMercury},
                                              {"VENUS", Body::kVenus},
                                              {"MARS", Body::kMars},
                                              {"JUPITER", Body::kJupiter},
                                              {"SATURN", Body::kSaturn}};
  double worst = 0.0;
  size_t compared = 0;
  for (const auto& [name, body] : bodies) {
    std::vector<PlanetEvent> events;
    ASSERT_EQ(PlanetEvents(engine, body, kFirst2027, kFirst2028, events), Status::kOk) << name;
    std::vector<ReferenceEvent> expected;
    for (const ReferenceEvent& event : reference) {
      if (event.body == name) expected.push_back(event);
    }
    ASSERT_EQ(events.size(), expected.size()) << name;
    for (size_t k = 0; k < events.size(); ++k) {
      EXPECT_EQ(events[k].body, body);
      EXPECT_EQ(PlanetEventKey(events[k].kind), expected[k].event) << name << " " << k;
      const double seconds = std::fabs(events[k].jdUt - expected[k].jdUt) * kSecondsPerDay;
      EXPECT_LT(seconds, kPlanetToleranceSeconds) << name << " " << expected[k].event;
      worst = std::fmax(worst, seconds);
      ++compared;
      // At a conjunction the planet stands off the Sun by its latitude at
      // most (Venus up to 9 degrees, the others less); at an opposition
      // nearly opposite.
      if (events[k].kind == PlanetEventKind::kOpposition) {
        EXPECT_GT(std::fabs(events[k].elongationDeg), 170.0);
      } else {
        EXPECT_LT(std::fabs(events[k].elongationDeg), 9.0);
      }
    }
  }
  EXPECT_EQ(compared, reference.size());
  std::printf("2027 conjunctions and oppositions: %zu, the largest difference from ERFA %.3f s\n", compared, worst);
}

TEST(MoonPhaseInstant, ConvergesFromGuessesDaysAway) {
  Engine engine(Editions());
  std::vector<MoonPhaseEvent> events;
  ASSERT_EQ(MoonPhases(engine, kFirst2027, kFirst2027 + 40.0, events), Status::kOk);
  ASSERT_GE(events.size(), 4u);
  for (const MoonPhaseEvent& event : events) {
    for (const double offset : {-3.0, -1.0, 0.4, 2.5}) {
      const Result<double> instant = MoonPhaseInstant(engine, event.phase, event.jdTdt + offset);
      ASSERT_TRUE(instant.Ok());
      EXPECT_NEAR(instant.value, event.jdTdt, 1e-6) << offset;
    }
    // The difference at the instant is the phase's, to a hundredth of an
    // arcsecond.
    const Result<double> difference = MoonSunLongitudeDifference(engine, event.jdTdt);
    ASSERT_TRUE(difference.Ok());
    const double off = std::remainder(difference.value - MoonPhaseLongitude(event.phase), 360.0);
    EXPECT_LT(std::fabs(off) * 3600.0, 0.01);
  }
}

TEST(MoonPhases, TheIntervalHoldsItsStartAndNotItsEnd) {
  Engine engine(Editions());
  std::vector<MoonPhaseEvent> events;
  ASSERT_EQ(MoonPhases(engine, kFirst2027, kFirst2027 + 30.0, events), Status::kOk);
  ASSERT_GE(events.size(), 2u);
  const MoonPhaseEvent second = events[1];
  // From a second before the second phase's instant: it is the first one found.
  constexpr double kSecond = 1.0 / 86400.0;
  ASSERT_EQ(MoonPhases(engine, second.jdUt - kSecond, second.jdUt + 10.0, events), Status::kOk);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().phase, second.phase);
  EXPECT_NEAR(events.front().jdUt, second.jdUt, 1e-7);
  // Up to a second before it: it is not.
  ASSERT_EQ(MoonPhases(engine, second.jdUt - 10.0, second.jdUt - kSecond, events), Status::kOk);
  ASSERT_FALSE(events.empty());
  EXPECT_NE(events.back().phase, second.phase);
  // A second after it: not found; an empty interval, a reversed one.
  ASSERT_EQ(MoonPhases(engine, second.jdUt + kSecond, second.jdUt + 5.0, events), Status::kOk);
  for (const MoonPhaseEvent& event : events) EXPECT_NE(event.phase, second.phase);
  EXPECT_EQ(MoonPhases(engine, second.jdUt, second.jdUt, events), Status::kOk);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(MoonPhases(engine, second.jdUt, second.jdUt - 20.0, events), Status::kOk);
  EXPECT_TRUE(events.empty());
}

TEST(MoonPhases, DatesOutsideTheTablesGiveTheirStatus) {
  Engine engine(Editions());
  std::vector<MoonPhaseEvent> phases;
  std::vector<PlanetEvent> planets;
  const double first = engine.Editions().First();
  const double last = engine.Editions().Last();
  EXPECT_EQ(MoonPhases(engine, first - 100.0, first + 10.0, phases), Status::kBeforeWindow);
  // The phases before the end of the tables stay found.
  EXPECT_EQ(MoonPhases(engine, last - 40.0, last + 100.0, phases), Status::kAfterWindow);
  EXPECT_GE(phases.size(), 4u);
  EXPECT_EQ(MoonPhases(engine, NAN, kFirst2027, phases), Status::kAfterWindow);
  EXPECT_EQ(MoonPhases(engine, kFirst2027, NAN, phases), Status::kAfterWindow);
  EXPECT_EQ(MoonPhases(engine, -1e300, 1e300, phases), Status::kBeforeWindow);
  EXPECT_EQ(MoonPhaseInstant(engine, MoonPhase::kFull, 1e300).status, Status::kAfterWindow);
  EXPECT_EQ(PlanetEvents(engine, Body::kMars, last - 10.0, last + 10.0, planets), Status::kAfterWindow);
  EXPECT_EQ(PlanetEvents(engine, Body::kMars, -INFINITY, kFirst2027, planets), Status::kBeforeWindow);
  EXPECT_EQ(PlanetEvents(engine, Body::kMars, kFirst2027, NAN, planets), Status::kAfterWindow);
}

TEST(PlanetEvents, OnlyPlanetsHaveThem) {
  Engine engine(Editions());
  std::vector<PlanetEvent> events;
  for (const Body body : {Body::kSun, Body::kEarth, Body::kMoon, static_cast<Body>(42)}) {
    EXPECT_EQ(PlanetEvents(engine, body, kFirst2027, kFirst2028, events), Status::kUnknownTarget);
    EXPECT_TRUE(events.empty());
  }
}

}  // namespace

}  // namespace astrotab
