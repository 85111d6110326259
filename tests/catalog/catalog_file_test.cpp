// Catalog files and the Change Catalog command, driven through a scripted
// console in a fresh working directory. Fixture files come from the writer
// in catalog_fixture.h; expected texts are those the command is to write.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_file.h"
#include "menu/object_question.h"
#include "catalog/catalog_record.h"
#include "menu/change_catalog.h"
#include "catalog/object_lookup.h"
#include "catalog/star_catalog.h"
#include "catalog_fixture.h"
#include "catalog_folder_test.h"
#include "console/console.h"
#include "console/scripted_console.h"

namespace astrotab {

namespace fs = std::filesystem;

namespace {

const std::string kStars(60, '*');
const std::string kAsteriskLine = std::string(4, ' ') + kStars;  // record column 6
constexpr const char* kPause = "Pause - Please enter a blank line (to continue) or a DOS command.";

std::string Text(const Name8& name) { return std::string(name.data(), name.size()); }

std::vector<std::string> Lines(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& line : lines)
    if (line == wanted) return true;
  return false;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class CatalogFiles : public CatalogFolderTest {
 protected:
  // Runs F9 with the keys typed; returns the screen.
  std::string ChangeCatalogWith(const std::string& keys) {
    return Run(keys, [this] { ChangeCatalog(session); });
  }

  // Looks a typed name up with the scripted console in place (paging may
  // write messages); screen receives what was written.
  ObjectDescriptor Lookup(const std::string& typed, std::string* screen = nullptr) {
    ObjectDescriptor object;
    const std::string written = Run("", [&] { LookupAndReport(session, ToName8(typed), object); });
    if (screen != nullptr) *screen = written;
    return object;
  }

};

TEST(CatalogRecord, DecodesLittleEndianFieldsAtTheirOffsets) {
  CatalogRecordBytes bytes{};
  for (size_t k = 0; k < 24; ++k) bytes[k] = static_cast<unsigned char>('A' + k);
  // 1.0 = 0x3FF0000000000000, -2.0 = 0xC000000000000000, 0.5 = 0x3FE0..., 1024 = 0x4090...
  const unsigned char doubles[4][8] = {{0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
                                       {0, 0, 0, 0, 0, 0, 0x00, 0xC0},
                                       {0, 0, 0, 0, 0, 0, 0xE0, 0x3F},
                                       {0, 0, 0, 0, 0, 0, 0x90, 0x40}};
  for (size_t f = 0; f < 4; ++f)
    for (size_t k = 0; k < 8; ++k) bytes[24 + 8 * f + k] = doubles[f][k];
  // 1.0f = 0x3F800000, -0.5f = 0xBF000000, 3.0f = 0x40400000
  const unsigned char singles[3][4] = {{0, 0, 0x80, 0x3F}, {0, 0, 0x00, 0xBF}, {0, 0, 0x40, 0x40}};
  for (size_t f = 0; f < 3; ++f)
    for (size_t k = 0; k < 4; ++k) bytes[56 + 4 * f + k] = singles[f][k];

  const StarRecord star = DecodeStarRecord(bytes);
  EXPECT_EQ(Text(star.designation), "ABCDEFGH");
  EXPECT_EQ(Text(star.properName), "IJKLMNOP");
  EXPECT_EQ(Text(star.dmNumber), "QRSTUVWX");
  EXPECT_EQ(star.ra, 1.0);
  EXPECT_EQ(star.dec, -2.0);
  EXPECT_EQ(star.pmRa, 0.5);
  EXPECT_EQ(star.pmDec, 1024.0);
  EXPECT_EQ(star.parallax, 1.0f);
  EXPECT_EQ(star.radialVelocity, -0.5f);
  EXPECT_EQ(star.magnitude, 3.0f);
}

TEST(CatalogRecord, EncodesWhatTheFixtureWriterWrites) {
  const fixture::Star sirius{"ALP  CMA", "SIRIUS", "-16 1591", 6.7524641667, -16.7161083333, -3.847, -120.53,
                             0.375f,     -7.6f,    -1.46f};
  const StarRecord star = {ToName8("ALP  CMA"), ToName8("SIRIUS"), ToName8("-16 1591"), 6.7524641667, -16.7161083333,
                           -3.847,              -120.53,           0.375f,              -7.6f,        -1.46f};
  const CatalogRecordBytes bytes = EncodeStarRecord(star);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), fixture::StarRecordBytes(sirius));
  const CatalogRecordBytes header = EncodeCatalogHeader("  150", "ID");
  EXPECT_EQ(std::string(header.begin(), header.end()), fixture::HeaderRecord("  150", "ID"));
}

TEST_F(CatalogFiles, ShippedStar1CatHoldsTheBuiltInStars) {
  fs::copy_file(ASTRO_STAR1_CAT, "STAR1.CAT");
  EXPECT_EQ(fs::file_size("STAR1.CAT"), 201u * 68u);
  session.catalog.page.catalogNumber = 99;  // as after another catalog
  session.catalog.page.lastNumber = 7;
  const auto lines = Lines(ChangeCatalogWith("1\nN"));
  EXPECT_TRUE(HasLine(lines, "Successfully opened catalog file: STAR1.CAT       ")) << lines.size();
  EXPECT_TRUE(HasLine(lines, "Number of data records to be processed is:   200"));
  EXPECT_TRUE(HasLine(lines, "Data for 200 objects now in memory."));
  EXPECT_EQ(session.catalog.page.catalogNumber, 1);
  EXPECT_EQ(session.catalog.page.firstNumber, 1);
  EXPECT_EQ(session.catalog.page.lastNumber, 200);
  EXPECT_EQ(session.catalog.page.pageFirst, 1);
  EXPECT_EQ(session.catalog.page.pageLast, 200);
  for (int slot = 1; slot <= 200; ++slot) {
    const StarRecord loaded = session.catalog.page.Get(slot);
    const StarRecord& builtIn = kBuiltInStars[static_cast<size_t>(slot - 1)];
    EXPECT_EQ(loaded.designation, builtIn.designation) << slot;
    EXPECT_EQ(loaded.properName, builtIn.properName) << slot;
    EXPECT_EQ(loaded.dmNumber, builtIn.dmNumber) << slot;
    EXPECT_EQ(loaded.ra, builtIn.ra) << slot;
    EXPECT_EQ(loaded.dec, builtIn.dec) << slot;
    EXPECT_EQ(loaded.pmRa, builtIn.pmRa) << slot;
    EXPECT_EQ(loaded.pmDec, builtIn.pmDec) << slot;
    EXPECT_EQ(loaded.parallax, builtIn.parallax) << slot;
    EXPECT_EQ(loaded.radialVelocity, builtIn.radialVelocity) << slot;
    EXPECT_EQ(loaded.magnitude, builtIn.magnitude) << slot;
  }
}

TEST_F(CatalogFiles, CatalogOneLoads200WhateverTheHeaderSays) {
  fixture::WriteFile("STAR1.CAT", fixture::NumberedCatalog("       7", 200));
  const auto lines = Lines(ChangeCatalogWith("1\nN"));
  EXPECT_TRUE(HasLine(lines, "Catalog ID is: TEST CATALOG OF NUMBERED STARS                              "));
  EXPECT_TRUE(HasLine(lines, "Number of data records to be processed is:   200"));
  EXPECT_TRUE(HasLine(lines, "Data for 200 objects now in memory."));
  EXPECT_EQ(session.catalog.page.lastNumber, 200);
  EXPECT_EQ(Text(session.catalog.page.designation[199]), "S0200   ");
}

TEST_F(CatalogFiles, NumbersChooseTheFilesOfTheTable) {
  const struct {
    const char* answer;
    const char* file;
    int16_t catalogNumber;
  } cases[] = {{"2", "STAR1.CAT", 2},   {"3", "RADIO1.CAT", 3}, {"4", "MESSIER.CAT", 4},
               {"5", "$USER.CAT", 5},   {"9", "$USER.CAT", 9},  {"12", "$USER.CAT", 10},
               {"+ 25", "$USER.CAT", 10}};
  for (const auto& c : cases) {
    fixture::WriteFile(c.file, fixture::NumberedCatalog("3", 3));
    const auto lines = Lines(ChangeCatalogWith(std::string(c.answer) + "\nN"));
    EXPECT_TRUE(HasLine(lines, "Successfully opened catalog file: " + fixture::Field(c.file, 16))) << c.answer;
    EXPECT_EQ(session.catalog.page.catalogNumber, c.catalogNumber) << c.answer;
    EXPECT_EQ(session.catalog.page.lastNumber, 3) << c.answer;
    fs::remove(c.file);
  }
}

TEST_F(CatalogFiles, FileNameIsCutToSixteenCharacters) {
  fixture::WriteFile("abcdefghijklmnop", fixture::NumberedCatalog("4", 4));
  const auto lines = Lines(ChangeCatalogWith("abcdefghijklmnopqrstu\nN"));
  EXPECT_TRUE(HasLine(lines, "Successfully opened catalog file: abcdefghijklmnop"));
  EXPECT_EQ(session.catalog.page.catalogNumber, 99);
  EXPECT_EQ(session.catalog.page.lastNumber, 4);
}

TEST_F(CatalogFiles, HundredAndFiftyRecords) {
  fixture::WriteFile("c150.cat", fixture::NumberedCatalog("     150", 150));
  const std::string screen = ChangeCatalogWith("c150.cat\nN");
  const auto lines = Lines(screen);
  EXPECT_TRUE(HasLine(lines, "Number of data records to be processed is:   150"));
  EXPECT_TRUE(HasLine(lines, "Data for 150 objects now in memory."));
  EXPECT_EQ(Count(screen, kPause), 0);
  EXPECT_EQ(session.catalog.page.lastNumber, 150);
  EXPECT_EQ(session.catalog.page.pageLast, 150);
  EXPECT_EQ(Text(session.catalog.page.properName[149]), "N0150   ");
  EXPECT_EQ(session.catalog.page.ra[149], 1.5);
  EXPECT_EQ(session.catalog.page.dec[149], -15.0);
  // Slots after the catalog keep the built-in stars but are not searched.
  EXPECT_EQ(Lookup("SIRIUS").objectCode, kObjectNotFound);
  EXPECT_EQ(Lookup("151").objectCode, kObjectNotFound);
  EXPECT_EQ(Lookup("150").objectCode, -150);
}

TEST_F(CatalogFiles, FiveHundredRecordsArePagedThrough) {
  fixture::WriteFile("c500.cat", fixture::NumberedCatalog("500", 500));
  const auto lines = Lines(ChangeCatalogWith("c500.cat\nN"));
  EXPECT_TRUE(HasLine(lines, "Number of data records to be processed is:   500"));
  EXPECT_TRUE(HasLine(lines, "Data for 200 objects now in memory."));
  EXPECT_EQ(session.catalog.page.lastNumber, 500);
  EXPECT_EQ(session.catalog.page.pageLast, 200);

  // By name, in the third page: slot 450 - 400.
  ObjectDescriptor star = Lookup("S0450");
  EXPECT_EQ(star.objectCode, -50);
  EXPECT_EQ(Text(star.objectName), "S0450   ");
  EXPECT_EQ(session.catalog.page.pageFirst, 401);
  EXPECT_EQ(session.catalog.page.pageLast, 500);
  EXPECT_EQ(session.catalog.page.ra[49], 4.5);

  // By number, from the third page round to the first and on to the third.
  star = Lookup("5");
  EXPECT_EQ(star.objectCode, -5);
  EXPECT_EQ(Text(star.objectName), "S0005   ");
  EXPECT_EQ(session.catalog.page.pageFirst, 1);
  star = Lookup("499");
  EXPECT_EQ(star.objectCode, -99);
  EXPECT_EQ(Text(star.objectName), "S0499   ");
  EXPECT_EQ(session.catalog.page.pageFirst, 401);
  // The third name, in the second page.
  star = Lookup("+01 0333");
  EXPECT_EQ(star.objectCode, -133);
  EXPECT_EQ(Text(star.objectName), "+01 0333");
  EXPECT_EQ(session.catalog.page.pageFirst, 201);
  EXPECT_EQ(session.catalog.page.pageLast, 400);
  // Solar-system names need no paging.
  EXPECT_EQ(Lookup("MOON").objectCode, 10);
  EXPECT_EQ(session.catalog.page.pageFirst, 201);
  // A name in no page: every page examined once, no message.
  std::string screen;
  EXPECT_EQ(Lookup("NOSUCH", &screen).objectCode, kObjectNotFound);
  EXPECT_EQ(screen, "");
}

TEST_F(CatalogFiles, HeaderCountWithSignAndBlanks) {
  fixture::WriteFile("c25.cat", fixture::NumberedCatalog("+ 25", 30));
  const auto lines = Lines(ChangeCatalogWith("c25.cat\nN"));
  EXPECT_TRUE(HasLine(lines, "Number of data records to be processed is:    25"));
  EXPECT_TRUE(HasLine(lines, "Data for  25 objects now in memory."));
  EXPECT_EQ(session.catalog.page.lastNumber, 25);
}

TEST_F(CatalogFiles, HeaderErrorsLeaveThePageAsItWas) {
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"blankid.cat", fixture::HeaderRecord("10", "") + fixture::StarRecordBytes(fixture::NumberedStar(1))},
      {"zero.cat", fixture::NumberedCatalog("0", 3)},
      {"negative.cat", fixture::NumberedCatalog("-4", 3)},
      {"huge.cat", fixture::NumberedCatalog("99999999", 3)},
      {"letters.cat", fixture::NumberedCatalog("TEN", 3)},
      {"short.cat", std::string("     200SHORT HEADER")},
      {"empty.cat", std::string()},
  };
  for (const auto& c : cases) {
    fixture::WriteFile(c.file, c.bytes);
    const std::string screen = ChangeCatalogWith(std::string(c.file) + "\nY");
    const auto lines = Lines(screen);
    const std::string name = fixture::Field(c.file, 16);
    EXPECT_TRUE(HasLine(lines, "Successfully opened catalog file: " + name)) << c.file;
    EXPECT_TRUE(HasLine(lines, "     Error in header record in catalog file: " + name)) << c.file;
    EXPECT_EQ(Count(screen, kStars), 2) << c.file;
    EXPECT_EQ(Count(screen, "Display list"), 0) << c.file;
    EXPECT_EQ(Count(screen, kPause), 0) << c.file;
    EXPECT_EQ(session.catalog.page.catalogNumber, 1) << c.file;
    EXPECT_EQ(session.catalog.page.lastNumber, 200) << c.file;
    EXPECT_EQ(Lookup("SIRIUS").objectCode, -18) << c.file;
  }
}

