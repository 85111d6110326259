// Name lookup against the built-in catalog, the name-matching rules and the
// built-in catalog's data. Expected objects are those of the lookup rules
// worked by hand; star values are the FK5 catalogue values of the stars.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/object_lookup.h"
#include "catalog/star_catalog.h"

namespace astrotab {

namespace {

// The page a catalog in memory starts out with.
const StarCatalog pageAtStart = CatalogInMemory{}.page;

std::string Text(const Name8& name) { return std::string(name.data(), name.size()); }

class BuiltInLookup : public ::testing::Test {
 protected:
  CatalogInMemory catalog;  // the built-in catalog 1, no file
};

struct LookupCase {
  const char* typed;
  int16_t code;
  const char* name;
};

TEST_F(BuiltInLookup, TypedNamesSelectTheirObjects) {
  const LookupCase cases[] = {
      {"DENEB", -28, "DENEBOLA"},     // slot 28's second name begins with DENEB and comes first
      {"DENEB_", -53, "DENEB   "},    // "_" demands the blank after DENEB
      {"ALDEBARAN", -10, "ALDEBARA"}, // cut to 8 characters
      {"ALDEBA", -10, "ALDEBARA"},
      {"?IRIUS", -18, "SIRIUS  "},
      {"+28 4", -1, "+28    4"},      // 284 is no catalog number: the DM of slot 1
      {"18", -18, "ALP  CMA"},        // catalog number: the designation
      {"1 2", -12, "ALP  AUR"},
      {"200", -200, "EPS  OPH"},
      {"0", 99, "        "},
      {"201", 99, "        "},
      {"-5", -5, "-57  334"},         // no catalog number, but the DM of slot 5
      {"-3711907", -181, "-3711907"}, // a magnitude above 32767 is no number: the DM of slot 181
      {"M", 10, "MOON    "},
      {"ME", 1, "MERCURY "},
      {"MA", 4, "MARS    "},
      {"S", 0, "SUN     "},
      {"SA", 6, "SATURN  "},
      {"J", 5, "JUPITER "},
      {"E", 3, "EARTH   "},
      {"mars", 4, "MARS    "},
      {"Mars", 4, "MARS    "},
      {"MAR", 4, "MARS    "},
      {"SUNNY", 99, "        "},
      {"KAUSA", -48, "KAUS AUS"},     // the entry's blanks are optional
      {"KAUS A", -48, "KAUS AUS"},
      {"alp cma", -18, "ALP  CMA"},
      {"POLARIS", -66, "POLARIS "},
      {"ZZZ", 99, "        "},
      {"        ", 99, "        "},
      {"", 99, "        "},
  };
  for (const LookupCase& c : cases) {
    ObjectDescriptor object;
    LookupObject(catalog, ToName8(c.typed), object);
    EXPECT_EQ(object.objectCode, c.code) << "[" << c.typed << "]";
    EXPECT_EQ(Text(object.objectName), c.name) << "[" << c.typed << "]";
  }
}

// A name typed whole is that object before it is an abbreviation of
// another; the rest are as LookupObject finds them.
TEST_F(BuiltInLookup, WholeNamesBeforeAbbreviations) {
  const LookupCase cases[] = {
      {"DENEB", -53, "DENEB   "},     // not DENEBOLA, which DENEB abbreviates
      {"Deneb", -53, "DENEB   "},
      {"DENEBOLA", -28, "DENEBOLA"},
      {"DENEB_", -53, "DENEB   "},
      {"RIGEL", -11, "RIGEL   "},
      {"ALDEBARAN", -10, "ALDEBARA"},  // eight places filled: as typed
      {"ALDEBA", -10, "ALDEBARA"},     // no whole name ALDEBA: the abbreviation
      {"KAUSA", -48, "KAUS AUS"},
      {"M", 10, "MOON    "},
      {"MA", 4, "MARS    "},
      {"MAR", 4, "MARS    "},
      {"18", -18, "ALP  CMA"},         // a catalog number stays one
      {"+28 4", -1, "+28    4"},
      {"-5", -5, "-57  334"},
      {"SUNNY", 99, "        "},
      {"", 99, "        "},
  };
  for (const LookupCase& c : cases) {
    ObjectDescriptor object;
    CatalogReadErrors errors;
    LookupWholeNameFirst(catalog, ToName8(c.typed), object, errors);
    EXPECT_EQ(object.objectCode, c.code) << "[" << c.typed << "]";
    EXPECT_EQ(Text(object.objectName), c.name) << "[" << c.typed << "]";
    EXPECT_EQ(errors.count, 0);
  }
}

TEST_F(BuiltInLookup, NavigationListSelectsTheBodiesAndTheNavigationalStars) {
  // Entry by entry: the body number or the slot of the navigational star.
  const int16_t expected[kNavigationListSize] = {
      0,   10,  2,   4,   5,   6,                                // SUN .. SATURN
      -7,  -5,  -30, -19, -10, -32, -34, -55, -15, -25,          // ACAMAR .. ALPHARD
      -41, -1,  -51, -2,  -42, -37, -43, -22, -13, -16,          // ALPHECCA .. BETELG
      -17, -12, -53, -28, -4,  -27, -14, -47, -54, -56,          // CANOPUS .. FOMALH
      -31, -29, -35, -6,  -48, -40, -57, -8,  -36, -24,          // GACRUX .. MIAPLAC
      -9,  -50, -52, -21, -20, -46, -26, -11, -38, -44,          // MIRFAK .. SABIK
      -3,  -45, -18, -33, -23, -49, -39,                         // SCHEDAR .. ZUBENE
  };
  std::set<int16_t> stars;
  for (int16_t index = 1; index <= kNavigationListSize; ++index) {
    Name8 name;
    NavigationListName(index, name);
    int16_t code = 0;
    Name8 found;
    LookupObject(catalog, name, code, found);
    EXPECT_EQ(code, expected[index - 1]) << index << " [" << Text(name) << "]";
    if (code < 0) stars.insert(code);
  }
  EXPECT_EQ(stars.size(), 57u);  // every navigational star once
  EXPECT_EQ(*stars.begin(), -57);
  EXPECT_EQ(*stars.rbegin(), -1);
}

// The list looked up at once finds what LookupObject finds name by name:
// in the built-in page, and in pages whose names exercise the matching
// rules (a proper name cut short, lower case, leading blanks, a name that
// only a later kind of name matches, a list name no star has), and none
// for a catalog of several pages.
TEST(NavigationList, LookedUpAtOnceAsNameByName) {
  const auto expectSame = [](CatalogInMemory& catalog) {
    std::array<ObjectDescriptor, kNavigationListSize> listed;
    ASSERT_TRUE(LookupNavigationList(catalog, listed));
    for (int16_t index = 1; index <= kNavigationListSize; ++index) {
      Name8 name;
      NavigationListName(index, name);
      ObjectDescriptor one;
      LookupObject(catalog, name, one);
      EXPECT_EQ(listed[static_cast<size_t>(index - 1)].objectCode, one.objectCode) << Text(name);
      EXPECT_EQ(listed[static_cast<size_t>(index - 1)].objectName, one.objectName) << Text(name);
    }
  };
  CatalogInMemory builtIn;
  expectSame(builtIn);

  CatalogInMemory edited;
  StarCatalog& page = edited.page;
  page.properName[0] = ToName8("ALDEBARA");  // cut: "ALDEBA" of the list selects it
  page.designation[1] = ToName8("  VEGA  ");  // leading blanks
  page.properName[1] = kBlankName8;
  page.properName[2] = ToName8("sirius  ");   // lower case in the catalog matches nothing typed in capitals
  page.dmNumber[3] = ToName8("ACAMAR  ");     // only the third kind of name
  page.designation[2] = ToName8("A CAMAR ");  // a blank inside: skipped by the walk, the first match
  page.properName[4] = ToName8("MARKABXY");   // a longer name the list's prefix selects
  page.properName[5] = ToName8("ZUBENEL ");
  page.properName[6] = ToName8("Z_BENE  ");
  expectSame(edited);
  std::array<ObjectDescriptor, kNavigationListSize> editedList;
  ASSERT_TRUE(LookupNavigationList(edited, editedList));
  EXPECT_EQ(editedList[6].objectCode, -3);  // ACAMAR

  CatalogInMemory paged;
  paged.page.lastNumber = static_cast<int16_t>(paged.page.firstNumber + kCatalogPageSize);  // 201 records
  std::array<ObjectDescriptor, kNavigationListSize> listed;
  EXPECT_FALSE(LookupNavigationList(paged, listed));
}

// The memo of the list sees every change of the page it was made in: a star
// renamed, the page cut shorter, a catalog grown past one page.
TEST(NavigationList, MemoFollowsTheChangesOfThePage) {
  CatalogInMemory catalog;
  const auto expectFresh = [&catalog]() {
    NavigationListObjects fresh;
    ASSERT_TRUE(LookupNavigationList(catalog, fresh));
    const NavigationListObjects* memo = NavigationListOf(catalog);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(*memo, fresh);
  };
  expectFresh();
  constexpr size_t kVega = 61;  // the list's 62nd entry
  const ObjectDescriptor vega = (*NavigationListOf(catalog))[kVega];
  ASSERT_LT(vega.objectCode, 0);
  const auto slot = static_cast<size_t>(-vega.objectCode - 1);
  catalog.page.properName[slot] = ToName8("WEGA");
  expectFresh();
  EXPECT_NE((*NavigationListOf(catalog))[kVega], vega);

  catalog.page.properName[slot] = ToName8("VEGA");
  expectFresh();
  EXPECT_EQ((*NavigationListOf(catalog))[kVega], vega);
  catalog.page.pageLast = static_cast<int16_t>(catalog.page.pageFirst + slot - 1);  // Vega's slot no longer filled
  expectFresh();
  EXPECT_NE((*NavigationListOf(catalog))[kVega], vega);

  catalog.page.lastNumber = static_cast<int16_t>(catalog.page.firstNumber + kCatalogPageSize);
  EXPECT_EQ(NavigationListOf(catalog), nullptr);
}

TEST(NavigationList, EntriesAndIndicesOutsideTheList) {
  Name8 name = ToName8("XXXXXXXX");
  NavigationListName(29, name);
  EXPECT_EQ(Text(name), "DENEB_  ");
  NavigationListName(54, name);
  EXPECT_EQ(Text(name), "RIGEL__ ");
  for (const int16_t index : {int16_t{0}, int16_t{64}, int16_t{-1}, int16_t{32767}}) {
    name = ToName8("XXXXXXXX");
    NavigationListName(index, name);
    EXPECT_EQ(Text(name), "        ") << index;
  }
}

TEST(MatchLength, CountsMatchedTypedCharacters) {
  const struct {
    const char* typed;
    const char* entry;
    int16_t matched;
  } cases[] = {
      {"KAUSA", "KAUS AUS", 5},  // the entry's blank is skipped
      {"KAUS A", "KAUS AUS", 5}, // typed blanks are ignored
      {"SUNNY", "SUN", 3},       // after SUN the entry has only blanks
      {"DENEB_", "DENEBOLA", 5}, // "_" needs a blank
      {"DENEB_", "DENEB", 6},
      {"?IRIUS", "SIRIUS", 6},
      {"????????", "AB", 8},     // "?" matches blanks too
      {"mars", "MARS", 4},
      {"MARS", "mars", 0},       // only typed lower case is raised
      {"M A R S", "MARS", 4},
      {"XARS", "MARS", 0},
      {"", "MARS", 0},
      {"MA", "", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchLength(ToName8(c.typed), ToName8(c.entry)), c.matched) << c.typed << " / " << c.entry;
}

TEST(ParseCatalogNumber, ReadsFromTheRight) {
  const struct {
    const char* text;
    int16_t number;
  } cases[] = {
      {"18", 18},         {"       7", 7},      {"1 2", 12},         {"+ 25", 25},
      {"  -  7", -7},     {"-5", -5},           {"00000012", 12},    {"32767", 32767},
      {"-32767", -32767}, {"32768", 0},         {"-32768", 0},       {"99999999", 0},
      {"5-", 0},          {"1-2", 0},           {"--5", 0},          {"+", 0},
      {"12A", 0},         {"A12", 0},           {"", 0},             {"1.5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCatalogNumber(ToName8(c.text)), c.number) << "[" << c.text << "]";
  Name8 bytes = ToName8("");
  bytes[7] = '\xB9';  // a byte above 127 is no digit
  EXPECT_EQ(ParseCatalogNumber(bytes), 0);
}

TEST(NameCharacters, CountNonBlankAndToUpperChar) {
  EXPECT_EQ(CountNonBlank(ToName8(" A B C  ")), 3);
  EXPECT_EQ(CountNonBlank(ToName8("")), 0);
  EXPECT_EQ(CountNonBlank(ToName8("ALPHERAT")), 8);
  EXPECT_EQ(ToUpperChar('a'), 'A');
  EXPECT_EQ(ToUpperChar('z'), 'Z');
  EXPECT_EQ(ToUpperChar('`'), '`');
  EXPECT_EQ(ToUpperChar('{'), '{');
  EXPECT_EQ(ToUpperChar('Q'), 'Q');
  EXPECT_EQ(ToUpperChar('\xE9'), '\xE9');
}

// The four telling rows of the built-in catalog, from the FK5 values.
TEST(BuiltInCatalog, TellingRows) {
  const struct {
    int slot;
    const char* designation;
    const char* properName;
    const char* dmNumber;
    double ra, dec, pmRa, pmDec;
    float parallax, radialVelocity, magnitude;
  } rows[] = {
      {1, "ALP  AND", "ALPHERAT", "+28    4", 0.1397958333, 29.0904388889, 1.039, -16.33, 0.024f, -12.0f, 2.06f},
      {18, "ALP  CMA", "SIRIUS  ", "-16 1591", 6.7524641667, -16.7161083333, -3.847, -120.53, 0.375f, -7.6f, -1.46f},
      {66, "ALP  UMI", "POLARIS ", "+88    8", 2.5301955556, 89.2640888889, 19.877, -1.52, 0.007f, -17.0f, 2.02f},
      {141, "        ", "        ", "-56 2270", 9.5203669444, -57.0344027778, -0.387, 0.39, 0.015f, -14.0f, 3.13f},
  };
  for (const auto& row : rows) {
    const StarRecord& star = kBuiltInStars[static_cast<size_t>(row.slot - 1)];
    EXPECT_EQ(Text(star.designation), row.designation) << row.slot;
    EXPECT_EQ(Text(star.properName), row.properName) << row.slot;
    EXPECT_EQ(Text(star.dmNumber), row.dmNumber) << row.slot;
    EXPECT_EQ(star.ra, row.ra) << row.slot;
    EXPECT_EQ(star.dec, row.dec) << row.slot;
    EXPECT_EQ(star.pmRa, row.pmRa) << row.slot;
    EXPECT_EQ(star.pmDec, row.pmDec) << row.slot;
    EXPECT_EQ(star.parallax, row.parallax) << row.slot;
    EXPECT_EQ(star.radialVelocity, row.radialVelocity) << row.slot;
    EXPECT_EQ(star.magnitude, row.magnitude) << row.slot;
  }
}

TEST(BuiltInCatalog, EditedRowsAndPlausibleValues) {
  // Slot 44, Sabik: Hipparcos position 17h 10m 22.687s, -15 43' 29.66".
  const StarRecord& sabik = kBuiltInStars[43];
  EXPECT_EQ(Text(sabik.properName), "SABIK   ");
  EXPECT_NEAR(sabik.ra, 17.0 + 10.0 / 60 + 22.687 / 3600, 1e-9);
  EXPECT_NEAR(sabik.dec, -(15.0 + 43.0 / 60 + 29.66 / 3600), 1e-9);
  EXPECT_EQ(kBuiltInStars[53].magnitude, 2.39f);  // Enif, a second-magnitude star
  EXPECT_EQ(kBuiltInStars[21].parallax, 0.0f);    // Avior: no parallax measured
  EXPECT_EQ(Text(kBuiltInStars[180].dmNumber), "-3711907");
  int noParallax = 0;
  for (const StarRecord& star : kBuiltInStars) {
    EXPECT_TRUE(star.ra >= 0 && star.ra < 24) << Text(star.designation);
    EXPECT_TRUE(star.dec >= -90 && star.dec <= 90) << Text(star.designation);
    EXPECT_TRUE(star.magnitude > -1.5f && star.magnitude < 4.0f) << Text(star.designation);
    if (star.parallax == 0.0f) ++noParallax;
  }
  EXPECT_EQ(noParallax, 28);
}

TEST(BuiltInCatalog, PageHoldsItFromProgramStart) {
  EXPECT_EQ(pageAtStart.catalogNumber, 1);
  EXPECT_EQ(pageAtStart.firstNumber, 1);
  EXPECT_EQ(pageAtStart.lastNumber, 200);
  EXPECT_EQ(pageAtStart.pageFirst, 1);
  EXPECT_EQ(pageAtStart.pageLast, 200);
  for (int slot = 1; slot <= kCatalogPageSize; ++slot) {
    const StarRecord star = pageAtStart.Get(slot);
    const StarRecord& builtIn = kBuiltInStars[static_cast<size_t>(slot - 1)];
    EXPECT_EQ(star.designation, builtIn.designation) << slot;
    EXPECT_EQ(star.dmNumber, builtIn.dmNumber) << slot;
    EXPECT_EQ(star.ra, builtIn.ra) << slot;
    EXPECT_EQ(star.magnitude, builtIn.magnitude) << slot;
  }
  EXPECT_EQ(Text(pageAtStart.properName[17]), "SIRIUS  ");
}

}  // namespace

}  // namespace astrotab
