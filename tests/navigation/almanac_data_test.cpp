// The almanac's hourly places and page figures against ERFA on the raw JPL
// tables (tests/navigation/data/almanac_reference.csv, written by
// tools/almanac_reference.py): pages of 1990 (DE200) and 2027 (DE405).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "astrotab/almanac.h"
#include "astrotab/edition.h"
#include "astrotab/engine.h"
#include "catalog/star_catalog.h"
#include "csv_table.h"
#include "format/date_text.h"

namespace astrotab {
namespace {

const std::string kReference = ASTRO_NAVIGATION_DATA_DIR "/almanac_reference.csv";

// The figures of the pages are printed to 0.1'; the computation must be far
// closer than that to the reference so that the printed digits agree but
// at a rounding boundary.
constexpr double kAngleTolerance = 0.005 / 60.0;  // degrees: 0.005'
constexpr double kRateTolerance = 0.005;          // arcminutes per hour
constexpr double kPassageTolerance = 2.0 / 3600.0;  // hours: two seconds
constexpr double kEquationTolerance = 0.05 / 60.0;  // minutes of time: 0.05 s
constexpr double kAgeTolerance = 1e-4;              // days
constexpr double kPercentTolerance = 0.1;

struct ReferenceRow {
  std::string kind, page, object;
  int index = 0;
  double a = NAN, b = NAN, c = NAN;
};

double Field(const std::vector<std::string>& row, size_t i) {
  return i < row.size() && !row[i].empty() ? std::stod(row[i]) : NAN;
}

std::vector<ReferenceRow> ReadReference() {
  std::vector<ReferenceRow> rows;
  for (const std::vector<std::string>& f : ReadCsvTable(kReference).rows) {
    ReferenceRow row;
    row.kind = f[0];
    row.page = f[1];
    row.index = std::stoi(f[2]);
    row.object = f[3];
    row.a = Field(f, 4);
    row.b = Field(f, 5);
    row.c = Field(f, 6);
    rows.push_back(row);
  }
  return rows;
}

// Delta T of the reference, from its header ("# delta_t 2027 69.293").
std::map<int, double> ReferenceDeltaT() {
  std::map<int, double> values;
  std::ifstream in(kReference);
  std::string line;
  while (std::getline(in, line)) {
    int year = 0;
    double seconds = 0.0;
    if (std::sscanf(line.c_str(), "# delta_t %d %lf", &year, &seconds) == 2) values[year] = seconds;
  }
  return values;
}

double AngleDifference(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

struct ComputedPage {
  AlmanacPage page;
  Status status = Status::kNotConverged;
};

class AlmanacReference : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rows_ = new std::vector<ReferenceRow>(ReadReference());
    pages_ = new std::map<std::string, ComputedPage>();
    const auto editions = LoadShippedEditions(ASTRO_EDITIONS_DIR);
    const std::map<int, double> deltaT = ReferenceDeltaT();
    std::set<std::string> labels;
    for (const ReferenceRow& row : *rows_) labels.insert(row.page);
    for (const std::string& label : labels) {
      const auto date = ParseDateText(label, 0.0);
      ASSERT_TRUE(date.has_value()) << label;
      Engine engine(editions);
      const int year = std::stoi(label.substr(0, 4));
      ASSERT_EQ(deltaT.count(year), 1u) << label;
      engine.SetGivenDeltaT(deltaT.at(year));
      ComputedPage& computed = (*pages_)[label];
      computed.status = ComputeAlmanacPage(engine, date->jd, computed.page);
    }
  }
  static void TearDownTestSuite() {
    delete rows_;
    delete pages_;
  }

  static const AlmanacPage& Page(const std::string& label) {
    const ComputedPage& computed = pages_->at(label);
    EXPECT_EQ(computed.status, Status::kOk) << label;
    return computed.page;
  }