TEST_F(CatalogFiles, OpenErrors) {
  fs::create_directory("adirectory");
  fixture::WriteFile("locked.cat", fixture::NumberedCatalog("3", 3));
  fs::permissions("locked.cat", fs::perms::none);
  for (const char* answer : {"missing.cat", "adirectory", "4", "locked.cat"}) {
    const std::string screen = ChangeCatalogWith(std::string(answer) + "\nY");
    const auto lines = Lines(screen);
    const std::string name = std::string(answer) == "4" ? "MESSIER.CAT     " : fixture::Field(answer, 16);
    if (std::string(answer) == "locked.cat" && geteuid() == 0) continue;  // root reads any file
    EXPECT_TRUE(HasLine(lines, "     Error opening catalog file: " + name)) << answer;
    EXPECT_TRUE(HasLine(lines, kAsteriskLine)) << answer;
    EXPECT_EQ(Count(screen, kStars), 2) << answer;
    EXPECT_EQ(Count(screen, "Successfully"), 0) << answer;
    EXPECT_EQ(Count(screen, kPause), 0) << answer;
    // Nothing changed, not even the catalog number.
    EXPECT_EQ(session.catalog.page.catalogNumber, 1) << answer;
    EXPECT_EQ(session.catalog.page.pageLast, 200) << answer;
  }
}

