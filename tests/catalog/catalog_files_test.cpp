// The catalog files the build writes beside the program, RADIO1.CAT and
// MESSIER.CAT, chosen with Change Catalog (scripted console), looked up by
// name and by number and placed by the engine. The places must agree within
// 0.002" with ERFA star places of the sources' J2000 positions
// (tests/catalog/data/catalog_places.csv, tools/catalog_reference.py): the
// reference reads the casacore table and the Messier CSV itself, so a fault
// of the extraction, of the unit conversions or of the record bytes shows.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/catalog_places.h"
#include "catalog_folder_test.h"
#include "catalog/catalog_record.h"
#include "menu/change_catalog.h"
#include "catalog/object_lookup.h"
#include "catalog/star_catalog.h"
#include "console/console.h"
#include "console/scripted_console.h"

namespace astrotab {

namespace fs = std::filesystem;

namespace {

// Agreement with the reference: the engine's star model is the reference's,
// so what remains is the evaluation of the tables (well below 0.001").
constexpr double kToleranceArcsec = 0.002;
constexpr double kArcsecPerHourOfRa = 54000.0;

std::string Text(const Name8& name) { return std::string(name.data(), name.size()); }

// Difference of two places on the sky along each axis, the larger, arcseconds.
double PlaceDifferenceArcsec(double ra1, double dec1, double ra2, double dec2) {
  double dRa = ra1 - ra2;
  if (dRa > 12.0) dRa -= 24.0;
  if (dRa < -12.0) dRa += 24.0;
  const double alongRa = std::fabs(dRa * kArcsecPerHourOfRa * std::cos(dec2 * std::numbers::pi / 180.0));
  return std::fmax(alongRa, std::fabs(dec1 - dec2) * 3600.0);
}

class ShippedCatalogs : public CatalogFolderTest {
 protected:
  void SetUp() override {
    CatalogFolderTest::SetUp();
    for (const char* file : {"RADIO1.CAT", "MESSIER.CAT"})
      fs::copy_file(fs::path(ASTRO_BUILD_DIR) / file, directory_ / file);
  }

  // F9 with the answer typed and no listing; returns the screen.
  std::string Choose(const std::string& answer) { return Run(answer + "\nN", [this] { ChangeCatalog(session); }); }

  // The catalog number that typed selects, or 0 when it selects no star.
  int CatalogNumberOf(const std::string& typed, Name8* name = nullptr) {
    ObjectDescriptor object;
    LookupObject(session.catalog, ToName8(typed), object);
    if (name != nullptr) *name = object.objectName;
    if (object.objectCode >= 0) return 0;
    return session.catalog.page.pageFirst - object.objectCode - 1;
  }

  // The star just looked up (slot -objectCode) against every reference row of `object`.
  void ExpectPlacesOf(const std::string& typed, const std::string& object) {
    ObjectDescriptor found;
    LookupObject(session.catalog, ToName8(typed), found);
    ASSERT_LT(found.objectCode, 0) << typed;
    for (const fixture::CatalogPlace& p : fixture::CatalogPlacesOf(object)) {
      ASSERT_EQ(session.catalog.page.pageFirst - found.objectCode - 1, p.number) << typed;
      const Result<Target> target = TargetOf(session.catalog.page, found.objectCode);
      ASSERT_TRUE(target.Ok()) << typed;
      for (const PlaceKind kind : {PlaceKind::kApparent, PlaceKind::kAstrometric}) {
        const bool apparent = kind == PlaceKind::kApparent;
        const Result<Place> place = session.engine.PlaceOf(target.value, p.jdTdt, kind);
        ASSERT_TRUE(place.Ok()) << typed << " at " << p.jdTdt;
        const double referenceRa = apparent ? p.apparentRa : p.astrometricRa;
        const double referenceDec = apparent ? p.apparentDec : p.astrometricDec;
        const double difference =
            PlaceDifferenceArcsec(place.value.raHours, place.value.decDeg, referenceRa, referenceDec);
        EXPECT_LT(difference, kToleranceArcsec)
            << typed << (apparent ? " apparent" : " astrometric") << " at " << p.jdTdt;
        largest_ = std::fmax(largest_, difference);
      }
    }
  }

