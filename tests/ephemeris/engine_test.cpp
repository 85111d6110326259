// The engine as an object the caller holds: answers that depend only on the
// arguments and the engine, engines over different editions side by side,
// and threads that each hold an engine.

#include "astrotab/engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "catalog/star_catalog.h"
#include "printers.h"

namespace astrotab {

namespace {

const std::string kEdition2027 = ASTRO_EDITIONS_DIR "/edition-2027.ate";

// A place to ask for: a target, a date and the edition it belongs to.
struct Question {
  Target target;
  double jdTdt;
  bool of2027;
};

// Bit-for-bit equality of two places (NaN included).
bool SameBits(const Result<Place>& a, const Result<Place>& b) {
  return a.status == b.status && std::memcmp(&a.value, &b.value, sizeof(Place)) == 0;
}

std::shared_ptr<const EditionSet> EditionsOf2027() {
  const LoadedEdition loaded = LoadEditionFile(kEdition2027.c_str());
  EXPECT_EQ(loaded.status, EditionFileStatus::kDone);
  return EditionSet::Of(loaded.edition);
}

// Bodies and built-in stars at dates of 1990 and 2027, interleaved and in
// no order, so that every call follows an unrelated one.
std::vector<Question> Questions(int count) {
  const StarCatalog page = MakeBuiltInCatalog(kBuiltInStars);
  std::mt19937 random(20261221);
  std::uniform_int_distribution<int> body(0, 10);
  std::uniform_int_distribution<int> slot(1, kCatalogPageSize);
  std::uniform_real_distribution<double> day(2.0, 398.0);
  std::vector<Question> questions;
  for (int k = 0; k < count; ++k) {
    const bool of2027 = k % 2 == 1;
    const double first = of2027 ? EditionWindow(2027).first : EditionWindow(1990).first;
    Target target = Body::kMars;
    if (k % 5 == 4) {
      target = StarOf(page.Get(slot(random)));
    } else {
      const int b = body(random);
      target = static_cast<Body>(b == 3 ? 10 : b);  // not the Earth
    }
    questions.push_back({target, first + day(random), of2027});
  }
  return questions;
}

// Every question answered by the engine of its edition.
std::vector<Result<Place>> Answer(const std::vector<Question>& questions, Engine& of1990, Engine& of2027) {
  std::vector<Result<Place>> answers;
  answers.reserve(questions.size());
  for (const Question& q : questions) answers.push_back((q.of2027 ? of2027 : of1990).PlaceOf(q.target, q.jdTdt));
  return answers;
}

TEST(Engine, FourThreadsWithEnginesOfTheirOwnGiveTheBitsOfOne) {
  const std::vector<Question> questions = Questions(10000);
  const auto editions2027 = EditionsOf2027();
  const auto editions1990 = EditionSet::BuiltIn();
  Engine alone1990(editions1990);
  Engine alone2027(editions2027);
  const std::vector<Result<Place>> expected = Answer(questions, alone1990, alone2027);
  for (const Result<Place>& answer : expected) ASSERT_TRUE(answer.Ok());

  constexpr int kThreads = 4;
  std::array<std::vector<Result<Place>>, kThreads> got;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // The editions are shared; the engines are not.
      Engine of1990(editions1990);
      Engine of2027(editions2027);
      got[static_cast<size_t>(t)] = Answer(questions, of1990, of2027);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(got[static_cast<size_t>(t)].size(), expected.size());
    int differing = 0;
    for (size_t k = 0; k < expected.size(); ++k) differing += !SameBits(got[static_cast<size_t>(t)][k], expected[k]);
    EXPECT_EQ(differing, 0) << "thread " << t;
  }
}

// At full accuracy the answer is that of a fresh engine, whatever the engine
// was asked before: a day earlier, a star at the same instant, another body.
TEST(Engine, AFullAccuracyPlaceHasTheSameBitsAfterAnyOtherCall) {
  const std::vector<Question> questions = Questions(600);
  Engine busy{EditionSet::BuiltIn()};
  for (size_t k = 0; k < questions.size(); ++k) {
    if (questions[k].of2027) continue;
    const Question& q = questions[k];
    Engine fresh{EditionSet::BuiltIn()};
    const Result<Place> first = fresh.PlaceOf(q.target, q.jdTdt);
    // Unrelated calls just before, near the same date.
    busy.PlaceOf(Body::kSun, q.jdTdt - 0.9);
    busy.PlaceOf(questions[(k + 7) % questions.size()].target, q.jdTdt + 1e-9);
    busy.Precess(2451545.0, Vector3{1.0, 0.0, 0.0}, q.jdTdt + 2e-7);
    busy.Nutate(q.jdTdt - 0.2, Vector3{0.0, 1.0, 0.0});
    ASSERT_TRUE(SameBits(busy.PlaceOf(q.target, q.jdTdt), first)) << k;
  }
}

// One process, two editions: an engine over the 2027 edition does not take
// the 1990 one's place away, and one engine over a set holding both serves
// each date from its own edition.
TEST(Engine, EnginesOfTwoEditionsAndASetOfBoth) {
  const auto editions2027 = EditionsOf2027();
  Engine of1990{EditionSet::BuiltIn()};
  Engine of2027(editions2027);
  const double jd1990 = 2448000.5;
  const double jd2027 = 2461500.5;
  const Result<Place> mars1990 = of1990.PlaceOf(Body::kMars, jd1990);
  const Result<Place> mars2027 = of2027.PlaceOf(Body::kMars, jd2027);
  ASSERT_TRUE(mars1990.Ok());
  ASSERT_TRUE(mars2027.Ok());
  EXPECT_EQ(of2027.PlaceOf(Body::kMars, jd1990).status, Status::kBeforeWindow);
  EXPECT_EQ(of1990.PlaceOf(Body::kMars, jd2027).status, Status::kAfterWindow);

  auto both = std::make_shared<const EditionSet>(std::vector<std::shared_ptr<const Edition>>{SharedBuiltInEdition()},
                                                 std::vector<std::shared_ptr<const Edition>>{
                                                     std::shared_ptr<const Edition>(editions2027, &editions2027->Primary())});
  Engine either(both);
  EXPECT_TRUE(SameBits(either.PlaceOf(Body::kMars, jd1990), mars1990));
  EXPECT_TRUE(SameBits(either.PlaceOf(Body::kMars, jd2027), mars2027));
  EXPECT_EQ(either.PlaceOf(Body::kMars, 2455000.5).status, Status::kAfterWindow);  // between the windows
  EXPECT_EQ(both->First(), EditionWindow(1990).first);
  EXPECT_EQ(both->Last(), EditionWindow(2027).last);
}

TEST(Engine, PositionsOfTheTablesAndUnknownBodies) {
  Engine engine{EditionSet::BuiltIn()};
  const Result<StateVector> earth = engine.Position(Body::kEarth, 2448000.5, Origin::kBarycentre);
  ASSERT_TRUE(earth.Ok());
  EXPECT_GT(earth.value.velocity[0] * earth.value.velocity[0] + earth.value.velocity[1] * earth.value.velocity[1], 0.0);
  const Result<StateVector> sun = engine.Position(Body::kSun, 2448000.5, Origin::kSun);
  EXPECT_EQ(sun.value.position, (Vector3{0.0, 0.0, 0.0}));
  EXPECT_EQ(engine.Position(static_cast<Body>(11), 2448000.5).status, Status::kUnknownTarget);
  EXPECT_EQ(engine.PlaceOf(static_cast<Body>(-1), 2448000.5).status, Status::kUnknownTarget);
  EXPECT_EQ(engine.PlaceOf(Body::kEarth, 2448000.5).status, Status::kNoPlace);
}

}  // namespace

}  // namespace astrotab

