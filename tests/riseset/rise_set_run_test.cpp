#include "astrotab/riseset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "catalog/star_catalog.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/reference_fixture.h"
#include "format/astronomical_constants.h"
#include "printers.h"
#include "riseset/place_track.h"

namespace astrotab {

std::ostream& operator<<(std::ostream& out, EventKind kind) {
  const char* names[] = {"occurs",           "always up",         "never up",     "twilight all night",
                         "above the depression", "below the depression", "none on the date", "not converged",
                         "not computed"};
  const auto k = static_cast<size_t>(kind);
  return out << (k < std::size(names) ? names[k] : "?");
}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMinutesPerDay = 1440.0;
constexpr double k1990Jan1 = 2447892.5;
constexpr double k1990Mar1 = 2447951.5;
constexpr double k1990Jun21 = 2448063.5;
constexpr double k1990Dec21 = 2448246.5;
constexpr int16_t kPolaris = -66;  // slots of the built-in catalog
constexpr int16_t kAchernar = -5;
constexpr int16_t kSirius = -18;
constexpr int16_t kArcturus = -37;

// A body number, or -k for slot k of the built-in catalog.
Target TargetOfCode(int16_t code) {
  static const StarCatalog page = MakeBuiltInCatalog(kBuiltInStars);
  return TargetOf(page, code).value;
}

double Wrap(double hours) { return hours - 24.0 * std::floor((hours + 12.0) / 24.0); }

class RiseSetRunTest : public ::testing::Test {
 protected:
  // lineCount lines of the table; fails on a failed line.
  std::vector<DayEvents> Lines(int16_t object, double start, double latitude, double longitude, double zone,
                               int lineCount, Engine& withEngine) {
    RiseSetRun run(TargetOfCode(object), Observer{latitude, longitude, zone}, TimeConvention::kOneNumber);
    std::vector<DayEvents> lines;
    Status status = run.StartTable(withEngine, start);
    EXPECT_EQ(status, Status::kOk);
    for (int k = 0; k < lineCount && status == Status::kOk; ++k) {
      DayEvents line;
      status = run.NextLine(withEngine, line);
      EXPECT_EQ(status, Status::kOk) << "line " << k;
      if (status == Status::kOk) lines.push_back(line);
    }
    return lines;
  }
  std::vector<DayEvents> Lines(int16_t object, double start, double latitude, double longitude, double zone,
                               int lineCount) {
    return Lines(object, start, latitude, longitude, zone, lineCount, engine);
  }

  std::vector<DayEvents> Dates(int16_t object, double first, const Observer& observer, int count, Engine& withEngine,
                               TimeConvention convention = TimeConvention::kOneNumber) {
    std::vector<DayEvents> days(static_cast<size_t>(count));
    EXPECT_EQ(EventsOfDates(withEngine, TargetOfCode(object), observer, convention, first, days), Status::kOk);
    return days;
  }