TEST_F(CatalogFiles, BlankAnswerReturnsAtOnce) {
  const std::string screen = ChangeCatalogWith("      \nY");
  EXPECT_EQ(screen, "\n\n\nEnter catalog number or file name of catalog:       ");
  EXPECT_EQ(session.catalog.page.catalogNumber, 1);
}

TEST_F(CatalogFiles, FileEndingInTheThirdDataRecord) {
  std::string bytes = fixture::NumberedCatalog("10", 3);
  bytes.resize(bytes.size() - 30);  // the third data record is cut short
  fixture::WriteFile("cut.cat", bytes);
  const std::string screen = ChangeCatalogWith("cut.cat\nN");
  const auto lines = Lines(screen);
  EXPECT_TRUE(HasLine(lines, "Number of data records to be processed is:    10"));
  EXPECT_TRUE(HasLine(lines, "     Error at record   4 in catalog file cut.cat         "));
  EXPECT_TRUE(HasLine(lines, "Data for   2 Objects now in memory."));
  EXPECT_EQ(Count(screen, kStars), 2);
  EXPECT_EQ(Count(screen, "objects now in memory"), 0);
  EXPECT_EQ(session.catalog.page.catalogNumber, 99);
  EXPECT_EQ(session.catalog.page.firstNumber, 1);
  EXPECT_EQ(session.catalog.page.lastNumber, 10);
  EXPECT_EQ(session.catalog.page.pageFirst, 1);
  EXPECT_EQ(session.catalog.page.pageLast, 2);
  EXPECT_EQ(Lookup("S0002").objectCode, -2);
  EXPECT_EQ(Lookup("3").objectCode, kObjectNotFound);
}