namespace astrotab {

namespace {

// Angle between two places, milliarcseconds.
double SeparationMas(const Place& a, const Place& b) {
  constexpr double kRadiansPerHour = 0.2617993877991494;
  constexpr double kRadiansPerDegree = 0.017453292519943295;
  const double ra1 = a.raHours * kRadiansPerHour, ra2 = b.raHours * kRadiansPerHour;
  const double d1 = a.decDeg * kRadiansPerDegree, d2 = b.decDeg * kRadiansPerDegree;
  const double x = std::cos(d1) * std::cos(ra1) - std::cos(d2) * std::cos(ra2);
  const double y = std::cos(d1) * std::sin(ra1) - std::cos(d2) * std::sin(ra2);
  const double z = std::sin(d1) - std::sin(d2);
  return 2.0 * std::asin(std::sqrt(x * x + y * y + z * z) / 2.0) * 206264806.2470964;
}

std::shared_ptr<const Edition> EditionOf(int year) {
  const LoadedEdition loaded =
      LoadEditionFile((std::string(ASTRO_EDITIONS_DIR) + "/edition-" + std::to_string(year) + ".ate").c_str());
  EXPECT_EQ(loaded.status, EditionFileStatus::kDone) << year;
  return loaded.edition;
}

// The shipped set: the built-in 1990 edition inside its window, a DE405
// edition for every other date of 1960 December 15 to 2060 January 19.
TEST(ShippedEditions, EveryDateOfTheCenturyHasItsEdition) {
  const auto shipped = LoadShippedEditions(ASTRO_EDITIONS_DIR);
  ASSERT_EQ(shipped->Size(), 100u);
  EXPECT_EQ(shipped->First(), EditionWindow(1961).first);
  EXPECT_EQ(shipped->Last(), EditionWindow(2059).last);
  EXPECT_EQ(shipped->For(2448000.5), &BuiltInEdition());  // inside the 1990 window: DE200
  EXPECT_EQ(shipped->For(EditionWindow(1990).first - 0.5)->year, 1989);
  EXPECT_EQ(shipped->For(2463230.5)->year, 2031);  // 2031 Dec 30, nearer the middle of 2031
  EXPECT_EQ(shipped->For(2463233.5)->year, 2032);  // 2032 Jan 2
  EXPECT_EQ(shipped->Check(EditionWindow(1961).first - 0.01), Status::kBeforeWindow);
  EXPECT_EQ(shipped->Check(EditionWindow(2059).last + 0.01), Status::kAfterWindow);

  Engine engine(shipped);
  Engine builtIn(EditionSet::BuiltIn());
  EXPECT_TRUE(SameBits(engine.PlaceOf(Body::kMars, 2448000.5), builtIn.PlaceOf(Body::kMars, 2448000.5)));
  EXPECT_TRUE(engine.PlaceOf(Body::kMoon, 2437283.5 + 0.2).Ok());  // 1960 Dec 15
  EXPECT_TRUE(engine.PlaceOf(Body::kMoon, 2473476.5).Ok());        // 2060 Jan 18
}

// A folder's editions are read when a date needs them; a damaged file
// serves no date, and its neighbours serve what their windows reach.
TEST(ShippedEditions, ADamagedFileOfTheFolderServesNoDate) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("astro_editions_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (int year : {2030, 2032}) {
    fs::copy_file(std::string(ASTRO_EDITIONS_DIR) + "/edition-" + std::to_string(year) + ".ate",
                  folder / ("edition-" + std::to_string(year) + ".ate"), fs::copy_options::overwrite_existing);
  }
  std::ofstream(folder / "edition-2031.ate") << "not an edition";
  const auto set = EditionSet::WithFolder({}, folder.string());
  EXPECT_EQ(set->Size(), 3u);
  EXPECT_EQ(set->For(EditionWindow(2031).middle), nullptr);
  EXPECT_EQ(set->Check(EditionWindow(2031).middle), Status::kAfterWindow);
  EXPECT_EQ(set->For(EditionWindow(2031).first + 10.0)->year, 2030);  // 2031 January 5: 2030's window
  EXPECT_EQ(set->For(EditionWindow(2032).first + 1.0)->year, 2032);
  EXPECT_EQ(set->Primary().year, 2030);
  fs::remove_all(folder);
}

// Only regular files of the editions' names count: a folder or a stray file
// of another name serves nothing, a link to an edition serves its year.
TEST(ShippedEditions, TheFolderHoldsTheEditionsByTheirNames) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("astro_edition_names_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string source = std::string(ASTRO_EDITIONS_DIR) + "/edition-2040.ate";
  fs::copy_file(source, folder / "edition-2040.ate", fs::copy_options::overwrite_existing);
  fs::create_directories(folder / "edition-2041.ate");
  fs::copy_file(source, folder / "edition-2042.ate.tmp", fs::copy_options::overwrite_existing);
  fs::create_symlink(source, folder / "edition-2043.ate");
  const auto set = EditionSet::WithFolder({}, folder.string());
  EXPECT_EQ(set->Size(), 2u);
  EXPECT_EQ(set->First(), EditionWindow(2040).first);
  EXPECT_EQ(set->Last(), EditionWindow(2043).last);
  EXPECT_EQ(set->For(EditionWindow(2040).middle)->year, 2040);
  fs::remove_all(folder);
}

// Where two DE405 editions overlap (December 15 to January 19) they give the
// same places within 1 mas, so a table that runs over a year's end has no
// seam worth a printed digit.
TEST(ShippedEditions, NeighbouringEditionsAgreeWhereTheyOverlap) {
  for (int year : {1970, 2000, 2031, 2058}) {
    Engine earlier(EditionSet::Of(EditionOf(year)));
    Engine later(EditionSet::Of(EditionOf(year + 1)));
    const double first = EditionWindow(year + 1).first + 1.0;  // Dec 16, after the light time
    double largest = 0.0;
    for (double jd = first; jd < EditionWindow(year).last; jd += 0.37) {
      for (Body body : {Body::kSun, Body::kMoon, Body::kMars, Body::kVenus, Body::kJupiter}) {
        const Result<Place> a = earlier.PlaceOf(body, jd);
        const Result<Place> b = later.PlaceOf(body, jd);
        ASSERT_TRUE(a.Ok() && b.Ok()) << year << " " << jd;
        largest = std::max(largest, SeparationMas(a.value, b.value));
      }
    }
    EXPECT_LT(largest, 1.0) << year << "/" << year + 1;
  }
}

constexpr Body kEveryBody[] = {Body::kSun,    Body::kMoon,   Body::kMercury, Body::kVenus,   Body::kMars,
                                Body::kJupiter, Body::kSaturn, Body::kUranus,  Body::kNeptune, Body::kPluto};

// Where the set hands one year's edition to the next (halfway between their
// middles), the jump is below 1 mas for every body and every year.
TEST(ShippedEditions, TheSwitchBetweenDE405EditionsIsBelowOneMas) {
  double largest = 0.0;
  for (int year = kFirstEditionYear; year < kLastEditionYear; ++year) {
    if (year == kBuiltInEditionYear - 1 || year == kBuiltInEditionYear) continue;  // the DE200 seam: below
    Engine earlier(EditionSet::Of(EditionOf(year)));
    Engine later(EditionSet::Of(EditionOf(year + 1)));
    const double jd = (EditionWindow(year).middle + EditionWindow(static_cast<int16_t>(year + 1)).middle) / 2.0;
    for (Body body : kEveryBody) {
      const Result<Place> a = earlier.PlaceOf(body, jd);
      const Result<Place> b = later.PlaceOf(body, jd);
      ASSERT_TRUE(a.Ok() && b.Ok()) << year;
      largest = std::max(largest, SeparationMas(a.value, b.value));
    }
  }
  EXPECT_LT(largest, 1.0);
  RecordProperty("largest_jump_mas", std::to_string(largest));
}

// At the ends of the built-in window the places change from DE200 to DE405
// (the neighbouring editions of 1989 and 1991) by the difference of the two
// ephemerides, which ERFA on the raw JPL files gives as 4 to 20 mas for the
// Sun, the Moon, Mercury, Venus and Mars, 0.12" to 0.15" for Jupiter and
// Saturn, 0.31" for Uranus, 0.47" to 0.49" for Neptune and 1.7" to 1.9" for
// Pluto, a day inside either end.
TEST(ShippedEditions, TheSeamAtTheEndsOfTheBuiltInWindowIsDE200AgainstDE405) {
  struct Bound {
    Body body;
    double lowestMas, highestMas;
  };
  const Bound bounds[] = {{Body::kSun, 4.0, 10.5},     {Body::kMoon, 18.0, 21.0},     {Body::kMercury, 3.5, 7.0},
                          {Body::kVenus, 7.5, 10.0},   {Body::kMars, 5.5, 9.0},       {Body::kJupiter, 125.0, 160.0},
                          {Body::kSaturn, 110.0, 150.0}, {Body::kUranus, 300.0, 330.0}, {Body::kNeptune, 460.0, 500.0},
                          {Body::kPluto, 1700.0, 1960.0}};
  Engine builtIn(EditionSet::BuiltIn());
  Engine before(EditionSet::Of(EditionOf(1989)));
  Engine after(EditionSet::Of(EditionOf(1991)));
  for (const auto& [jd, neighbour] : {std::pair<double, Engine*>{EditionWindow(1990).first + 1.0, &before},
                                     {EditionWindow(1990).last - 1.0, &after}}) {
    for (const Bound& bound : bounds) {
      const Result<Place> a = builtIn.PlaceOf(bound.body, jd);
      const Result<Place> b = neighbour->PlaceOf(bound.body, jd);
      ASSERT_TRUE(a.Ok() && b.Ok()) << jd;
      const double seam = SeparationMas(a.value, b.value);
      EXPECT_GT(seam, bound.lowestMas) << jd << " " << static_cast<int>(bound.body);
      EXPECT_LT(seam, bound.highestMas) << jd << " " << static_cast<int>(bound.body);
    }
  }
}

// The barycentres of DE200 and DE405 lie 860 km apart: a place whose Earth
// came from one and whose planet from the other would be an arcsecond off.
// Where a retarded date crosses the end of the built-in window, the whole
// place comes from one edition, to the bit.
TEST(ShippedEditions, OnePlaceTakesEveryPositionFromOneEdition) {
  Engine shipped(LoadShippedEditions(ASTRO_EDITIONS_DIR));
  Engine builtIn(EditionSet::BuiltIn());
  Engine of1989(EditionSet::Of(EditionOf(1989)));
  Engine of1991(EditionSet::Of(EditionOf(1991)));
  for (PlaceKind kind : {PlaceKind::kApparent, PlaceKind::kAstrometric}) {
    for (Body body : kEveryBody) {
      // 1991 January 19.0 TDT is 0.44 ms of TDB past the built-in tables,
      // though the light left the body inside them: all from 1991.
      const double last = EditionWindow(1990).last;
      EXPECT_TRUE(SameBits(shipped.PlaceOf(body, last, kind), of1991.PlaceOf(body, last, kind)))
          << static_cast<int>(body);
      // 1989 December 15.01: the Earth inside the built-in tables; the light
      // that reaches it left Mars to Pluto before them (at least 17 minutes
      // earlier): all from 1989. The Sun, the Moon, Mercury and Venus are
      // nearer: all from the built-in tables.
      const double first = EditionWindow(1990).first + 0.01;
      const bool beyond = body >= Body::kMars && body <= Body::kPluto;
      Engine& alone = beyond ? of1989 : builtIn;
      EXPECT_TRUE(SameBits(shipped.PlaceOf(body, first, kind), alone.PlaceOf(body, first, kind)))
          << static_cast<int>(body);
    }
  }
}

// The edition for a span of dates: the preferred ones first, then the
// yearly one nearest by its middle among those that hold the whole span.
TEST(EditionSet, TheEditionForASpanOfDates) {
  const auto shipped = LoadShippedEditions(ASTRO_EDITIONS_DIR);
  const double first = EditionWindow(1990).first;
  EXPECT_EQ(shipped->ForSpan(first, first + 1.0, first + 1.0), &BuiltInEdition());
  EXPECT_EQ(shipped->ForSpan(first - 0.2, first + 0.01, first + 0.01)->year, 1989);
  const double last = EditionWindow(1990).last;
  EXPECT_EQ(shipped->ForSpan(last - 0.2, last + 0.01, last + 0.01)->year, 1991);
  // 2031 December 31: 2031 by the middle, 2032 when the span needs January 20.
  const double newYear = 2463231.5;
  EXPECT_EQ(shipped->ForSpan(newYear, newYear, newYear)->year, 2031);
  EXPECT_EQ(shipped->ForSpan(newYear, EditionWindow(2031).last + 1.0, newYear)->year, 2032);
  EXPECT_EQ(shipped->ForSpan(EditionWindow(1961).first - 0.1, EditionWindow(1961).first + 1.0, 2437300.5), nullptr);
  EXPECT_EQ(shipped->ForSpan(std::nan(""), 2450000.5, 2450000.5), nullptr);
}

}  // namespace

}  // namespace astrotab
