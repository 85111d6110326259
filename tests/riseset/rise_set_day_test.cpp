#include "astrotab/riseset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/star_catalog.h"
#include "ephemeris/ephemeris_position.h"
#include "astrotab/refraction.h"
#include "ephemeris/reference_fixture.h"
#include "format/event_texts.h"
#include "printers.h"

namespace astrotab {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double k1990Jan1 = 2447892.5;
constexpr double k1990Jun15 = 2448057.5;
constexpr double k1990Dec15 = 2448240.5;
constexpr int16_t kPolaris = -66;   // slots of the built-in catalog
constexpr int16_t kAchernar = -5;
constexpr int16_t kSirius = -18;

// A body number, or -k for slot k of the built-in catalog.
Target TargetOfCode(int16_t code) {
  static const StarCatalog page = MakeBuiltInCatalog(kBuiltInStars);
  return TargetOf(page, code).value;
}

class RiseSetDayTest : public ::testing::Test {
 protected:
  // The printed days (3 .. lines + 2) of a run; fails on a day-step failure.
  std::vector<RiseSetDay> PrintedDays(int16_t object, double startJd, double latitude, double longitude,
                                      int16_t zone, int lines) {
    RiseSetConstants constants;
    RiseSetRun run;
    StartRiseSetRun(TargetOfCode(object), startJd, latitude, longitude, zone, constants, run);
    std::vector<RiseSetDay> days;
    for (int d = 1; d <= lines + 2; ++d) {
      RiseSetDay day;
      const Status status = ComputeRiseSetDay(engine, constants, run, day);
      EXPECT_EQ(status, Status::kOk) << "day " << d;
      if (status != Status::kOk) break;
      if (d >= 3) days.push_back(day);
    }
    return days;
  }