TEST_F(CatalogFiles, NoDataRecordAtAllLeavesAnEmptyPage) {
  fixture::WriteFile("header.cat", fixture::HeaderRecord("5", "ONLY A HEADER"));
  const auto lines = Lines(ChangeCatalogWith("header.cat\nN"));
  EXPECT_TRUE(HasLine(lines, "     Error at record   2 in catalog file header.cat      "));
  EXPECT_TRUE(HasLine(lines, "Data for   0 Objects now in memory."));
  EXPECT_EQ(session.catalog.page.pageLast, 0);
  // The built-in stars left in the slots are not stars of this catalog.
  EXPECT_EQ(Lookup("1").objectCode, kObjectNotFound);
  EXPECT_EQ(Lookup("ALP  AND").objectCode, kObjectNotFound);
  EXPECT_EQ(Lookup("SUN").objectCode, 0);
}

TEST_F(CatalogFiles, ListingShowsTheWholeFileAndPauses) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::string bytes = fixture::HeaderRecord("3", "LISTING TEST");
  bytes += fixture::StarRecordBytes({"ALP  CMA", "SIRIUS", "-16 1591", 6.7524641667, -16.7161083333, 0, 0, 0, 0, 0});
  // CP437 0x82 is e acute, 0x07 a bullet: shown, never sent as a control byte.
  bytes += fixture::StarRecordBytes({"\x82T\x07" "A", "", "", nan, inf, nan, nan, 0, 0, 0});
  bytes += fixture::StarRecordBytes({"", "", "", 1.5, 0.5, 0, 0, 0, 0, 0});
  fixture::WriteFile("list.cat", bytes);
  const std::string screen = ChangeCatalogWith("list.cat\nY\n");
  const auto lines = Lines(screen);
  const std::string stars16(16, '*');
  const std::vector<std::string> expected = {
      "                      Catalog File list.cat        ",
      "",
      "Number   Name 1     Name 2     Name 3      RA (J2000.0)   DEC (J2000.0)",
      "",
      "    1   ALP  CMA   SIRIUS     -16 1591    6 45 08.8710   -16 42 57.990",
      "    2   \u00e9T\u2022A    " + std::string(3 + 8 + 3 + 8, ' ') + stars16 + stars16,
      "    3                                     1 30 00.0000   + 0 30 00.000",
      kPause,
  };
  size_t first = 0;
  while (first < lines.size() && lines[first] != expected[0]) ++first;
  ASSERT_LT(first + expected.size(), lines.size() + 1) << screen;
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(lines[first + k], expected[k]) << k;
  for (const char c : screen) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
  // The damaged record is loaded as it is.
  EXPECT_TRUE(std::isnan(session.catalog.page.ra[1]));
  EXPECT_EQ(Lookup("?T?A").objectCode, -2);
}

