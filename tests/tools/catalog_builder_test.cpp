// The catalog builder's reading of CSV rows: units converted to the
// catalog's, names in code page 437 and capitals, and every bad row
// reported with its line. Expected values are worked by hand.

#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog_record.h"
#include "catalog/object_lookup.h"
#include "catalog_builder.h"

namespace astrotab {

namespace {

std::string Text(const Name8& name) { return std::string(name.data(), name.size()); }

std::string Problems(const CatalogTable& table) {
  std::string text;
  for (const CsvProblem& p : table.problems) text += std::to_string(p.line) + ": " + p.message + "\n";
  return text;
}

TEST(CatalogBuilder, ConvertsUnitsAndForms) {
  const CatalogTable table = ReadCatalogCsv(
      "# comment\n"
      "name,ra,dec,pm_ra_mas_per_year,pm_dec_mas_per_year,parallax_mas,radial_velocity_km_s,magnitude,name2\n"
      "\n"
      "alp cma,12:30:00,-00:30,150,10,768.5,-7.5,-1.5,Sirius\n"
      "two,6.5,+60,,,,,,\n"
      "three, 0:00:36 , -05:30:36.0 ,-150,+2.5e1,0,0,0,\"A, \"\"B\"\"\"\n");
  ASSERT_TRUE(table.problems.empty()) << Problems(table);
  ASSERT_EQ(table.stars.size(), 3u);

  const StarRecord& first = table.stars[0];
  EXPECT_EQ(Text(first.designation), "ALP CMA ");
  EXPECT_EQ(Text(first.properName), "SIRIUS  ");
  EXPECT_EQ(Text(first.dmNumber), "        ");
  EXPECT_EQ(first.ra, 12.5);
  EXPECT_EQ(first.dec, -0.5);  // the sign of "-00:30" counts although the degrees are 0
  // 150 mas/yr along the great circle at dec -0.5: 15"/cy / (15 cos dec) s/cy.
  EXPECT_NEAR(first.pmRa, 1.0 / 0.99996192306417131, 1e-13);
  EXPECT_NEAR(first.pmDec, 1.0, 1e-15);  // 10 mas/yr = 1"/cy
  EXPECT_EQ(first.parallax, static_cast<float>(0.7685));
  EXPECT_EQ(first.radialVelocity, -7.5f);
  EXPECT_EQ(first.magnitude, -1.5f);

  // Empty numbers are 0.
  const StarRecord& second = table.stars[1];
  EXPECT_EQ(second.ra, 6.5);
  EXPECT_EQ(second.dec, 60.0);
  EXPECT_EQ(second.pmRa, 0.0);
  EXPECT_EQ(second.parallax, 0.0f);

  // Blanks around fields, an exponent, a quoted name with a comma and quotes.
  const StarRecord& third = table.stars[2];
  EXPECT_EQ(third.ra, 0.01);
  EXPECT_NEAR(third.dec, -(5.0 + 30.0 / 60.0 + 36.0 / 3600.0), 1e-15);
  EXPECT_NEAR(third.pmDec, 2.5, 1e-15);
  EXPECT_EQ(Text(third.properName), "A, \"B\"  ");
}

TEST(CatalogBuilder, ProperMotionAtSixtyDegrees) {
  // 150 mas/yr along the great circle at dec 60: 15"/cy, cos 60 = 1/2, so 2 s/cy.
  const CatalogTable table = ReadCatalogCsv("name,ra,dec,pm_ra_mas_per_year\nX,1,60,150\nY,1,-60:00:00,-150\n");
  ASSERT_TRUE(table.problems.empty()) << Problems(table);
  EXPECT_NEAR(table.stars[0].pmRa, 2.0, 1e-14);
  EXPECT_NEAR(table.stars[1].pmRa, -2.0, 1e-14);
}

TEST(CatalogBuilder, CatalogUnitsPassThrough) {
  const CatalogTable table = ReadCatalogCsv(
      "name,name3,ra,dec,pm_ra_s_per_century,pm_dec_arcsec_per_century,parallax_arcsec\n"
      "ALP  CMA,-16 1591,6.7524641667,-16.7161083333,-3.847,-120.53,0.375\n");
  ASSERT_TRUE(table.problems.empty()) << Problems(table);
  const StarRecord& sirius = table.stars[0];
  EXPECT_EQ(Text(sirius.designation), "ALP  CMA");
  EXPECT_EQ(Text(sirius.dmNumber), "-16 1591");
  EXPECT_EQ(sirius.ra, 6.7524641667);
  EXPECT_EQ(sirius.dec, -16.7161083333);
  EXPECT_EQ(sirius.pmRa, -3.847);
  EXPECT_EQ(sirius.pmDec, -120.53);
  EXPECT_EQ(sirius.parallax, 0.375f);
}

TEST(CatalogBuilder, NamesAreCountedInCodePage437) {
  // "É" and "é" are two bytes of UTF-8 and one character of code page 437
  // (0x90, 0x82); letters a to z become capitals, the others stay.
  const CatalogTable table = ReadCatalogCsv("name,name2,ra,dec\r\n\xC3\x89toile12,caf\xC3\xA9,1,2\r\n");
  ASSERT_TRUE(table.problems.empty()) << Problems(table);
  EXPECT_EQ(Text(table.stars[0].designation), "\x90TOILE12");
  EXPECT_EQ(Text(table.stars[0].properName), "CAF\x82    ");
}

TEST(CatalogBuilder, EachBadRowIsReportedWithItsLine) {
  struct Case {
    std::string row;
    std::string problem;  // a part of the message
  };
  const Case cases[] = {
      {"X,24,0,,,,,", "ra \"24\" is outside 0 .. 24"},
      {"X,23:60:00,0,,,,,", "ra \"23:60:00\" is not hours"},
      {"X,12h30m,0,,,,,", "is not hours"},
      {"X,-1,0,,,,,", "ra \"-1\" is outside"},
      {"X,nan,0,,,,,", "is not hours"},
      {"X,1,90.5,,,,,", "dec \"90.5\" is outside -90 .. 90"},
      {"X,1,+-5,,,,,", "dec \"+-5\" is not degrees"},
      {"X,1,-91:00:00,,,,,", "is outside -90 .. 90"},
      {"X,1,10:30:60,,,,,", "is not degrees"},
      {"X,1,1e999,,,,,", "is not degrees"},
      {"X,1,0,20001,,,,", "pm_ra_mas_per_year \"20001\" is outside"},
      {"X,1,90,5,,,,", "at a pole"},
      {"X,1,0,,1.5.2,,,", "pm_dec_mas_per_year \"1.5.2\" is not a number"},
      {"X,1,0,,,-0.5,,", "parallax_mas \"-0.5\" is negative"},
      {"X,1,0,,,1500,,", "parallax_mas \"1500\" is outside 0 .. 1000"},
      {"X,1,0,,,,300000,", "radial_velocity_km_s \"300000\" is outside"},
      // The speed of light, 299792.458 km/s, is no velocity of a star, in
      // either direction; 299792.457 would be stored as 299792.46875.
      {"X,1,0,,,,299792.458,", "radial_velocity_km_s \"299792.458\" is outside"},
      {"X,1,0,,,,-299792.458,", "is outside -299792.458 .. 299792.458 km/s"},
      {"X,1,0,,,,299792.457,", "radial_velocity_km_s \"299792.457\" is outside"},
      {"X,1,-90,-5,,,,", "at a pole"},
      {"X,1,0,,,,,31", "magnitude \"31\" is outside -30 .. 30"},
      {"X,1,0,,,,,inf", "magnitude \"inf\" is not a number"},
      {"X,1,0,,,,,1e300", "magnitude \"1e300\" is outside"},  // beyond a float
      {"X,1,0,,,-1e300,,", "is negative"},
      {",1,0,,,,,", "the name is blank"},
      {"\"  \",1,0,,,,,", "the name is blank"},
      {"ABCDEFGHI,1,0,,,,,", "has 9 characters; at most 8"},
      {"\xE2\x82\xAC" "uro,1,0,,,,,", "code page 437 does not have"},
      {"A\tB,1,0,,,,,", "control character"},
      {"\xFF,1,0,,,,,", "code page 437 does not have"},
      {"X,1,0,,,,", "7 fields; the header names 8"},
      {"\"X,1,0,,,,,", "a quoted field does not end on its line"},
      {"\"X\"Y,1,0,,,,,", "a quoted field does not end on its line"},
  };
  for (const Case& c : cases) {
    // Line 1 a comment, 2 the header, 3 a sound row, 4 empty, 5 the bad row.
    const std::string csv = "# user catalog\nname,ra,dec,pm_ra_mas_per_year,pm_dec_mas_per_year,parallax_mas,"
                            "radial_velocity_km_s,magnitude\nGOOD,1,2,3,4,5,6,7\n\n" +
                            c.row + "\nGOOD2,1,2,,,,,\n";
    const CatalogTable table = ReadCatalogCsv(csv);
    ASSERT_EQ(table.problems.size(), 1u) << c.row << "\n" << Problems(table);
    EXPECT_EQ(table.problems[0].line, 5) << c.row;
    EXPECT_NE(table.problems[0].message.find(c.problem), std::string::npos)
        << c.row << ": " << table.problems[0].message;
  }
}

TEST(CatalogBuilder, RadialVelocitiesJustBelowLight) {
  // 299792.4 is stored as 299792.40625, below 299792.458.
  const CatalogTable table = ReadCatalogCsv("name,ra,dec,radial_velocity_km_s\nX,1,0,299792.4\nY,1,0,-299792.4\n");
  ASSERT_TRUE(table.problems.empty()) << Problems(table);
  EXPECT_EQ(table.stars[0].radialVelocity, 299792.40625f);
  EXPECT_EQ(table.stars[1].radialVelocity, -299792.40625f);
}

// At a pole right ascension has no rate, in the catalog's unit as in mas.
TEST(CatalogBuilder, ProperMotionInRightAscensionAtThePolesInBothUnits) {
  for (const char* header : {"name,ra,dec,pm_ra_s_per_century\n", "name,ra,dec,pm_ra_mas_per_year\n"}) {
    const CatalogTable table =
        ReadCatalogCsv(std::string(header) + "N,1,90,5\nS,1,-90:00:00,-0.1\nZERO,1,90,0\nNEAR,1,89.5,1\n");
    ASSERT_EQ(table.problems.size(), 2u) << header << Problems(table);
    EXPECT_EQ(table.problems[0].line, 2);
    EXPECT_NE(table.problems[0].message.find("at a pole, where right ascension has no rate"), std::string::npos);
    EXPECT_EQ(table.problems[1].line, 3);
  }
}

// A name on two rows: typed, it finds only the first; each such name is
// told with the lines it stands on (in any of the three name columns, as
// the lookup compares them in capitals).
TEST(CatalogBuilder, NamesOnSeveralRowsAreTold) {
  const CatalogTable table = ReadCatalogCsv(
      "name,name2,name3,ra,dec\n"
      "ALPHA,SAME,SAME,1,0\n"   // 2: its own names twice: no sharing
      "BETA,,,2,0\n"            // 3
      "gamma,alpha,,3,0\n"      // 4: ALPHA again, as a second name
      "DELTA,,Alpha,4,0\n"      // 5: and as a third
      "beta,,,5,0\n");          // 6
  ASSERT_TRUE(table.problems.empty()) << Problems(table);
  ASSERT_EQ(table.sharedNames.size(), 2u);
  EXPECT_EQ(table.sharedNames[0].line, 2);
  EXPECT_EQ(table.sharedNames[0].message,
            "the name \"ALPHA\" is also on lines 4, 5; typed, it selects the lowest catalog number");
  EXPECT_EQ(table.sharedNames[1].line, 3);
  EXPECT_EQ(table.sharedNames[1].message,
            "the name \"BETA\" is also on line 6; typed, it selects the lowest catalog number");

  std::string many = "name,ra,dec\n";
  for (int k = 0; k < 13; ++k) many += "SAME,1,0\n";
  const CatalogTable crowded = ReadCatalogCsv(many);
  ASSERT_EQ(crowded.sharedNames.size(), 1u);
  EXPECT_EQ(crowded.sharedNames[0].message,
            "the name \"SAME\" is also on lines 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 2 more; "
            "typed, it selects the lowest catalog number");
}

TEST(CatalogBuilder, EveryBadRowIsListedNotOnlyTheFirst) {
  const CatalogTable table = ReadCatalogCsv("name,ra,dec\nA,25,0\nB,1,0\nC,1,95\nD,x,y\n");
  ASSERT_EQ(table.problems.size(), 4u) << Problems(table);
  EXPECT_EQ(table.problems[0].line, 2);
  EXPECT_EQ(table.problems[1].line, 4);
  EXPECT_EQ(table.problems[2].line, 5);  // both fields of line 5
  EXPECT_EQ(table.problems[3].line, 5);
}

TEST(CatalogBuilder, HeaderProblems) {
  struct Case {
    std::string csv;
    int line;
    std::string problem;
  };
  const Case cases[] = {
      {"name,ra,dec,pmra\nX,1,2,3\n", 1, "unknown column \"pmra\""},
      {"name,ra\nX,1\n", 1, "the column \"dec\" is missing"},
      {"name,ra,dec,ra\nX,1,2,3\n", 1, "column \"ra\" appears twice"},
      {"name,ra,dec,parallax_mas,parallax_arcsec\nX,1,2,3,4\n", 1, "give the same quantity"},
      {"# only a comment\n\n", 0, "no header line"},
      {"name,ra,dec\n# no rows\n", 0, "no data rows"},
      {"", 0, "no header line"},
  };
  for (const Case& c : cases) {
    const CatalogTable table = ReadCatalogCsv(c.csv);
    ASSERT_FALSE(table.problems.empty()) << c.csv;
    EXPECT_EQ(table.problems[0].line, c.line) << c.csv;
    EXPECT_NE(table.problems[0].message.find(c.problem), std::string::npos) << table.problems[0].message;
    EXPECT_TRUE(table.stars.empty());
  }
}

TEST(CatalogBuilder, NoMoreRowsThanCatalogNumbers) {
  std::string csv = "\xEF\xBB\xBFname,ra,dec\n";  // with a byte order mark
  for (int n = 0; n < kMaxCatalogRecords; ++n) csv += "S,1,2\n";
  EXPECT_TRUE(ReadCatalogCsv(csv).problems.empty());
  csv += "S,1,2\n";
  const CatalogTable table = ReadCatalogCsv(csv);
  ASSERT_EQ(table.problems.size(), 1u);
  EXPECT_EQ(table.problems[0].line, 0);
  EXPECT_NE(table.problems[0].message.find("32768 rows"), std::string::npos);
}

TEST(CatalogBuilder, FileBytesHoldHeaderAndRecords) {
  const CatalogTable table = ReadCatalogCsv("name,ra,dec,magnitude\nA,1,2,3\nB,4,5,6\n");
  ASSERT_TRUE(table.problems.empty());
  std::string identification;
  ASSERT_EQ(CheckIdentification("Test catalog 45\xC2\xB0 north", identification), "");
  const std::string bytes = CatalogFileBytes(identification, table.stars);
  ASSERT_EQ(bytes.size(), 3u * kCatalogRecordLength);
  CatalogRecordBytes record{};
  std::copy(bytes.begin(), bytes.begin() + kCatalogRecordLength, record.begin());
  EXPECT_EQ(Text(HeaderCountText(record)), "       2");
  EXPECT_EQ(ParseCatalogNumber(HeaderCountText(record)), 2);
  const CatalogIdentification id = HeaderIdentification(record);
  EXPECT_EQ(std::string(id.data(), id.size()), "Test catalog 45\xF8 north" + std::string(38, ' '));
  std::copy(bytes.begin() + 2 * kCatalogRecordLength, bytes.end(), record.begin());
  const StarRecord b = DecodeStarRecord(record);
  EXPECT_EQ(Text(b.designation), "B       ");
  EXPECT_EQ(b.ra, 4.0);
  EXPECT_EQ(b.dec, 5.0);
  EXPECT_EQ(b.magnitude, 6.0f);
}

TEST(CatalogBuilder, IdentificationChecks) {
  std::string cp437;
  EXPECT_NE(CheckIdentification("   ", cp437).find("blank"), std::string::npos);
  EXPECT_NE(CheckIdentification(std::string(61, 'x'), cp437).find("61 characters"), std::string::npos);
  EXPECT_EQ(CheckIdentification(std::string(60, 'x'), cp437), "");
  EXPECT_NE(CheckIdentification("\xE2\x82\xAC", cp437).find("code page 437"), std::string::npos);
}

}  // namespace

}  // namespace astrotab