  Engine engine{EditionSet::BuiltIn(), Accuracy::kReduced};  // the accuracy of the table
};

// The day mark and the clock text of an event together name the minute the
// event rounds to: one in the last half minute of a date is the next date's
// 0 h 00 m, never a 24 h 00 m of its own date nor a 0 h 00 m without the mark.
TEST_F(RiseSetDayTest, MarkAndTextNameTheRoundedMinute) {
  constexpr double kWanted = 1440.0 - 0.25;  // 23 h 59 m 45 s after the line's midnight
  const auto minutesAfterMidnight = [](double instant, const RiseSetDay& day) {
    return (instant - day.localMidnight) * 1440.0;
  };
  // Sirius crosses the meridian 4 minutes later for each degree further west.
  double longitude = -90.0;
  for (int pass = 0; pass < 4; ++pass) {
    const auto days = PrintedDays(kSirius, k1990Jan1, 40.0, longitude, -6, 1);
    ASSERT_EQ(days.size(), 1u);
    const double minutes = minutesAfterMidnight(days[0].localTransit, days[0]);
    longitude -= std::remainder(kWanted - minutes, 1440.0) / 4.0 / kSiderealRate;
  }
  const auto days = PrintedDays(kSirius, k1990Jan1, 40.0, longitude, -6, 3);
  ASSERT_EQ(days.size(), 3u);
  // The first transit in the last half minute before a midnight (of the
  // line's date or of the date before): its text is that midnight's.
  const double beforeMidnight = std::remainder(minutesAfterMidnight(days[0].localTransit, days[0]), 1440.0);
  ASSERT_GT(beforeMidnight, -0.5);
  ASSERT_LT(beforeMidnight, 0.0);
  EXPECT_EQ(EventClockText(days[0].localTransit, days[0].localMidnight).text, " 0 00");
  for (const RiseSetDay& day : days) {
    ASSERT_EQ(day.rise.kind, EventKind::kOccurs);
    ASSERT_EQ(day.set.kind, EventKind::kOccurs);
    for (const double instant : {day.rise.jd, day.localTransit, day.set.jd}) {
      const EventClock clock = EventClockText(instant, day.localMidnight);
      ASSERT_EQ(clock.text.size(), 5u);
      EXPECT_NE(clock.text, "24 00");
      const double dates = std::string_view("<p f>").find(clock.mark) - 2.0;  // the marks of dates -2 .. 2
      const double minutes = std::stod(clock.text.substr(0, 2)) * 60.0 + std::stod(clock.text.substr(3, 2));
      const double printed = dates * 1440.0 + minutes;
      EXPECT_EQ(printed, std::round(minutesAfterMidnight(instant, day))) << clock.mark << clock.text;
    }
  }
}

TEST(MeridianAltitudeTest, FoldedToTheZenithSideAndRefractedWhenLow) {
  struct Case {
    double dec, latitude, altitude;
    bool north;
  };
  const Case cases[] = {
      {60.0, 40.0, 70.0, true},     // 110 degrees from the south point: 70 above the north point
      {-60.0, -40.0, 70.0, false},
      {-19.0, 40.0, 31.0, false},   // above 30 degrees no refraction
      {90.0, 90.0, 90.0, false},
  };
  for (const auto& c : cases) {
    double altitude = 0.0;
    bool north = false;
    MeridianAltitude(c.dec, c.latitude, altitude, north);
    EXPECT_NEAR(altitude, c.altitude, 1e-12) << c.dec << " " << c.latitude;
    EXPECT_EQ(north, c.north);
  }
  // At 30 degrees and below the apparent altitude: 30 + cot(30.2125 deg) = 30 +
  // 1.717' (Bennett's argument at the altitude itself), and 0 + 29.0'.
  double altitude = 0.0;
  bool north = false;
  MeridianAltitude(-20.0, 40.0, altitude, north);
  EXPECT_NEAR(altitude, 30.0 + 1.717 / 60.0, 0.002 / 60.0);
  MeridianAltitude(-50.0, 40.0, altitude, north);
  EXPECT_NEAR(altitude, 29.0 / 60.0, 0.05 / 60.0);
}

TEST(WrapHoursTest, OneTurnIntoHalfADayEitherSide) {
  EXPECT_EQ(WrapHours(12.0), -12.0);
  EXPECT_EQ(WrapHours(-12.0), -12.0);
  EXPECT_EQ(WrapHours(23.5), -0.5);
  EXPECT_EQ(WrapHours(-23.5), 0.5);
  EXPECT_EQ(WrapHours(3.25), 3.25);
}

TEST(StartRiseSetRunTest, LongitudeFractionAndRange) {
  struct Case {
    double longitude, inRange, fraction;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0},       {-90.0, -90.0, 0.25}, {90.0, 90.0, 0.75},    {180.0, 180.0, 0.5},
      {-180.0, -180.0, 0.5}, {200.0, -160.0, 160.0 / 360.0}, {-190.0, 170.0, 1.0 - 170.0 / 360.0},
  };
  for (const auto& c : cases) {
    RiseSetConstants constants;
    RiseSetRun run;
    StartRiseSetRun(TargetOfCode(kSun), k1990Jan1, 40.0, c.longitude, -6, constants, run);
    EXPECT_DOUBLE_EQ(constants.longitude, c.inRange) << c.longitude;
    EXPECT_DOUBLE_EQ(constants.longitudeFraction, c.fraction) << c.longitude;
  }
}