TEST_F(CatalogFiles, ListingCoversRecordsBeyondThePageAndStopsAtTheEnd) {
  fixture::WriteFile("c250.cat", fixture::NumberedCatalog("260", 250));
  const std::string screen = ChangeCatalogWith("c250.cat\ny\n");
  const auto lines = Lines(screen);
  EXPECT_TRUE(HasLine(lines, "Data for 200 objects now in memory."));
  EXPECT_EQ(Count(screen, "   S0"), 250);
  EXPECT_EQ(Count(screen, "S0250"), 1);
  EXPECT_TRUE(HasLine(lines, "    Error at record   252 in catalog file"));
  EXPECT_EQ(Count(screen, kPause), 1);
  EXPECT_EQ(lines.back().rfind(kPause, 0), 0u);
}

TEST_F(CatalogFiles, AnyOtherListingAnswerReturnsAtOnce) {
  fixture::WriteFile("c3.cat", fixture::NumberedCatalog("3", 3));
  for (const char* reply : {"N", "n", "x", " ", "\n", ""}) {
    const std::string screen = ChangeCatalogWith(std::string("c3.cat\n") + reply);
    EXPECT_EQ(Count(screen, "Display list of all objects in catalog? [Yes / No]: "), 1) << int(reply[0]);
    EXPECT_EQ(Count(screen, "Catalog File"), 0) << int(reply[0]);
    EXPECT_EQ(Count(screen, kPause), 0) << int(reply[0]);
    // The listing prompt is the last thing written.
    EXPECT_EQ(Lines(screen).back().rfind("Display list of all objects in catalog? [Yes / No]: ", 0), 0u);
  }
}