  Engine engine{EditionSet::BuiltIn(), Accuracy::kReduced};  // the accuracy of the table
  Engine full{EditionSet::BuiltIn(), Accuracy::kFull};       // answers that depend on nothing asked before
};

// The polynomials between the nodes stand for the engine's own places: a
// tenth of an arc second for the Moon, less for the others (the sidereal
// time straight between nodes two days apart: 0.03"), and within an arc
// second in the last days of the tables, where the nodes shift inside.
TEST_F(RiseSetRunTest, TrackFollowsTheEnginesPlaces) {
  struct Case {
    int16_t object;
    double tolerance;  // arc seconds
  };
  for (const Case& c : {Case{kMoon, 0.2}, Case{kMercury, 0.1}, Case{kVenus, 0.05}, Case{kSun, 0.05},
                        Case{kSirius, 0.05}}) {
    PlaceTrack track(TargetOfCode(c.object), TimeConvention::kOneNumber);
    double worst = 0.0;
    for (double t = 2447880.013; t < 2448270.0; t += 0.37) {
      TrackPoint point;
      ASSERT_EQ(track.At(full, t, point), Status::kOk) << t;
      const Place place = full.PlaceOf(TargetOfCode(c.object), t).value;
      const double gha = Wrap(full.SiderealTime(t, 0.0, SiderealKind::kApparent) - place.raHours);
      const double along = Wrap(point.greenwichHourAngle - gha) * 15.0 * 3600.0 * std::cos(place.decDeg * kRadiansPerDegree);
      const double across = (point.dec - place.decDeg) * 3600.0;
      worst = std::fmax(worst, std::hypot(along, across));
      if (c.object == kMoon) {
        EXPECT_NEAR(point.horizParallax, place.horizontalParallaxArcsec, 0.01) << t;
      }
    }
    EXPECT_LT(worst, c.tolerance) << "object " << c.object;
    std::printf("[ measured ] object %3d: the track within %.4f\" of the engine\n", c.object, worst);
  }
  PlaceTrack track(Body::kMoon, TimeConvention::kOneNumber);
  for (const double t : {kEphemerisWindow.first + 0.6, kEphemerisWindow.last - 0.6}) {
    TrackPoint point;
    ASSERT_EQ(track.At(full, t, point), Status::kOk) << t;
    EXPECT_NEAR(point.dec, full.PlaceOf(Body::kMoon, t).value.decDeg, 1.0 / 3600.0) << t;
  }
  TrackPoint point;
  EXPECT_EQ(track.At(full, kEphemerisWindow.first - 0.3, point), Status::kBeforeWindow);
  EXPECT_EQ(track.At(full, kEphemerisWindow.last + 0.1, point), Status::kAfterWindow);
  EXPECT_EQ(track.At(full, 1e300, point), Status::kAfterWindow);
  EXPECT_EQ(track.At(full, -1e300, point), Status::kBeforeWindow);
  EXPECT_EQ(track.At(full, kNaN, point), Status::kAfterWindow);
  PlaceTrack earth(Body::kEarth, TimeConvention::kOneNumber);
  EXPECT_EQ(earth.At(full, k1990Jan1, point), Status::kNoPlace);
}

// The events of tests/riseset/data/riseset_events.csv (made by
// tools/riseset_reference.py): exact zeros of the hour angle and exact
// crossings of the standard altitude, from ERFA on the raw DE200.
constexpr int kGreenwichTransit = 1;
constexpr int kLocalTransit = 2;
constexpr int kRise = 3;
constexpr int kSet = 4;

struct ReferenceEvent {
  double jd;
  double value;
};

const ReferenceEvent* Nearest(const std::vector<ReferenceEvent>& events, double jd) {
  const ReferenceEvent* best = nullptr;
  for (const auto& e : events) {
    if (best == nullptr || std::fabs(e.jd - jd) < std::fabs(best->jd - jd)) best = &e;
  }
  return best;
}

// The instants stand from the exact events by what the tables' places
// (fitted to DE200 to a few milli-arc-seconds, the reduced series to about
// an arc second) allow: seconds, the Moon's a little more.
TEST_F(RiseSetRunTest, EventsAgreeWithExactSolutions) {
  const ReferenceTable cases = ReadReferenceTable("riseset_cases.csv");
  const ReferenceTable events = ReadReferenceTable("riseset_events.csv");
  struct Largest {
    double greenwich = 0.0, transit = 0.0, crossing = 0.0, azimuth = 0.0, altitude = 0.0;
    int events = 0;
  };
  std::map<int16_t, Largest> largest;
  for (const auto& c : cases.rows) {
    const int number = static_cast<int>(c[0]);
    const auto object = static_cast<int16_t>(c[1]);
    const double latitude = c[2];
    const int lineCount = static_cast<int>(c[6]);
    std::map<int, std::vector<ReferenceEvent>> byKind;
    for (const auto& e : events.rows) {
      if (static_cast<int>(e[0]) == number) byKind[static_cast<int>(e[1])].push_back({e[2], e[3]});
    }
    const auto lines = Lines(object, c[5], latitude, c[3], c[4], lineCount);
    ASSERT_EQ(static_cast<int>(lines.size()), lineCount);
    Largest& worst = largest[object];
    const double minutes = object == kMoon ? 0.05 : 0.02;
    int crossings = 0;
    for (const DayEvents& line : lines) {
      const std::string where = "case " + std::to_string(number) + " jd " + std::to_string(line.greenwichTransit);
      const double greenwich = line.greenwichTransit - Nearest(byKind[kGreenwichTransit], line.greenwichTransit)->jd;
      EXPECT_LT(std::fabs(greenwich) * kMinutesPerDay, 0.005) << where;
      worst.greenwich = std::fmax(worst.greenwich, std::fabs(greenwich) * kMinutesPerDay);
      ASSERT_EQ(line.transit.kind, EventKind::kOccurs) << where;
      const ReferenceEvent* transit = Nearest(byKind[kLocalTransit], line.transit.jd);
      EXPECT_LT(std::fabs(line.transit.jd - transit->jd) * kMinutesPerDay, 0.005) << where;
      worst.transit = std::fmax(worst.transit, std::fabs(line.transit.jd - transit->jd) * kMinutesPerDay);
      if (object != kMoon) {
        // The true geocentric altitude; the parallax (the Sun's 8.8", Venus's
        // up to 32") is in the tolerance.
        EXPECT_NEAR(line.transit.altitudeDeg, transit->value, object == kVenus ? 0.01 : 0.003) << where;
        worst.altitude = std::fmax(worst.altitude, std::fabs(line.transit.altitudeDeg - transit->value));
      }
      for (const auto& [event, kind] : {std::pair{&line.rise, kRise}, std::pair{&line.set, kSet}}) {
        if (event->kind != EventKind::kOccurs) continue;
        ++crossings;
        const ReferenceEvent* exact = Nearest(byKind[kind], event->jd);
        ASSERT_NE(exact, nullptr) << where;
        const double off = std::fabs(event->jd - exact->jd) * kMinutesPerDay;
        EXPECT_LT(off, minutes) << where << " kind " << kind;
        EXPECT_NEAR(event->azimuthDeg, exact->value, 0.01) << where << " kind " << kind;
        worst.crossing = std::fmax(worst.crossing, off);
        worst.azimuth = std::fmax(worst.azimuth, std::fabs(event->azimuthDeg - exact->value));
      }
    }
    // Every case rises and sets on (nearly) every line: the comparison is not empty.
    EXPECT_GE(crossings, 2 * lineCount - 2) << "case " << number;
    worst.events += crossings;
  }
  for (const auto& [object, w] : largest) {
    std::printf(
        "[ measured ] object %3d, %3d rises and sets: Greenwich transit %.4f min, local transit %.4f min, "
        "rise and set %.4f min, azimuth %.4f deg, altitude %.4f deg\n",
        object, w.events, w.greenwich, w.transit, w.crossing, w.azimuth, w.altitude);
  }
}

// A local date and a line of the table that hold the same event find it to
// the bit, and so do many latitudes at once and one at a time.
TEST_F(RiseSetRunTest, DatesLinesAndLatitudesFindTheSameInstants) {
  for (const int16_t object : {kSun, kMoon}) {
    const auto lines = Lines(object, k1990Mar1, 40.0, -90.0, -6.0, 12, full);
    const auto dates = Dates(object, k1990Mar1 - 1.0, Observer{40.0, -90.0, -6.0}, 15, full);
    int same = 0;
    for (const DayEvents& line : lines) {
      for (const DayEvents& date : dates) {
        const auto check = [&](const CrossingEvent& a, const CrossingEvent& b) {
          if (a.kind != EventKind::kOccurs || b.kind != EventKind::kOccurs) return;
          if (std::fabs(a.jd - b.jd) > 0.01) return;
          EXPECT_EQ(a.jd, b.jd);
          EXPECT_EQ(a.azimuthDeg, b.azimuthDeg);
          ++same;
        };
        check(line.rise, date.rise);
        check(line.set, date.set);
        for (size_t k = 0; k < kTwilightKinds; ++k) {
          check(line.morning[k], date.morning[k]);
          check(line.evening[k], date.evening[k]);
        }
        if (date.transit.kind == EventKind::kOccurs && std::fabs(date.transit.jd - line.transit.jd) < 0.01) {
          EXPECT_EQ(date.transit.jd, line.transit.jd);
          EXPECT_EQ(date.transit.altitudeDeg, line.transit.altitudeDeg);
        }
      }
    }
    EXPECT_GE(same, object == kSun ? 12 * 8 : 20) << object;

    const std::vector<double> latitudes = {40.0, 62.5, -30.0, 89.0};
    constexpr int kDates = 20;
    std::vector<DayEvents> all(latitudes.size() * kDates);
    ASSERT_EQ(EventsForLatitudes(full, TargetOfCode(object), 10.0, 1.0, latitudes, TimeConvention::kUt, k1990Jun21,
                                 kDates, all),
              Status::kOk);
    for (size_t k = 0; k < latitudes.size(); ++k) {
      const auto one = Dates(object, k1990Jun21, Observer{latitudes[k], 10.0, 1.0}, kDates, full, TimeConvention::kUt);
      for (size_t d = 0; d < kDates; ++d) {
        const DayEvents& a = all[d * latitudes.size() + k];
        const DayEvents& b = one[d];
        EXPECT_EQ(a.localMidnight, b.localMidnight);
        EXPECT_EQ(a.transit.kind, b.transit.kind);
        if (a.transit.kind == EventKind::kOccurs) {
          EXPECT_EQ(a.transit.jd, b.transit.jd);
        }
        for (const auto& [x, y] : {std::pair{&a.rise, &b.rise}, std::pair{&a.set, &b.set}, std::pair{&a.morning[0], &b.morning[0]},
                                   std::pair{&a.evening[2], &b.evening[2]}}) {
          EXPECT_EQ(x->kind, y->kind) << latitudes[k] << " " << d;
          if (x->kind == EventKind::kOccurs) {
            EXPECT_EQ(x->jd, y->jd) << latitudes[k] << " " << d;
          }
        }
      }
    }
  }
}

// The Moon comes back to the meridian 50 minutes later every day: once in
// a month a date has no transit, once no rise and once no set.
TEST_F(RiseSetRunTest, TheMoonSkipsADateOnceAMonth) {
  const auto dates = Dates(kMoon, k1990Mar1, Observer{40.0, -90.0, -6.0}, 29, engine);
  std::map<std::string, int> skipped;
  for (const DayEvents& day : dates) {
    EXPECT_EQ(day.morning[0].kind, EventKind::kNotComputed);
    for (const auto& [name, kind, count] :
         {std::tuple{"transit", day.transit.kind, day.transit.kind == EventKind::kOccurs ? 1 : 0},
          std::tuple{"rise", day.rise.kind, static_cast<int>(day.rise.count)},
          std::tuple{"set", day.set.kind, static_cast<int>(day.set.count)}}) {
      if (kind == EventKind::kNoneOnDate) {
        ++skipped[name];
      } else {
        EXPECT_EQ(kind, EventKind::kOccurs) << name;
        EXPECT_EQ(count, 1) << name;
      }
    }
    if (day.rise.kind == EventKind::kOccurs) {
      EXPECT_GE(day.rise.jd, day.localMidnight);
      EXPECT_LT(day.rise.jd, day.localMidnight + 1.0);
      EXPECT_GT(day.rise.azimuthDeg, 0.0);
      EXPECT_LT(day.rise.azimuthDeg, 180.0);
    }
    EXPECT_EQ(day.localMidnight, std::floor(day.localMidnight) + 0.75);  // 0 h at zone -6
  }
  EXPECT_EQ(skipped["transit"], 1);
  EXPECT_EQ(skipped["rise"], 1);
  EXPECT_EQ(skipped["set"], 1);
}

// A star's day is four minutes short of the Sun's: in a year it rises 366
// times, once twice on one date, and sets 366 times.
TEST_F(RiseSetRunTest, AStarRisesTwiceOnOneDateOfTheYear) {
  const auto dates = Dates(kSirius, k1990Jan1, Observer{40.0, -90.0, -6.0}, 365, engine);
  std::map<int, int> rises, sets;
  for (const DayEvents& day : dates) {
    ++rises[day.rise.count];
    ++sets[day.set.count];
    EXPECT_EQ(day.transit.kind, EventKind::kOccurs);
  }
  EXPECT_EQ(rises[1], 364);
  EXPECT_EQ(rises[2], 1);
  EXPECT_EQ(sets[1], 364);
  EXPECT_EQ(sets[2], 1);
}

TEST_F(RiseSetRunTest, StarsThatNeverSetOrNeverRise) {
  for (const auto& day : Lines(kPolaris, k1990Jan1, 40.0, -90.0, -6.0, 5)) {
    EXPECT_EQ(day.rise.kind, EventKind::kAlwaysUp);
    EXPECT_EQ(day.set.kind, EventKind::kAlwaysUp);
    EXPECT_TRUE(std::isnan(day.rise.jd));
    // Declination 89.264 at J2000, 15.8" a year less back to 1990: 89.220,
    // 40.78 degrees above the north point, too high for the table's refraction.
    EXPECT_TRUE(day.transit.northOfZenith);
    EXPECT_NEAR(day.transit.altitudeDeg, 40.78, 0.01);
    EXPECT_EQ(day.transit.apparentAltitudeDeg, day.transit.altitudeDeg);
  }
  for (const auto& day : Lines(kAchernar, k1990Jan1, 40.0, -90.0, -6.0, 5)) {
    EXPECT_EQ(day.rise.kind, EventKind::kNeverUp);
    EXPECT_EQ(day.set.kind, EventKind::kNeverUp);
    // Declination -57.237 at J2000, 18.2" a year more back to 1990: -57.287,
    // 7.29 degrees below the south point.
    EXPECT_NEAR(day.transit.altitudeDeg, -7.29, 0.01);
    EXPECT_FALSE(day.transit.northOfZenith);
  }
}

// The Sun of the white nights, the polar day and the polar night, on the
// table's lines and on local dates.
TEST_F(RiseSetRunTest, TwilightOfWhiteNightsPolarDayAndPolarNight) {
  struct Expected {
    double latitude, start;
    EventKind horizon;  // the rise and the set
    std::array<EventKind, kTwilightKinds> twilight;
  };
  const Expected cases[] = {
      // 60 north, June: the Sun goes down to 6.6 degrees below the horizon.
      {60.0, k1990Jun21, EventKind::kOccurs, {EventKind::kOccurs, EventKind::kAllNight, EventKind::kAllNight}},
      {75.0, k1990Jun21, EventKind::kAlwaysUp, {EventKind::kAlwaysUp, EventKind::kAlwaysUp, EventKind::kAlwaysUp}},
      // 75 north, December: it comes up to 8.4 degrees below.
      {75.0, k1990Dec21, EventKind::kNeverUp, {EventKind::kBelowDepression, EventKind::kOccurs, EventKind::kOccurs}},
      // 85 north, December 21: it stays 18.4 degrees down.
      {85.0, k1990Dec21, EventKind::kNeverUp,
       {EventKind::kBelowDepression, EventKind::kBelowDepression, EventKind::kBelowDepression}},
  };
  for (const Expected& c : cases) {
    const auto lines = Lines(kSun, c.start, c.latitude, 0.0, 0.0, 3);
    const auto dates = Dates(kSun, c.start, Observer{c.latitude, 0.0, 0.0}, 3, engine);
    for (const auto* days : {&lines, &dates}) {
      for (const DayEvents& day : *days) {
        EXPECT_EQ(day.rise.kind, c.horizon) << c.latitude;
        EXPECT_EQ(day.set.kind, c.horizon) << c.latitude;
        for (size_t k = 0; k < kTwilightKinds; ++k) {
          EXPECT_EQ(day.morning[k].kind, c.twilight[k]) << c.latitude << " " << k;
          EXPECT_EQ(day.evening[k].kind, c.twilight[k]) << c.latitude << " " << k;
          if (c.twilight[k] != EventKind::kOccurs) continue;
          // About the transit, near noon at Greenwich.
          EXPECT_LT(day.morning[k].jd, day.transit.jd);
          EXPECT_GT(day.evening[k].jd, day.transit.jd);
          EXPECT_NEAR((day.morning[k].jd + day.evening[k].jd) / 2.0, day.transit.jd, 2.0 / kMinutesPerDay);
        }
      }
    }
  }
  // Not the Sun: no twilight.
  for (const auto& day : Lines(kArcturus, k1990Jan1, 40.0, -90.0, -6.0, 2)) {
    for (size_t k = 0; k < kTwilightKinds; ++k) EXPECT_EQ(day.evening[k].kind, EventKind::kNotComputed);
  }
}

// Under kUt the places are those of UT + Delta T: with a Delta T of an hour
// the Moon has moved half a degree, and its rise by minutes.
TEST_F(RiseSetRunTest, UtConventionTakesThePlacesAtUtPlusDeltaT) {
  Engine shifted(EditionSet::BuiltIn(), Accuracy::kFull);
  shifted.SetGivenDeltaT(3600.0);
  const Observer observer{40.0, -90.0, -6.0};
  const auto ut = Dates(kMoon, k1990Mar1, observer, 5, shifted, TimeConvention::kUt);
  const auto one = Dates(kMoon, k1990Mar1, observer, 5, shifted, TimeConvention::kOneNumber);
  for (size_t d = 0; d < ut.size(); ++d) {
    for (const auto& [a, b] : {std::pair{&ut[d].rise, &one[d].rise}, std::pair{&ut[d].set, &one[d].set}}) {
      if (a->kind != EventKind::kOccurs || b->kind != EventKind::kOccurs) continue;
      EXPECT_GT(std::fabs(a->jd - b->jd) * kMinutesPerDay, 1.0);
      // The altitude at the instant, from the place an hour later.
      const Place place = shifted.PlaceOf(Body::kMoon, a->jd + 1.0 / 24.0).value;
      const double h = (shifted.SiderealTime(a->jd, 0.0, SiderealKind::kApparent) - 6.0 - place.raHours) * 15.0 *
                       kRadiansPerDegree;
      const double phi = observer.latitudeDeg * kRadiansPerDegree, dec = place.decDeg * kRadiansPerDegree;
      const double sinAltitude = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h);
      const double standard =
          (place.horizontalParallaxArcsec - place.semidiameterArcsec - kHorizonRefractionArcsec) / 3600.0;
      EXPECT_NEAR(std::asin(sinAltitude) / kRadiansPerDegree, standard, 2.0 / 3600.0) << d;
    }
  }
}