TEST(StartRiseSetRunTest, RunConstantsAndFirstState) {
  RiseSetConstants constants;
  RiseSetRun run;
  StartRiseSetRun(TargetOfCode(kMoon), k1990Jan1, -33.0, 151.0, 10, constants, run);
  // Two sidereal days early.
  EXPECT_NEAR(constants.startInstant, k1990Jan1 - 1.99453913, 1e-8);
  EXPECT_EQ(run.previousTransit, constants.startInstant);
  EXPECT_EQ(constants.tolerance, 1e-5);
  EXPECT_EQ(constants.zone, 10.0);
  EXPECT_EQ(run.hourAngleRate, 1.002737909350795);
  EXPECT_FALSE(run.bodyUp);
  EXPECT_EQ(run.dayCount, 0);
  EXPECT_FALSE(constants.twilight);
  EXPECT_NEAR(constants.depressionSines[2], -0.30901699, 1e-8);

  struct FastCase {
    int16_t object;
    double latitude;
    bool fast;
  };
  const FastCase cases[] = {
      {kMercury, 0.0, true}, {kMoon, 10.0, true},    {kVenus, 50.0, false}, {kVenus, -50.5, true},
      {kSun, 50.0, false},   {kSun, 51.0, true},     {kMars, 70.0, false},  {kJupiter, 0.0, false},
      {kSirius, 80.0, false},
  };
  for (const auto& c : cases) {
    StartRiseSetRun(TargetOfCode(c.object), k1990Jan1, c.latitude, 0.0, 0, constants, run);
    EXPECT_EQ(constants.fastBody, c.fast) << c.object << " " << c.latitude;
    EXPECT_EQ(constants.tolerance, c.object == kMoon ? 1e-5 : 1e-4);
    EXPECT_EQ(constants.twilight, c.object == kSun);
  }
}

TEST_F(RiseSetDayTest, TransitIterationFindsTheMeridianAndStopsWhenItCannot) {
  EventPlace place;
  double transit = 0.0;
  ASSERT_EQ(EphemerisTransit(engine, TargetOfCode(kMars), k1990Jan1, kSiderealRate, 1e-4, transit, place), Status::kOk);
  const double gst = engine.SiderealTime(transit, 0.0, SiderealKind::kApparent);
  EXPECT_LT(std::fabs(WrapHours(gst - place.ra)), 1e-4 * 24.0);
  // At half the true rate every correction overshoots: the hour angle grows
  // and the iteration must give up instead of running on.
  EXPECT_EQ(EphemerisTransit(engine, TargetOfCode(kMars), k1990Jan1, 0.5, 1e-4, transit, place), Status::kNotConverged);
  EXPECT_NE(EphemerisTransit(engine, TargetOfCode(kMars), k1990Jan1, kNaN, 1e-4, transit, place), Status::kOk);
  // Outside the tables: the engine's window status.
  EXPECT_EQ(EphemerisTransit(engine, TargetOfCode(kMars), 2447870.0, kSiderealRate, 1e-4, transit, place), Status::kBeforeWindow);
  EXPECT_EQ(EphemerisTransit(engine, TargetOfCode(kMars), 1e300, kSiderealRate, 1e-4, transit, place), Status::kAfterWindow);
  EXPECT_NE(EphemerisTransit(engine, TargetOfCode(kMars), kNaN, kSiderealRate, 1e-4, transit, place), Status::kOk);
  // The Earth has no geocentric place.
  EXPECT_EQ(EphemerisTransit(engine, TargetOfCode(kEarth), k1990Jan1, kSiderealRate, 1e-4, transit, place), Status::kNoPlace);
}

TEST_F(RiseSetDayTest, FailedDayLeavesTheRunAsItWas) {
  RiseSetConstants constants;
  RiseSetRun run;
  StartRiseSetRun(TargetOfCode(kSun), 2447876.0, 40.0, -90.0, -6, constants, run);  // the lead-in days lie before the tables
  RiseSetDay day;
  EXPECT_EQ(ComputeRiseSetDay(engine, constants, run, day), Status::kBeforeWindow);
  EXPECT_EQ(run.previousTransit, constants.startInstant);
  EXPECT_EQ(run.dayCount, 1);
}