TEST_F(CatalogFiles, MessagesInOrder) {
  fixture::WriteFile("c2.cat", fixture::NumberedCatalog("2", 2));
  const std::string screen = ChangeCatalogWith("c2.cat\nN");
  EXPECT_EQ(screen,
            "\n\n\nEnter catalog number or file name of catalog: c2.cat"
            "\nSuccessfully opened catalog file: c2.cat          "
            "\nCatalog ID is: TEST CATALOG OF NUMBERED STARS                              "
            "\nNumber of data records to be processed is:     2"
            "\nData for   2 objects now in memory."
            "\n"
            "\nDisplay list of all objects in catalog? [Yes / No]: N");
}

TEST_F(CatalogFiles, PageReadErrorStartsAgainAtTheBeginning) {
  // A header promising 500 records: the file holds 300 (file records 2 .. 301).
  fixture::WriteFile("c300.cat", fixture::NumberedCatalog("500", 300));
  ChangeCatalogWith("c300.cat\nN");
  std::string screen;
  ObjectDescriptor star = Lookup("S0299", &screen);
  EXPECT_EQ(star.objectCode, -99);
  EXPECT_EQ(session.catalog.page.pageFirst, 201);
  EXPECT_EQ(session.catalog.page.pageLast, 300);
  EXPECT_EQ(Lines(screen), (std::vector<std::string>{"", kAsteriskLine, "    Error at record   302 in catalog file",
                                                     kAsteriskLine}));
  // From the page before the end, the next page is the first one again.
  star = Lookup("S0005", &screen);
  EXPECT_EQ(star.objectCode, -5);
  EXPECT_EQ(session.catalog.page.pageFirst, 1);
  EXPECT_EQ(session.catalog.page.pageLast, 200);
  EXPECT_EQ(Count(screen, "Error at record   302"), 1);
  // Every number that can be read is found, and one that cannot is not.
  for (int n : {1, 150, 250, 300}) EXPECT_EQ(Lookup(std::to_string(n)).objectCode, -((n - 1) % 200 + 1)) << n;
  EXPECT_EQ(Lookup("400").objectCode, kObjectNotFound);
}

