// Edition files: the shipped editions read back, every kind of damage and
// forgery refused, and the engine evaluating and checking dates with the
// edition in use.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "astrotab/edition.h"
#include "astrotab/engine.h"
#include "ephemeris/edition_file.h"
#include "ephemeris/ephemeris_position.h"

namespace astrotab {

namespace {

const std::string kEdition2027 = ASTRO_EDITIONS_DIR "/edition-2027.ate";

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts a new hash in the last eight bytes, as a careful forger would.
void Rehash(std::vector<unsigned char>& bytes) {
  const uint64_t hash = EditionChecksum(std::span<const unsigned char>(bytes.data(), bytes.size() - 8));
  for (std::size_t i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<unsigned char>(hash >> (8 * i));
}

void PutDouble(std::vector<unsigned char>& bytes, std::size_t at, double value) { std::memcpy(&bytes[at], &value, 8); }
double GetDouble(const std::vector<unsigned char>& bytes, std::size_t at) {
  double value = 0.0;
  std::memcpy(&value, &bytes[at], 8);
  return value;
}
// The Earth's X block: after the Sun (120), Mercury (600) and Venus (120) doubles.
constexpr std::size_t kEarthXAt = kEditionHeaderSize + 8 * (120 + 600 + 120);

// Where a table's X block starts in the file: after the blocks of the tables
// before it.
std::size_t TableAt(int index) {
  std::size_t doubles = 0;
  for (int i = 0; i < index; ++i) {
    const EditionTableShape& shape = kEditionTableShapes[static_cast<std::size_t>(i)];
    doubles += static_cast<std::size_t>(3 * shape.subIntervals * shape.fullCount);
  }
  return kEditionHeaderSize + 8 * doubles;
}

// Multiplies every coefficient of a table by `factor`.
void ScaleTable(std::vector<unsigned char>& bytes, int index, double factor) {
  const EditionTableShape& shape = kEditionTableShapes[static_cast<std::size_t>(index)];
  const std::size_t at = TableAt(index);
  for (int i = 0; i < 3 * shape.subIntervals * shape.fullCount; ++i) {
    const std::size_t where = at + 8 * static_cast<std::size_t>(i);
    PutDouble(bytes, where, GetDouble(bytes, where) * factor);
  }
}

EditionFileStatus Parse(const std::vector<unsigned char>& bytes, Edition& edition,
                        int16_t expectedYear = kAnyEditionYear) {
  static std::array<double, kEditionCoefficientCount> storage;
  return ParseEditionFile(std::span<const unsigned char>(bytes.data(), bytes.size()), expectedYear, edition,
                          storage);
}

TEST(EditionFile, TheCommitted2027EditionReadsBack) {
  const auto bytes = ReadBytes(kEdition2027);
  ASSERT_EQ(bytes.size(), kEditionFileSize);
  Edition edition;
  ASSERT_EQ(Parse(bytes, edition), EditionFileStatus::kDone);
  EXPECT_EQ(edition.year, 2027);
  EXPECT_EQ(edition.Source(), "DE405");
  // 2026 December 15.0 and 2028 January 19.0 (by hand: JD 2461389.5 is
  // 2026 December 15, 400 days on is 2028 January 19).
  EXPECT_EQ(edition.window.first, 2461389.5);
  EXPECT_EQ(edition.window.last, 2461789.5);
  EXPECT_EQ(edition.window.middle, 2461589.5);
  EXPECT_EQ(edition.window.half, 200.0);
  // The last measurement, 2026 October 1 (69.2065 s), carried on at the rate
  // of the year before (+0.1156 s) for 0.75 year to July 1, 2027.
  EXPECT_NEAR(edition.deltaT, 69.2065 + 0.1156 * 0.75, 0.0006);
  EXPECT_EQ(edition.deltaTKind, DeltaTKind::kExtrapolated);
  EXPECT_NEAR(edition.deltaTUncertainty, 0.3 * 0.75, 0.0006);
  for (std::size_t i = 0; i < kEditionTableShapes.size(); ++i) {
    EXPECT_EQ(edition.tables[i].fullCount, kEditionTableShapes[i].fullCount) << i;
    EXPECT_EQ(edition.tables[i].reducedCount, kEditionTableShapes[i].reducedCount) << i;
  }
}

// The shapes every edition file must have are those of the generated tables.
TEST(EditionFile, TheBuiltInEditionHasTheShapesOfEveryEdition) {
  const Edition& builtIn = BuiltInEdition();
  EXPECT_EQ(builtIn.year, 1990);
  EXPECT_EQ(builtIn.Source(), "DE200");
  EXPECT_EQ(builtIn.deltaT, 57.1);
  for (std::size_t i = 0; i < kEditionTableShapes.size(); ++i) {
    EXPECT_EQ(builtIn.tables[i].fullCount, kEditionTableShapes[i].fullCount) << i;
    EXPECT_EQ(builtIn.tables[i].reducedCount, kEditionTableShapes[i].reducedCount) << i;
  }
  // Two of the stored coefficients, by table position (Earth sub-interval 0, Pluto).
  EXPECT_NEAR(builtIn.tables[kEarthTableIndex].coefficients[0], -0.966727450021, 5e-12);
  EXPECT_NEAR(builtIn.tables[kPlutoTableIndex].coefficients[0], -39.0512138493, 1e-10);
}

TEST(EditionFile, TheBuiltInWindowIsThatOfItsYear) {
  const EphemerisWindow w = EditionWindow(kBuiltInEditionYear);
  EXPECT_EQ(w.first, kEphemerisWindow.first);
  EXPECT_EQ(w.last, kEphemerisWindow.last);
  EXPECT_EQ(w.middle, kEphemerisWindow.middle);
  EXPECT_EQ(w.half, kEphemerisWindow.half);
  // After a leap year's February the 400 days end a day earlier: 2028 is
  // leap, so 2027 December 15 + 400 days is 2029 January 18.
  EXPECT_EQ(EditionWindow(2028).first, 2461754.5);
  EXPECT_EQ(EditionWindow(2028).last, 2462154.5);
}

struct Damage {
  const char* what;
  std::function<void(std::vector<unsigned char>&)> apply;
  bool rehash;  // a new hash afterwards, as a careful forger would put
  EditionFileStatus expected;
};

TEST(EditionFile, EveryDamageIsRefused) {
  const auto good = ReadBytes(kEdition2027);
  ASSERT_EQ(good.size(), kEditionFileSize);
  const double nan = std::nan("");
  const std::vector<Damage> cases = {
      {"empty", [](auto& b) { b.clear(); }, false, EditionFileStatus::kNotAnEdition},
      {"magic", [](auto& b) { b[0] = 'X'; }, false, EditionFileStatus::kNotAnEdition},
      {"version 2", [](auto& b) { b[8] = 2; }, true, EditionFileStatus::kUnknownVersion},
      {"truncated", [](auto& b) { b.resize(b.size() - 1); }, false, EditionFileStatus::kWrongSize},
      {"one byte more", [](auto& b) { b.push_back(0); }, false, EditionFileStatus::kWrongSize},
      {"header only", [](auto& b) { b.resize(kEditionHeaderSize); }, false, EditionFileStatus::kWrongSize},
      {"a coefficient bit", [](auto& b) { b[5000] ^= 1; }, false, EditionFileStatus::kDamaged},
      {"the hash", [](auto& b) { b.back() ^= 0x80; }, false, EditionFileStatus::kDamaged},
      {"year 2028", [](auto& b) { b[12] = 2028 & 0xFF; }, true, EditionFileStatus::kInconsistent},
      {"year 1900", [](auto& b) { b[12] = 1900 & 0xFF; b[13] = 1900 >> 8; }, true, EditionFileStatus::kInconsistent},
      {"source DE406", [](auto& b) { b[20] = '6'; }, true, EditionFileStatus::kInconsistent},
      {"window half 201", [](auto& b) { PutDouble(b, 56, 201.0); }, true, EditionFileStatus::kInconsistent},
      {"Delta T NaN", [nan](auto& b) { PutDouble(b, 64, nan); }, true, EditionFileStatus::kInconsistent},
      {"Delta T -1", [](auto& b) { PutDouble(b, 64, -1.0); }, true, EditionFileStatus::kInconsistent},
      {"Delta T kind 7", [](auto& b) { b[80] = 7; }, true, EditionFileStatus::kInconsistent},
      {"11 tables", [](auto& b) { b[84] = 11; }, true, EditionFileStatus::kInconsistent},
      {"Mercury count 199", [](auto& b) { b[96] = 199; }, true, EditionFileStatus::kInconsistent},
      {"a coefficient infinite", [](auto& b) { PutDouble(b, kEarthXAt + 8, INFINITY); }, true,
       EditionFileStatus::kInconsistent},
      // The Earth's second series moved by 2e-6 AU: it no longer meets the first.
      {"Earth series shifted", [](auto& b) { PutDouble(b, kEarthXAt + 8 * 50, GetDouble(b, kEarthXAt + 8 * 50) + 2e-6); },
       true, EditionFileStatus::kDiscontinuous},
      // Every coefficient zero: the Earth at the barycentre.
      {"all zero", [](auto& b) { std::fill(b.begin() + kEditionHeaderSize, b.end() - 8, 0); }, true,
       EditionFileStatus::kOutOfBounds},
      // One absurd Mars coefficient: places light years away, light times
      // that leave the window.
      {"Mars coefficient 1e300", [](auto& b) { PutDouble(b, TableAt(kMarsTableIndex) + 8 * 4, 1e300); }, true,
       EditionFileStatus::kOutOfBounds},
      // Mars 2 AU further out along X (c1 has half weight): beyond its orbit.
      {"Mars moved 2 AU", [](auto& b) { PutDouble(b, TableAt(kMarsTableIndex), GetDouble(b, TableAt(kMarsTableIndex)) + 4.0); },
       true, EditionFileStatus::kOutOfBounds},
      // A last Mercury term of 0.01 AU: the distance stays near its range,
      // the speed (199^2 times 0.01 AU over 200 days, 2 AU a day) does not.
      {"Mercury wiggle", [](auto& b) { PutDouble(b, TableAt(kMercuryTableIndex) + 8 * 199, 0.01); }, true,
       EditionFileStatus::kOutOfBounds},
      {"Pluto at 60 AU", [](auto& b) { ScaleTable(b, kPlutoTableIndex, 60.0 / 35.0); }, true,
       EditionFileStatus::kOutOfBounds},
      {"Saturn for Jupiter", [](auto& b) { ScaleTable(b, kJupiterTableIndex, 9.5 / 5.2); }, true,
       EditionFileStatus::kOutOfBounds},
      {"the Sun 0.1 AU off the barycentre", [](auto& b) { ScaleTable(b, kSunTableIndex, 20.0); }, true,
       EditionFileStatus::kOutOfBounds},
      {"the Earth's velocity doubled", [](auto& b) { ScaleTable(b, kEarthVelocityTableIndex, 2.0); }, true,
       EditionFileStatus::kOutOfBounds},
      {"the Moon twice as far", [](auto& b) { ScaleTable(b, kMoonTableIndex, 2.0); }, true,
       EditionFileStatus::kOutOfBounds},
      // Venus's orbit kept, its speed not: the first terms alone do not
      // follow a planet of 225 days.
      {"Venus standing still", [](auto& b) {
         const std::size_t at = TableAt(kVenusTableIndex);
         for (int axis = 0; axis < 3; ++axis) {
           for (int j = 1; j < 40; ++j) PutDouble(b, at + 8 * static_cast<std::size_t>(axis * 40 + j), 0.0);
         }
         PutDouble(b, at, 2.0 * 0.72);
         PutDouble(b, at + 8 * 40, 0.0);
         PutDouble(b, at + 8 * 80, 0.0);
       },
       true, EditionFileStatus::kOutOfBounds},
  };
  for (const Damage& c : cases) {
    auto bytes = good;
    c.apply(bytes);
    if (c.rehash) Rehash(bytes);
    Edition edition;
    edition.year = -1;
    EXPECT_EQ(Parse(bytes, edition), c.expected) << c.what;
    EXPECT_EQ(edition.year, -1) << c.what << ": the edition was filled";
  }
}

// A sound edition asked for as another year's (a file renamed) is refused;
// asked for as any year's (a file the user names) it is read.
TEST(EditionFile, TheYearMustBeTheOneAskedFor) {
  const auto bytes = ReadBytes(kEdition2027);
  Edition edition;
  edition.year = -1;
  EXPECT_EQ(Parse(bytes, edition, 2030), EditionFileStatus::kWrongYear);
  EXPECT_EQ(edition.year, -1);
  EXPECT_EQ(Parse(bytes, edition, 2027), EditionFileStatus::kDone);
  EXPECT_EQ(edition.year, 2027);
  EXPECT_EQ(Parse(bytes, edition, kAnyEditionYear), EditionFileStatus::kDone);
  // Damage is told before the year.
  auto damaged = bytes;
  damaged[5000] ^= 1;
  EXPECT_EQ(Parse(damaged, edition, 2030), EditionFileStatus::kDamaged);
}

// Every shipped edition passes every check for its own year: the bounds are
// wide enough for all of them.
TEST(EditionFile, EveryShippedEditionIsSound) {
  for (int year = kFirstEditionYear; year <= kLastEditionYear; ++year) {
    const auto bytes = ReadBytes(ASTRO_EDITIONS_DIR "/edition-" + std::to_string(year) + ".ate");
    ASSERT_EQ(bytes.size(), kEditionFileSize) << year;
    Edition edition;
    ASSERT_EQ(Parse(bytes, edition, static_cast<int16_t>(year)), EditionFileStatus::kDone) << year;
    EXPECT_EQ(edition.Source(), "DE405") << year;
    EXPECT_EQ(edition.window.first, EditionWindow(static_cast<int16_t>(year)).first) << year;
  }
}

// The built-in 1990 tables (DE200) written as an edition file pass the bounds
// too: they are not DE405's.
TEST(EditionFile, TheBuiltInTablesAsAFileAreSound) {
  auto bytes = ReadBytes(kEdition2027);
  ASSERT_EQ(bytes.size(), kEditionFileSize);
  const Edition& builtIn = BuiltInEdition();
  const int32_t year = kBuiltInEditionYear;
  std::memcpy(&bytes[12], &year, 4);
  std::memcpy(&bytes[16], "DE200", 5);
  PutDouble(bytes, 32, builtIn.window.last);
  PutDouble(bytes, 40, builtIn.window.first);
  PutDouble(bytes, 48, builtIn.window.middle);
  PutDouble(bytes, 56, builtIn.window.half);
  std::size_t at = kEditionHeaderSize;
  for (std::size_t i = 0; i < kEditionTableShapes.size(); ++i) {
    const EditionTableShape& shape = kEditionTableShapes[i];
    for (int k = 0; k < 3 * shape.subIntervals * shape.fullCount; ++k, at += 8) {
      PutDouble(bytes, at, builtIn.tables[i].coefficients[k]);
    }
  }
  Rehash(bytes);
  Edition edition;
  EXPECT_EQ(Parse(bytes, edition, kBuiltInEditionYear), EditionFileStatus::kDone);
  EXPECT_EQ(edition.Source(), "DE200");
}

TEST(EditionFile, OnlyRegularFilesAreRead) {
  std::array<double, kEditionCoefficientCount> storage{};
  Edition edition;
  EXPECT_EQ(ReadEditionFile("/nonexistent/edition.ate", kAnyEditionYear, edition, storage),
            EditionFileStatus::kCannotOpen);
  EXPECT_EQ(ReadEditionFile(ASTRO_TEST_DATA_DIR, kAnyEditionYear, edition, storage), EditionFileStatus::kNotRegular);
  const std::string fifo = (std::filesystem::temp_directory_path() / ("edition-fifo-" + std::to_string(getpid()))).string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadEditionFile(fifo.c_str(), kAnyEditionYear, edition, storage), EditionFileStatus::kNotRegular);  // and no wait
  std::filesystem::remove(fifo);
  EXPECT_EQ(ReadEditionFile(kEdition2027.c_str(), 2027, edition, storage), EditionFileStatus::kDone);
  EXPECT_EQ(ReadEditionFile(kEdition2027.c_str(), 2028, edition, storage), EditionFileStatus::kWrongYear);
}

// An engine over the 2027 edition file: its window.
class EngineOf2027 : public ::testing::Test {
 protected:
  void SetUp() override {
    const LoadedEdition loaded = LoadEditionFile(kEdition2027.c_str());
    ASSERT_EQ(loaded.status, EditionFileStatus::kDone);
    edition = loaded.edition;
    engine = std::make_unique<Engine>(EditionSet::Of(edition));
  }
  std::shared_ptr<const Edition> edition;
  std::unique_ptr<Engine> engine;
};

TEST_F(EngineOf2027, WindowEndsAreTheEditions) {
  EXPECT_EQ(engine->Editions().Primary().year, 2027);
  Vector3 p{7.0, 7.0, 7.0}, v{7.0, 7.0, 7.0};
  for (const double jd : {2461389.5, 2461789.5, 2461435.5 /* a sub-interval boundary */}) {
    EXPECT_EQ(EphemerisPosition(*engine, jd, kEarth, Origin::kBarycentre, p, v), Status::kOk) << jd;
    // The Earth about the barycentre: 0.983 to 1.017 AU from the Sun, which is
    // up to 0.01 AU from the barycentre; about a degree a day.
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 0.028) << jd;
    EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 0.0172, 0.0005) << jd;
  }