TEST_F(RiseSetDayTest, ReportedTransitAndLocalMidnightFollowTheLongitude) {
  // West of Greenwich (and at it) the line reports the previous transit, east
  // of it this day's; local midnight is 0 h zone time of the reported date.
  for (double longitude : {0.0, -90.0, 180.0, 120.0}) {
    RiseSetConstants constants;
    RiseSetRun run;
    StartRiseSetRun(TargetOfCode(kSun), k1990Jan1, 40.0, longitude, 8, constants, run);
    RiseSetDay day;
    double previous = 0.0;
    for (int d = 1; d <= 3; ++d) {
      previous = run.previousTransit;
      ASSERT_EQ(ComputeRiseSetDay(engine, constants, run, day), Status::kOk);
    }
    EXPECT_EQ(day.shownTransit, longitude > 0.0 && longitude < 180.0 ? day.transit : previous) << longitude;
    EXPECT_EQ(day.localMidnight, std::trunc(day.shownTransit - 0.5) - 8.0 / 24.0 + 0.5);
    const double f = constants.longitudeFraction;
    EXPECT_DOUBLE_EQ(day.localTransit, (1.0 - f) * previous + f * day.transit);
  }
}

TEST_F(RiseSetDayTest, CircumpolarStarIsUpOnEveryPrintedDay) {
  const auto days = PrintedDays(kPolaris, k1990Jan1, 40.0, -90.0, -6, 5);
  ASSERT_EQ(days.size(), 5u);
  for (const auto& day : days) {
    EXPECT_EQ(day.rise.kind, EventKind::kAlwaysUp);
    EXPECT_EQ(day.set.kind, EventKind::kAlwaysUp);
    // Apparent declination about 89.22 degrees: 40.8 degrees above the north point.
    EXPECT_TRUE(day.northOfZenith);
    EXPECT_NEAR(day.altitude, 40.78, 0.05);
  }
}

TEST_F(RiseSetDayTest, StarThatNeverRises) {
  const auto days = PrintedDays(kAchernar, k1990Jan1, 40.0, -90.0, -6, 5);
  ASSERT_EQ(days.size(), 5u);
  for (const auto& day : days) {
    EXPECT_EQ(day.rise.kind, EventKind::kNeverUp);
    EXPECT_EQ(day.set.kind, EventKind::kNeverUp);
    EXPECT_EQ(day.set.jd, day.localMidnight + 1.0);
    // Declination -57.3: 7.3 degrees below the south point.
    EXPECT_NEAR(day.altitude, -7.3, 0.1);
    EXPECT_FALSE(day.northOfZenith);
  }
}

TEST_F(RiseSetDayTest, TwilightAtSixtyNorthInJune) {
  const auto days = PrintedDays(kSun, k1990Jun15, 60.0, 0.0, 0, 5);
  ASSERT_EQ(days.size(), 5u);
  for (const auto& day : days) {
    EXPECT_EQ(day.rise.kind, EventKind::kOccurs);
    EXPECT_EQ(day.set.kind, EventKind::kOccurs);
    // Civil twilight has times, before the rise and after the set; the Sun
    // never reaches 12 or 18 degrees below.
    EXPECT_EQ(day.morning[0].kind, EventKind::kOccurs);
    EXPECT_EQ(day.evening[0].kind, EventKind::kOccurs);
    EXPECT_LT(day.morning[0].jd, day.rise.jd);
    EXPECT_GT(day.evening[0].jd, day.set.jd);
    for (size_t i : {1, 2}) {
      EXPECT_EQ(day.morning[i].kind, EventKind::kAllNight) << i;
      EXPECT_EQ(day.evening[i].kind, EventKind::kAllNight) << i;
    }
  }
}

TEST_F(RiseSetDayTest, PolarDayAtSeventyFiveNorth) {
  const auto days = PrintedDays(kSun, k1990Jun15, 75.0, -90.0, -6, 4);
  ASSERT_EQ(days.size(), 4u);
  for (const auto& day : days) {
    EXPECT_EQ(day.rise.kind, EventKind::kAlwaysUp);
    EXPECT_EQ(day.set.kind, EventKind::kAlwaysUp);
    for (size_t i = 0; i < kTwilightKinds; ++i) {
      EXPECT_EQ(day.morning[i].kind, EventKind::kAlwaysUp) << i;
      EXPECT_EQ(day.evening[i].kind, EventKind::kAlwaysUp) << i;
    }
  }
}