// A header that promises far more records than the file holds: every page
// after the first fails, and a name that is not there must not fail once
// for every page of the promised catalog.
TEST_F(CatalogFiles, AnUnreadableCatalogIsReportedOncePerLookup) {
  fixture::WriteFile("short.cat", fixture::NumberedCatalog("30000", 250));
  ChangeCatalogWith("short.cat\nN");
  for (const char* typed : {"NOSUCH", "29999"}) {
    std::string screen;
    EXPECT_EQ(Lookup(typed, &screen).objectCode, kObjectNotFound) << typed;
    EXPECT_EQ(Count(screen, "Error at record"), 1) << typed << "\n" << screen;
    EXPECT_EQ(Count(screen, kAsteriskLine), 2) << typed;
  }
  // What can be read is still found.
  EXPECT_EQ(Lookup("S0003").objectCode, -3);
}

// A file that ends inside the first page: paging past it fails, starts
// again at the beginning and fails at the same record; that is one error.
TEST_F(CatalogFiles, AFileEndingInTheFirstPageIsReportedOncePerLookup) {
  fixture::WriteFile("five.cat", fixture::NumberedCatalog("300", 5));
  ChangeCatalogWith("five.cat\nN");
  for (const char* typed : {"150", "NOSUCH"}) {
    std::string screen;
    EXPECT_EQ(Lookup(typed, &screen).objectCode, kObjectNotFound) << typed;
    EXPECT_EQ(Lines(screen), (std::vector<std::string>{"", kAsteriskLine, "    Error at record     7 in catalog file",
                                                       kAsteriskLine}))
        << typed;
  }
  EXPECT_EQ(Lookup("S0005").objectCode, -5);
}

TEST_F(CatalogFiles, ExtremeNumbersAreListed) {
  const double values[] = {1e300, -1e300, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(), -0.0, 23.99999999999, -90.0, 2147483648.0};
  std::string bytes = fixture::HeaderRecord("9", "EXTREMES");
  for (const double v : values) bytes += fixture::StarRecordBytes({"X", "", "", v, v, v, v, 0, 0, 0});
  fixture::WriteFile("extreme.cat", bytes);
  const std::string screen = ChangeCatalogWith("extreme.cat\nY\n");
  EXPECT_EQ(Count(screen, "   X       "), 9);
  EXPECT_EQ(Count(screen, kPause), 1);
  // Just below a full day rounds up to it, which is 0 h: with zero and the
  // smallest denormal, three right ascensions of 0 h. The same value as a
  // declination carries into the degrees.
  EXPECT_EQ(Count(screen, "    0 00 00.0000"), 3);
  EXPECT_EQ(Count(screen, "   24 00 00.0000"), 0);
  EXPECT_EQ(Count(screen, "+24 00 00.000"), 1);
  EXPECT_EQ(Count(screen, "   -90 00 00.000"), 1);
}

TEST_F(CatalogFiles, ArbitraryBytesNeverBreakTheCommand) {
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int trial = 0; trial < 40; ++trial) {
    std::string bytes;
    // Half the files get a readable header, so the data records are read too.
    if (trial % 2 == 0) bytes = fixture::HeaderRecord(std::to_string(trial * 37 + 1), "RANDOM");
    const int length = trial * 97;
    for (int k = 0; k < length; ++k) bytes += static_cast<char>(byte(random));
    fixture::WriteFile("random.cat", bytes);
    const std::string screen = ChangeCatalogWith("random.cat\nY\n");
    EXPECT_EQ(Count(screen, "Successfully opened catalog file"), 1) << trial;
    for (const char c : screen) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << trial;
    for (const char* typed : {"1", "100", "A", "?", "ZZZZZZZZ"}) {
      const ObjectDescriptor object = Lookup(typed);
      EXPECT_TRUE(object.objectCode == kObjectNotFound || (object.objectCode >= -200 && object.objectCode <= 10));
      if (object.objectCode < 0) {
        EXPECT_LE(-object.objectCode, session.catalog.page.FilledSlots());
      }
    }
  }
}

}  // namespace

}  // namespace astrotab