TEST_F(RiseSetRunTest, StatusesOfTheTablesEndsAndOfAbsurdValues) {
  const auto start = [&](int16_t object, const Observer& observer, double jd) {
    RiseSetRun run(TargetOfCode(object), observer, TimeConvention::kOneNumber);
    Status status = run.StartTable(engine, jd);
    DayEvents line;
    for (int k = 0; k < 3 && status == Status::kOk; ++k) status = run.NextLine(engine, line);
    return status;
  };
  const Observer here{40.0, -90.0, -6.0};
  EXPECT_EQ(start(kSun, here, 2447876.5), Status::kBeforeWindow);  // looks two days back
  EXPECT_EQ(start(kSun, here, 2447878.5), Status::kOk);
  EXPECT_EQ(start(kSun, here, 1e300), Status::kAfterWindow);
  EXPECT_EQ(start(kSun, here, -1e300), Status::kBeforeWindow);
  EXPECT_EQ(start(kSun, here, kNaN), Status::kAfterWindow);
  EXPECT_EQ(start(kEarth, here, k1990Jan1), Status::kNoPlace);
  for (const Observer& nowhere : {Observer{kNaN, 0.0, 0.0}, Observer{0.0, INFINITY, 0.0}, Observer{0.0, 0.0, kNaN}}) {
    EXPECT_EQ(start(kSun, nowhere, k1990Jan1), Status::kNoPlace);
    DayEvents day;
    EXPECT_EQ(RiseSetRun(Body::kSun, nowhere, TimeConvention::kUt).EventsOfDate(engine, k1990Jan1, day),
              Status::kNoPlace);
  }
  // Any finite site gives events.
  for (const Observer& site : {Observer{1e300, 1e300, 32767.0}, Observer{90.0, -1e300, -32768.0},
                               Observer{-90.0, 540.0, 0.0}}) {
    EXPECT_EQ(start(kSirius, site, k1990Jan1), Status::kOk) << site.latitudeDeg;
    EXPECT_EQ(start(kMoon, site, k1990Jan1), Status::kOk) << site.latitudeDeg;
  }
  // The table ends where the tables do.
  RiseSetRun run(TargetOfCode(kSirius), here, TimeConvention::kOneNumber);
  ASSERT_EQ(run.StartTable(engine, 2448262.5), Status::kOk);
  DayEvents line;
  double last = 0.0;
  int lines = 0;
  Status status = Status::kOk;
  while ((status = run.NextLine(engine, line)) == Status::kOk && lines < 40) {
    ++lines;
    last = line.greenwichTransit;
  }
  EXPECT_EQ(status, Status::kAfterWindow);
  // The search looks a day ahead, and its places stand on nodes two days apart.
  EXPECT_GE(lines, 9);
  EXPECT_GT(last, kEphemerisWindow.last - 4.0);
  EXPECT_EQ(run.NextLine(engine, line), Status::kNotConverged);  // a table that ended stays ended
  DayEvents day;
  EXPECT_EQ(run.EventsOfDate(engine, 2447875.5, day), Status::kBeforeWindow);
  EXPECT_EQ(run.EventsOfDate(engine, 2448276.5, day), Status::kAfterWindow);
  EXPECT_EQ(run.EventsOfDate(engine, k1990Jan1, day), Status::kOk);
}