TEST_F(RiseSetDayTest, PolarNightAtSeventyFiveNorth) {
  const auto days = PrintedDays(kSun, k1990Dec15, 75.0, 0.0, 0, 4);
  ASSERT_EQ(days.size(), 4u);
  for (const auto& day : days) {
    EXPECT_EQ(day.rise.kind, EventKind::kNeverUp);
    EXPECT_EQ(day.set.kind, EventKind::kNeverUp);
    EXPECT_EQ(day.morning[0].kind, EventKind::kBelowDepression);
    EXPECT_EQ(day.evening[0].kind, EventKind::kBelowDepression);
    // Nautical and astronomical twilight stand symmetrically about the
    // transit, near noon at Greenwich.
    for (size_t i : {1, 2}) {
      ASSERT_EQ(day.morning[i].kind, EventKind::kOccurs) << i;
      ASSERT_EQ(day.evening[i].kind, EventKind::kOccurs) << i;
      EXPECT_NEAR((day.morning[i].jd + day.evening[i].jd) / 2.0, day.localTransit, 1.0 / 1440.0);
      EXPECT_LT(day.morning[i].jd, day.evening[i].jd);
      EXPECT_NEAR(day.localTransit - day.localMidnight, 0.5, 0.02);
    }
  }
}

// Where the Moon's declination carries it in and out of the circumpolar
// region within days, the carried state takes its rarer branches: a rise
// taken from the last set, a set taken from the day's rise, a set "** **"
// that makes the next rise "** **".
TEST_F(RiseSetDayTest, CarriedStateWhereTheMoonTurnsCircumpolar) {
  int fromLastSet = 0;
  int fromRise = 0;
  int upAtSet = 0;
  // The set taken from the rise needs the Moon to sink below the horizon
  // circle in the twenty minutes between its two estimates: 68.75 degrees
  // north in January 1990 has one.
  struct Scenario {
    double latitude, start;
  };
  std::vector<Scenario> scenarios = {{68.75, 2447880.5}};
  for (double latitude : {62.0, 64.0, 66.0, 68.0, 70.0, 72.0, -66.0, -70.0}) {
    for (double start : {2447901.5, 2447951.5, 2448101.5}) scenarios.push_back({latitude, start});
  }
  for (const auto& [latitude, start] : scenarios) {
    {
      const auto days = PrintedDays(kMoon, start, latitude, 20.0, 1, 40);
      for (size_t k = 1; k < days.size(); ++k) {
        const RiseSetDay& before = days[k - 1];
        const RiseSetDay& day = days[k];
        // The day began with the Moon up exactly when the day before ended up.
        EXPECT_EQ(day.rise.kind == EventKind::kAlwaysUp, before.set.kind == EventKind::kAlwaysUp)
            << latitude << " " << start << " " << k;
        if (day.rise.kind == EventKind::kFromLastSet) {
          ++fromLastSet;
          EXPECT_EQ(day.rise.jd, before.set.jd);
          EXPECT_EQ(day.rise.azimuthKind, before.set.azimuthKind);
          if (day.rise.azimuthKind == EventKind::kOccurs) {
            EXPECT_EQ(day.rise.azimuth, before.set.azimuth);
          }
        }
        if (day.set.kind == EventKind::kAlwaysUp) ++upAtSet;
        if (day.set.kind == EventKind::kFromRise) {
          ++fromRise;
          EXPECT_EQ(day.set.jd, day.rise.jd);
          EXPECT_EQ(day.set.azimuthKind, day.rise.azimuthKind);
          if (day.set.azimuthKind == EventKind::kOccurs) {
            EXPECT_EQ(day.set.azimuth, day.rise.azimuth);
          }
        }
      }
    }
  }
  EXPECT_GT(fromLastSet, 0);
  EXPECT_GT(fromRise, 0);
  EXPECT_GT(upAtSet, 0);
}