  const Vector3 before = p;
  EXPECT_EQ(EphemerisPosition(*engine, 2461389.49, kMars, Origin::kBarycentre, p, v), Status::kBeforeWindow);
  EXPECT_EQ(EphemerisPosition(*engine, 2461789.51, kMoon, Origin::kSun, p, v), Status::kAfterWindow);
  EXPECT_EQ(p, before);
  // A date of 1990 is outside the 2027 window.
  EXPECT_EQ(EphemerisPosition(*engine, 2447892.5, kSun, Origin::kBarycentre, p, v), Status::kBeforeWindow);
}

TEST_F(EngineOf2027, ARefusedFileGivesNoEdition) {
  const LoadedEdition missing = LoadEditionFile("/nonexistent.ate");
  EXPECT_EQ(missing.status, EditionFileStatus::kCannotOpen);
  EXPECT_EQ(missing.edition, nullptr);
  EXPECT_EQ(BuiltInEdition().year, 1990);
  EXPECT_EQ(BuiltInEdition().deltaT, 57.1);
  EXPECT_EQ(LoadEditionFile(kEdition2027.c_str(), 2031).status, EditionFileStatus::kWrongYear);
  EXPECT_EQ(LoadEditionFile(kEdition2027.c_str(), 2027).status, EditionFileStatus::kDone);
}