  static std::vector<ReferenceRow>* rows_;
  static std::map<std::string, ComputedPage>* pages_;
};
std::vector<ReferenceRow>* AlmanacReference::rows_ = nullptr;
std::map<std::string, ComputedPage>* AlmanacReference::pages_ = nullptr;

// GHA and declination of an object at an hour of the page (0 .. 71).
HourAngleDec Hourly(const AlmanacPage& page, const std::string& object, int hour) {
  const auto h = static_cast<size_t>(hour);
  if (object == "ARIES") return {page.ariesGha[h], 0.0};
  if (object == "SUN") return page.sun.hours[h];
  if (object == "MOON") return {page.moon.hours[h].gha, page.moon.hours[h].dec};
  for (const AlmanacPlanet& planet : page.planets) {
    std::string name(BodyName(planet.body));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == object) return planet.hours[h];
  }
  ADD_FAILURE() << "no object " << object;
  return {};
}

TEST_F(AlmanacReference, EveryHourlyGhaAndDeclination) {
  int compared = 0;
  for (const ReferenceRow& row : *rows_) {
    if (row.kind != "hour" || row.index >= kAlmanacHours) continue;
    const HourAngleDec value = Hourly(Page(row.page), row.object, row.index);
    EXPECT_LT(AngleDifference(value.gha, row.a), kAngleTolerance) << row.page << " " << row.object << " " << row.index;
    if (row.object != "ARIES") {
      EXPECT_NEAR(value.dec, row.b, kAngleTolerance) << row.page << " " << row.object << " " << row.index;
    }
    if (row.object == "MOON") {
      EXPECT_NEAR(Page(row.page).moon.hours[static_cast<size_t>(row.index)].hp, row.c, kRateTolerance)
          << row.page << " " << row.index;
    }
    ++compared;
  }
  EXPECT_EQ(compared, 7 * 7 * kAlmanacHours);
}

// The reference's place at a page, object and hour 0 .. 72.
const ReferenceRow& Find(const std::vector<ReferenceRow>& rows, const std::string& kind, const std::string& page,
                         int index, const std::string& object) {
  for (const ReferenceRow& row : rows)
    if (row.kind == kind && row.page == page && row.index == index && row.object == object) return row;
  static const ReferenceRow none;
  ADD_FAILURE() << "no row " << kind << " " << page << " " << index << " " << object;
  return none;
}

TEST_F(AlmanacReference, MoonVAndDEveryHour) {
  for (const auto& [label, computed] : *pages_) {
    const AlmanacPage& page = Page(label);
    for (int h = 0; h < kAlmanacHours; ++h) {
      const ReferenceRow& now = Find(*rows_, "hour", label, h, "MOON");
      const ReferenceRow& next = Find(*rows_, "hour", label, h + 1, "MOON");
      const double v = std::fmod(next.a - now.a + 360.0, 360.0) * 60.0 - kMoonHourlyRateArcmin;
      const double d = (next.b - now.b) * 60.0;
      EXPECT_NEAR(page.moon.hours[static_cast<size_t>(h)].v, v, kRateTolerance) << label << " " << h;
      EXPECT_NEAR(page.moon.hours[static_cast<size_t>(h)].d, d, kRateTolerance) << label << " " << h;
    }
  }
}

TEST_F(AlmanacReference, PlanetsVAndDOverTheMiddleDay) {
  for (const auto& [label, computed] : *pages_) {
    const AlmanacPage& page = Page(label);
    for (const AlmanacPlanet& planet : page.planets) {
      std::string name(BodyName(planet.body));
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const ReferenceRow& start = Find(*rows_, "hour", label, 24, name);
      const ReferenceRow& end = Find(*rows_, "hour", label, 48, name);
      const double v = std::remainder(end.a - start.a, 360.0) * 60.0 / 24.0;
      const double d = (end.b - start.b) * 60.0 / 24.0;
      EXPECT_NEAR(planet.v, v, kRateTolerance) << label << " " << name;
      EXPECT_NEAR(planet.d, d, kRateTolerance) << label << " " << name;
    }
    const ReferenceRow& start = Find(*rows_, "hour", label, 24, "SUN");
    const ReferenceRow& end = Find(*rows_, "hour", label, 48, "SUN");
    EXPECT_NEAR(page.sun.d, (end.b - start.b) * 60.0 / 24.0, kRateTolerance) << label;
  }
}