TEST_F(RiseSetDayTest, AbsurdSitesGiveTextsNotCrashes) {
  for (double latitude : {kNaN, 90.0, -90.0, 1e300}) {
    for (double longitude : {kNaN, 1e300, 0.0}) {
      RiseSetConstants constants;
      RiseSetRun run;
      StartRiseSetRun(TargetOfCode(kSirius), k1990Jan1, latitude, longitude, 32767, constants, run);
      for (int d = 1; d <= 4; ++d) {
        RiseSetDay day;
        ASSERT_EQ(ComputeRiseSetDay(engine, constants, run, day), Status::kOk) << latitude << " " << longitude;
        if (d < 2) continue;
        EXPECT_EQ(EventClockText(day.rise.jd, day.localMidnight).text.size(), 5u);
        EXPECT_EQ(EventClockText(day.set.jd, day.localMidnight).text.size(), 5u);
        EXPECT_EQ(EventClockText(day.localTransit, day.localMidnight).text.size(), 5u);
        EXPECT_EQ(AltitudeText(day.altitude).size(), 2u);
        EXPECT_EQ(AzimuthText(day.rise.azimuth).size(), 3u);
        EXPECT_EQ(AzimuthText(day.set.azimuth).size(), 3u);
      }
    }
  }
}

// A fast body's places at its local transit and event estimates must lie in
// the tables too: a day whose transit is found but whose set estimate falls
// beyond the last date ends the run instead of giving events from a
// declination of 0. Just east of Greenwich the local transit is close to
// the day's transit, and at 75 degrees south Venus (a fast body there) is
// circumpolar in January 1991: its set estimate lies half a day later.
TEST_F(RiseSetDayTest, EventPlacesOutsideTheTablesEndTheRun) {
  int eventFailures = 0;
  for (double longitude : {0.5, 5.0}) {
    RiseSetConstants constants;
    RiseSetRun run;
    StartRiseSetRun(TargetOfCode(kVenus), 2448262.5, -75.0, longitude, 0, constants, run);
    RiseSetDay day;
    Status status = Status::kOk;
    double guess = 0.0;
    double hourAngleRate = 0.0;
    while (status == Status::kOk && run.dayCount < 40) {
      guess = run.previousTransit + 1.0 / run.hourAngleRate;
      hourAngleRate = run.hourAngleRate;
      status = ComputeRiseSetDay(engine, constants, run, day);
    }
    EXPECT_EQ(status, Status::kAfterWindow);
    EventPlace place;
    double transit = 0.0;
    if (EphemerisTransit(engine, TargetOfCode(kMoon), guess, hourAngleRate, constants.tolerance, transit, place) == Status::kOk) {
      ++eventFailures;
      EXPECT_LE(transit, kEphemerisWindow.last);
    }
  }
  EXPECT_EQ(eventFailures, 2);
}

}  // namespace