// Delta T is that of the instant, not the edition's value of July 1, worked
// out by hand from the rows of tools/data/delta_t.csv.
TEST_F(EngineOf2027, DeltaTIsThatOfTheDateUnlessOneIsGiven) {
  // After the last row (2026-10 69.2065 s, JD 2461314.5) at the rate of the
  // twelve months before it (2025-10 69.0909 s, 365 days earlier): 2027 July
  // 4 is 276 days on; the uncertainty 0.3 s a Julian year.
  const DeltaTValue own = engine->DeltaT(2461590.5);
  EXPECT_NEAR(own.seconds, 69.2065 + (69.2065 - 69.0909) * 276.0 / 365.0, 1e-9);
  EXPECT_EQ(own.kind, DeltaTKind::kExtrapolated);
  EXPECT_NEAR(own.uncertaintySeconds, 0.3 * 276.0 / 365.25, 1e-9);
  EXPECT_NE(own.seconds, edition->deltaT);
  // A date outside the edition's window has its own Delta T all the same.
  const DeltaTValue later = engine->DeltaT(2461590.5 + 365.0);
  EXPECT_NEAR(later.seconds, 69.2065 + (69.2065 - 69.0909) * 641.0 / 365.0, 1e-9);
  EXPECT_TRUE(std::isnan(engine->DeltaT(std::nan("")).seconds));
  engine->SetGivenDeltaT(70.25);
  const DeltaTValue given = engine->DeltaT(2461590.5);
  EXPECT_EQ(given.seconds, 70.25);
  EXPECT_EQ(given.kind, DeltaTKind::kGiven);
  EXPECT_EQ(given.uncertaintySeconds, 0.0);
}