TEST_F(AlmanacReference, StarsShaAndDeclination) {
  int compared = 0;
  for (const ReferenceRow& row : *rows_) {
    if (row.kind != "star") continue;
    bool found = false;
    for (const AlmanacStar& star : Page(row.page).stars) {
      if (star.slot != row.index) continue;
      found = true;
      EXPECT_LT(AngleDifference(star.sha, row.a), kAngleTolerance) << row.page << " " << star.name;
      EXPECT_NEAR(star.dec, row.b, kAngleTolerance) << row.page << " " << star.name;
    }
    EXPECT_TRUE(found) << "slot " << row.index;
    ++compared;
  }
  EXPECT_EQ(compared, 7 * kAlmanacStarCount);
}

TEST_F(AlmanacReference, MeridianPassages) {
  int compared = 0;
  for (const ReferenceRow& row : *rows_) {
    if (row.kind != "passage") continue;
    const AlmanacPage& page = Page(row.page);
    const auto day = static_cast<size_t>(row.index);
    const std::string name = row.object.substr(0, row.object.find(' '));
    const bool lower = row.object.find("lower") != std::string::npos;
    MeridianPassage passage;
    if (name == "ARIES") {
      passage = page.ariesPassage[day];
    } else if (name == "SUN") {
      passage = page.sun.meridianPassage[day];
    } else if (name == "MOON") {
      passage = lower ? page.moon.lowerPassage[day] : page.moon.upperPassage[day];
    } else {
      for (const AlmanacPlanet& planet : page.planets) {
        std::string planetName(BodyName(planet.body));
        for (char& c : planetName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (planetName == name) passage = planet.meridianPassage[day];
      }
    }
    if (std::isnan(row.a)) {
      EXPECT_FALSE(passage.has_value()) << row.page << " " << row.object << " day " << row.index;
    } else {
      ASSERT_TRUE(passage.has_value()) << row.page << " " << row.object << " day " << row.index;
      EXPECT_NEAR(*passage, row.a, kPassageTolerance) << row.page << " " << row.object << " day " << row.index;
    }
    ++compared;
  }
  EXPECT_EQ(compared, 7 * 3 * 8);
}

TEST_F(AlmanacReference, EquationOfTimeAgeAndPhase) {
  for (const ReferenceRow& row : *rows_) {
    const auto day = static_cast<size_t>(row.index);
    if (row.kind == "eot") {
      const AlmanacPage& page = Page(row.page);
      EXPECT_NEAR(page.sun.equationOfTime0h[day], row.a, kEquationTolerance) << row.page << " " << day;
      EXPECT_NEAR(page.sun.equationOfTime12h[day], row.b, kEquationTolerance) << row.page << " " << day;
    } else if (row.kind == "moon") {
      const AlmanacPage& page = Page(row.page);
      EXPECT_NEAR(page.moon.age[day], row.a, kAgeTolerance) << row.page << " " << day;
      EXPECT_NEAR(page.moon.illuminatedPercent[day], row.b, kPercentTolerance) << row.page << " " << day;
    }
  }
}

// A name's letters in capitals: the order of the almanacs' list.
std::string Letters(std::string_view name) {
  std::string letters;
  for (const char c : name)
    if (std::isalpha(static_cast<unsigned char>(c))) letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return letters;
}

// The alphabetical list names the built-in catalog's 57 navigational stars,
// each once, by the proper name the catalog holds (cut to 8 characters).
TEST(AlmanacStars, NameTheBuiltInNavigationalStars) {
  std::set<int> slots;
  for (size_t k = 0; k < kAlmanacStarNames.size(); ++k) {
    const AlmanacStarName& entry = kAlmanacStarNames[k];
    ASSERT_GE(entry.slot, 1);
    ASSERT_LE(entry.slot, kAlmanacStarCount);
    slots.insert(entry.slot);
    if (k > 0) {
      EXPECT_LT(Letters(kAlmanacStarNames[k - 1].name), Letters(entry.name));
    }
    std::string upper;
    for (const char c : entry.name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const Name8& catalogName = kBuiltInStars[static_cast<size_t>(entry.slot - 1)].properName;
    const std::string stored(catalogName.begin(), catalogName.end());
    EXPECT_EQ(upper.substr(0, 8), stored.substr(0, std::min<size_t>(8, upper.size()))) << entry.name;
  }
  EXPECT_EQ(slots.size(), static_cast<size_t>(kAlmanacStarCount));
}

TEST(AlmanacPageStatus, OutsideTheTablesAndNotADate) {
  Engine engine(EditionSet::BuiltIn());
  AlmanacPage page;
  // The built-in window ends 1991 January 19: the page of January 18 needs
  // 0h of January 21.
  EXPECT_EQ(ComputeAlmanacPage(engine, JulianDateOfCalendarDay(1991, 1, 18), page), Status::kAfterWindow);
  EXPECT_EQ(ComputeAlmanacPage(engine, JulianDateOfCalendarDay(1989, 12, 14), page), Status::kBeforeWindow);
  EXPECT_EQ(ComputeAlmanacPage(engine, NAN, page), Status::kAfterWindow);
  EXPECT_EQ(ComputeAlmanacPage(engine, 1e300, page), Status::kAfterWindow);
  EXPECT_EQ(ComputeAlmanacPage(engine, -1e300, page), Status::kBeforeWindow);
  // Any instant of a day gives that day's page.
  EXPECT_EQ(ComputeAlmanacPage(engine, JulianDateOfCalendarDay(1990, 1, 1) + 0.7, page), Status::kOk);
  EXPECT_EQ(page.firstDay, JulianDateOfCalendarDay(1990, 1, 1));
}

}  // namespace
}  // namespace astrotab