namespace {

// The events of tests/riseset/data/riseset_events.csv (made by
// tools/riseset_reference.py): exact zeros of the hour angle and exact
// crossings of the standard altitude, from ERFA on the raw DE200.
constexpr int kGreenwichTransit = 1;
constexpr int kLocalTransit = 2;
constexpr int kRise = 3;
constexpr int kSet = 4;
constexpr double kMinutesPerDay = 1440.0;

struct ReferenceEvent {
  double jd;
  double value;
};

// The reference event of `kind` nearest jd.
const ReferenceEvent* Nearest(const std::vector<ReferenceEvent>& events, double jd) {
  const ReferenceEvent* best = nullptr;
  for (const auto& e : events) {
    if (best == nullptr || std::fabs(e.jd - jd) < std::fabs(best->jd - jd)) best = &e;
  }
  return best;
}

struct Largest {
  double greenwich = 0.0, transit = 0.0, rise = 0.0, set = 0.0, azimuth = 0.0, altitude = 0.0;
  int events = 0;
};

// How far the one-step method may stand from the exact events, minutes: the
// Sun and the stars move smoothly, Venus faster, the Moon's declination
// changes most within the half day between transit and event.
double TimeTolerance(int16_t object) {
  switch (object) {
    case kSun: return 0.01;
    case kVenus: return 0.08;
    case kMoon: return 1.1;
    default: return 0.03;
  }
}

TEST_F(RiseSetDayTest, EventsAgreeWithExactSolutions) {
  const ReferenceTable cases = ReadReferenceTable("riseset_cases.csv");
  const ReferenceTable events = ReadReferenceTable("riseset_events.csv");
  std::map<int16_t, Largest> largest;
  for (const auto& c : cases.rows) {
    const int number = static_cast<int>(c[0]);
    const auto object = static_cast<int16_t>(c[1]);
    const double latitude = c[2];
    const double longitude = c[3];
    const int lines = static_cast<int>(c[6]);
    std::map<int, std::vector<ReferenceEvent>> byKind;
    for (const auto& e : events.rows) {
      if (static_cast<int>(e[0]) == number) byKind[static_cast<int>(e[1])].push_back({e[2], e[3]});
    }
    const auto days = PrintedDays(object, c[5], latitude, longitude, static_cast<int16_t>(c[4]), lines);
    ASSERT_EQ(static_cast<int>(days.size()), lines);
    Largest& worst = largest[object];
    const double tolerance = TimeTolerance(object);
    int computed = 0;
    for (const auto& day : days) {
      const std::string where = "case " + std::to_string(number) + " jd " + std::to_string(day.shownTransit);
      const double greenwich = (day.transit - Nearest(byKind[kGreenwichTransit], day.transit)->jd) * kMinutesPerDay;
      EXPECT_LT(std::fabs(greenwich), 0.01) << where;
      worst.greenwich = std::fmax(worst.greenwich, std::fabs(greenwich));

      const ReferenceEvent* transit = Nearest(byKind[kLocalTransit], day.localTransit);
      const double transitMinutes = (day.localTransit - transit->jd) * kMinutesPerDay;
      EXPECT_LT(std::fabs(transitMinutes), tolerance) << where;
      worst.transit = std::fmax(worst.transit, std::fabs(transitMinutes));
      const double trueAltitude = transit->value;
      const double shown = trueAltitude <= 30.0 ? trueAltitude + Refraction(trueAltitude) : trueAltitude;
      EXPECT_NEAR(day.altitude, shown, 0.01) << where;
      worst.altitude = std::fmax(worst.altitude, std::fabs(day.altitude - shown));

      const struct {
        const RiseSetEvent& event;
        int kind;
        double* worstTime;
      } crossings[] = {{day.rise, kRise, &worst.rise}, {day.set, kSet, &worst.set}};
      for (const auto& crossing : crossings) {
        const RiseSetEvent& event = crossing.event;
        if (event.kind != EventKind::kOccurs) continue;  // not computed on this day
        ++computed;
        const ReferenceEvent* exact = Nearest(byKind[crossing.kind], event.jd);
        ASSERT_NE(exact, nullptr) << where;
        const double minutes = (event.jd - exact->jd) * kMinutesPerDay;
        EXPECT_LT(std::fabs(minutes), tolerance) << where << " kind " << crossing.kind;
        EXPECT_NEAR(event.azimuth, exact->value, 0.2) << where << " kind " << crossing.kind;
        *crossing.worstTime = std::fmax(*crossing.worstTime, std::fabs(minutes));
        worst.azimuth = std::fmax(worst.azimuth, std::fabs(event.azimuth - exact->value));
      }
    }
    // Every case rises and sets on (nearly) every day: the comparison is not empty.
    EXPECT_GE(computed, 2 * lines - 2) << "case " << number;
    worst.events += computed;
  }
  for (const auto& [object, w] : largest) {
    std::printf(
        "[ measured ] object %3d, %3d rises and sets: Greenwich transit %.4f min, local transit %.4f min, rise %.4f "
        "min, set %.4f min, azimuth %.4f deg, altitude %.4f deg\n",
        object, w.events, w.greenwich, w.transit, w.rise, w.set, w.azimuth, w.altitude);
  }
}

}  // namespace

}  // namespace astrotab