// With the built-in 1990 edition in the set, its window keeps the fixed
// 57.1 s; on either side the observed value of the instant takes over.
TEST(EngineDeltaT, TheBuiltInWindowKeepsItsConstant) {
  const LoadedEdition loaded = LoadEditionFile(kEdition2027.c_str());
  ASSERT_EQ(loaded.status, EditionFileStatus::kDone);
  Engine engine(std::make_shared<const EditionSet>(
      std::vector<std::shared_ptr<const Edition>>{SharedBuiltInEdition(), loaded.edition}));
  for (const double jd : {2447875.5, 2447892.5, 2448275.5}) {  // its first day, 1990 January 1, its last day
    const DeltaTValue inside = engine.DeltaT(jd);
    EXPECT_EQ(inside.seconds, 57.1) << jd;
    EXPECT_EQ(inside.kind, DeltaTKind::kFixed) << jd;
  }
  // 1991 January 20, a day past the window: rows 1991-01 57.5652 s
  // (JD 2448257.5) and 1991-02 57.6333 s, 31 days apart.
  const DeltaTValue after = engine.DeltaT(2448276.5);
  EXPECT_NEAR(after.seconds, 57.5652 + (57.6333 - 57.5652) * 19.0 / 31.0, 1e-9);
  EXPECT_EQ(after.kind, DeltaTKind::kObserved);
  EXPECT_EQ(after.uncertaintySeconds, 0.0);
  // 1989 December 14, a day before it: rows 1989-12 56.7971 s (JD 2447861.5)
  // and 1990-01 56.8553 s.
  const DeltaTValue before = engine.DeltaT(2447874.5);
  EXPECT_NEAR(before.seconds, 56.7971 + (56.8553 - 56.7971) * 13.0 / 31.0, 1e-9);
  EXPECT_EQ(before.kind, DeltaTKind::kObserved);
}

}  // namespace

}  // namespace astrotab