namespace astrotab {
namespace {

// The event columns against exact events (tests/navigation/data/
// almanac_events_reference.csv, tools/almanac_reference.py --events): every
// kind as the reference finds it, every time within a minute.
TEST(AlmanacEvents, AgainstExactEvents) {
  const CsvTable table = ReadCsvTable(ASTRO_NAVIGATION_DATA_DIR "/almanac_events_reference.csv");
  const auto editions = LoadShippedEditions(ASTRO_EDITIONS_DIR);
  const std::map<std::string, AlmanacEventKind> kinds = {
      {"at", AlmanacEventKind::kAt},
      {"above", AlmanacEventKind::kAboveAllDay},
      {"below", AlmanacEventKind::kBelowAllDay},
      {"all_night", AlmanacEventKind::kTwilightAllNight},
      {"none", AlmanacEventKind::kNoneThisDay}};
  std::map<std::string, AlmanacEvents> pages;
  for (const std::vector<std::string>& row : table.rows) {
    const std::string& label = row[1];
    if (pages.count(label) == 0) {
      Engine engine(editions);
      const auto date = ParseDateText(label, 0.0);
      ASSERT_TRUE(date.has_value());
      ASSERT_EQ(ComputeAlmanacEvents(engine, date->jd, pages[label]), Status::kOk) << label;
    }
    const AlmanacLatitudeEvents& at = pages[label].latitudes[static_cast<size_t>(std::stoi(row[2]))];
    std::istringstream words(row[3]);
    std::string name, kind;
    size_t day = 0;
    words >> name >> day >> kind;
    const std::map<std::string, AlmanacEvent> columns = {
        {"sunrise", at.sunrise},         {"sunset", at.sunset},
        {"civil_dawn", at.civilDawn},    {"civil_dusk", at.civilDusk},
        {"nautical_dawn", at.nauticalDawn}, {"nautical_dusk", at.nauticalDusk},
        {"moonrise", at.moonrise[day]},  {"moonset", at.moonset[day]}};
    const AlmanacEvent& event = columns.at(name);
    EXPECT_EQ(event.kind, kinds.at(kind)) << label << " latitude " << at.latitude << " " << row[3];
    if (kind == "at" && event.kind == AlmanacEventKind::kAt) {
      EXPECT_NEAR(event.hours, std::stod(row[4]), 1.0 / 60.0) << label << " latitude " << at.latitude << " " << row[3];
    }
  }
}

}  // namespace
}  // namespace astrotab