// East of Greenwich a line reports the local transit that follows the
// Greenwich transit before the line's.
TEST_F(RiseSetRunTest, TransitBeforeTheLine) {
  for (const double longitude : {120.0, -120.0}) {
    RiseSetRun run(Body::kMoon, Observer{40.0, longitude, 8.0}, TimeConvention::kOneNumber);
    ASSERT_EQ(run.StartTable(engine, k1990Mar1), Status::kOk);
    double previous = kNaN;
    for (int k = 0; k < 5; ++k) {
      DayEvents line;
      ASSERT_EQ(run.NextLine(engine, line), Status::kOk);
      const double before = run.TransitBeforeLine();
      if (k == 0) {
        EXPECT_GE(line.greenwichTransit, k1990Mar1);
        EXPECT_LT(line.greenwichTransit, k1990Mar1 + 1.04);
        EXPECT_NEAR(line.greenwichTransit - before, 1.03, 0.02);
      } else {
        EXPECT_EQ(before, previous);
      }
      if (longitude > 0.0) {
        EXPECT_GT(line.transit.jd, before);
        EXPECT_LT(line.transit.jd, line.greenwichTransit);
      } else {
        EXPECT_GT(line.transit.jd, line.greenwichTransit);
      }
      previous = line.greenwichTransit;
    }
  }
}

}  // namespace

}  // namespace astrotab