  double largest_ = 0.0;
};

TEST_F(ShippedCatalogs, MessierObjectsByDesignationProperNameAndNumber) {
  const std::string screen = Choose("4");
  ASSERT_NE(screen.find("Number of data records to be processed is:   110"), std::string::npos) << screen;
  EXPECT_EQ(session.catalog.page.catalogNumber, 4);
  EXPECT_EQ(session.catalog.page.lastNumber, 110);
  EXPECT_EQ(session.catalog.page.pageLast, 110);

  // Designation, proper name (any case), number and NGC name.
  struct Case {
    const char* typed;
    const char* object;
    const char* nameShown;
  };
  const Case cases[] = {{"M 42", "M 42", "M 42    "},      {"orion ne", "M 42", "ORION NE"},
                        {"42", "M 42", "M 42    "},        {"NGC 1976", "M 42", "NGC 1976"},
                        {"M 31", "M 31", "M 31    "},      {"NGC224", "M 31", "NGC 224 "},
                        {"PLEIADES", "M 45", "PLEIADES"},  {"M 44", "M 44", "M 44    "},
                        {"MEL 22", "M 45", "MEL 22  "},    {"M 82", "M 82", "M 82    "}};
  for (const Case& c : cases) {
    Name8 shown = kBlankName8;
    EXPECT_EQ(CatalogNumberOf(c.typed, &shown), fixture::CatalogPlacesOf(c.object).front().number) << c.typed;
    EXPECT_EQ(Text(shown), c.nameShown) << c.typed;
    ExpectPlacesOf(c.typed, c.object);
  }
  std::printf("[ measured ] Messier objects - ERFA: largest %.2e\"\n", largest_);
}

TEST_F(ShippedCatalogs, MessierRecordsHoldTheirDesignationsInOrder) {
  Choose("4");
  for (int n = 1; n <= 110; ++n) {
    const StarRecord object = session.catalog.page.Get(n);
    EXPECT_EQ(Text(object.designation), Text(ToName8("M " + std::to_string(n)))) << n;
    EXPECT_GE(object.ra, 0.0);
    EXPECT_LT(object.ra, 24.0);
  }
  // M 40 (a double star) has no proper name and no NGC or IC name.
  EXPECT_EQ(Text(session.catalog.page.Get(40).properName), "        ");
  EXPECT_EQ(Text(session.catalog.page.Get(40).dmNumber), "        ");
}

TEST_F(ShippedCatalogs, RadioSourcesOnEveryPageByNameAndNumber) {
  const std::string screen = Choose("3");
  ASSERT_NE(screen.find("Number of data records to be processed is:  3414"), std::string::npos) << screen;
  EXPECT_EQ(session.catalog.page.catalogNumber, 3);
  EXPECT_EQ(session.catalog.page.lastNumber, 3414);
  EXPECT_EQ(session.catalog.page.pageLast, 200);

  struct Case {
    const char* typed;
    const char* object;
  };
  // The first source, 3C 273 (page 10), the northernmost (page 5) and the
  // last source, on the last page (records 3401 to 3414), by its short name,
  // its J2000 name typed in full (the program keeps 8 characters) and number.
  const Case cases[] = {{"J0000-32", "J000020.3-322101"}, {"J1229+02", "J122906.6+020308"},
                        {"J0642+88", "J064206.1+881155"}, {"J2359-31", "J235935.4-313343"},
                        {"3414", "J235935.4-313343"},     {"J235935.4-313343", "J235935.4-313343"},
                        {"1", "J000020.3-322101"},        {"1836", "J122906.6+020308"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CatalogNumberOf(c.typed), fixture::CatalogPlacesOf(c.object).front().number) << c.typed;
    ExpectPlacesOf(c.typed, c.object);
  }
  EXPECT_EQ(CatalogNumberOf("J2359-31"), 3414);
  EXPECT_EQ(session.catalog.page.pageFirst, 3401);
  EXPECT_EQ(session.catalog.page.pageLast, 3414);
  std::printf("[ measured ] radio sources - ERFA: largest %.2e\"\n", largest_);
}

TEST_F(ShippedCatalogs, RadioRecordsFollowTheNameRule) {
  Choose("3");
  // Every record, page by page: short name "J" hhmm sign dd, second name
  // "J" hhmmss, no third name, no motion, parallax or magnitude, and right
  // ascensions in increasing order.
  const std::regex shortName("J[0-9]{4}[+-][0-9]{2}");
  const std::regex secondsName("J[0-9]{6} ");
  double previousRa = -1.0;
  int records = 0;
  for (int page = 0; page < 18; ++page) {
    if (page > 0) {
      CatalogReadErrors errors;
      ASSERT_EQ(LoadNextCatalogPage(session.catalog, errors), 0);
    }
    for (int slot = 1; slot <= session.catalog.page.FilledSlots(); ++slot, ++records) {
      const StarRecord source = session.catalog.page.Get(slot);
      const std::string designation = Text(source.designation);
      ASSERT_TRUE(std::regex_match(designation, shortName)) << designation;
      ASSERT_TRUE(std::regex_match(Text(source.properName), secondsName)) << Text(source.properName);
      // The hours and minutes of both names are those of the position.
      EXPECT_EQ(designation.substr(0, 5), Text(source.properName).substr(0, 5));
      const int minutes = static_cast<int>(std::floor(source.ra * 60.0 + 1e-9));
      char hhmm[16];
      std::snprintf(hhmm, sizeof hhmm, "J%02d%02d", minutes / 60, minutes % 60);
      EXPECT_EQ(designation.substr(0, 5), hhmm) << source.ra;
      EXPECT_EQ(designation[5] == '-', source.dec < 0.0) << designation;
      EXPECT_EQ(Text(source.dmNumber), "        ");
      EXPECT_EQ(source.pmRa, 0.0);
      EXPECT_EQ(source.pmDec, 0.0);
      EXPECT_EQ(source.parallax, 0.0f);
      EXPECT_EQ(source.radialVelocity, 0.0f);
      EXPECT_EQ(source.magnitude, 0.0f);
      EXPECT_GE(source.ra, previousRa);
      previousRa = source.ra;
    }
  }
  EXPECT_EQ(records, 3414);
}

}  // namespace

}  // namespace astrotab
