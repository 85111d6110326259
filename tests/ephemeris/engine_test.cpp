// The engine as an object the caller holds: answers that depend only on the
// arguments and the engine, engines over different editions side by side,
// and threads that each hold an engine.

#include "astrotab/engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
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
  Engine busy;
  for (size_t k = 0; k < questions.size(); ++k) {
    if (questions[k].of2027) continue;
    const Question& q = questions[k];
    Engine fresh;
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
  Engine of1990;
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
  Engine engine;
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
