// Sessions with the catalog files the build writes beside the program
// (RADIO1.CAT, MESSIER.CAT) and with a user's catalog made by the catalog
// builder (make_catalog): F9 loads them, F3 tabulates their objects. The
// printed places are compared with ERFA star places of the sources' J2000
// positions (tests/catalog/data/catalog_places.csv, tools/catalog_reference.py),
// to the last printed digit up to one unit of rounding.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_places.h"
#include "e2e/session.h"

namespace astrotab {

namespace fs = std::filesystem;

namespace {

using e2e::Columns;
using e2e::ParseSexagesimal;
using e2e::AtColumn;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::kPauseLine;
using e2e::RunSession;
using e2e::SessionOptions;

const std::string kF1(e2e::kF1), kF3(e2e::kF3), kF9(e2e::kF9), kF10(e2e::kF10);

// The default table: five days from 1990 January 1, 0h TDT.
constexpr int kDefaultLines = 5;
constexpr double kFirstDefaultDate = 2447892.5;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The catalog files as the build wrote them, for the session's directory.
SessionOptions WithShippedCatalogs() {
  SessionOptions options;
  for (const char* name : {"RADIO1.CAT", "MESSIER.CAT"})
    options.files.push_back({name, ReadBytes(fs::path(ASTRO_BUILD_DIR) / name)});
  return options;
}

// The apparent places table of `typed` after the catalog keys: its title
// names `shownName`, and its five lines agree with the reference of `object`.
void ExpectApparentPlaces(const std::string& catalogKeys, const std::string& typed, const std::string& shownName,
                          const std::string& object, const SessionOptions& options) {
  const auto session = RunSession(catalogKeys + kF3 + kF1 + typed + "\n\n" + kF10, options);
  const auto lines = session.Lines();
  std::string padded = shownName;
  padded.resize(8, ' ');
  const int title = FindLine(lines, AtColumn(28, "Apparent Places of " + padded));
  ASSERT_GE(title, 0) << typed << "\n" << session.screen;
  ASSERT_GT(lines.size(), static_cast<size_t>(title) + 3 + kDefaultLines) << session.screen;

  std::vector<fixture::CatalogPlace> reference;
  for (const fixture::CatalogPlace& p : fixture::CatalogPlacesOf(object))
    if (p.jdTdt >= kFirstDefaultDate && p.jdTdt < kFirstDefaultDate + kDefaultLines) reference.push_back(p);
  ASSERT_EQ(reference.size(), static_cast<size_t>(kDefaultLines));
  for (size_t k = 0; k < reference.size(); ++k) {
    const std::string& line = lines[static_cast<size_t>(title) + 3 + k];
    EXPECT_NEAR(std::stod(Columns(line, 2, 14)), reference[k].jdTdt, 1e-9) << line;
    // Printed to 0.001 s of right ascension and 0.01" of declination.
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), reference[k].apparentRa, 0.0011 / 3600.0) << typed << ": " << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 66), 3), reference[k].apparentDec, 0.011 / 3600.0) << typed << ": " << line;
  }
  EXPECT_EQ(lines[static_cast<size_t>(title) + 3 + kDefaultLines], kPauseLine);
}

// The lines F9 writes after opening `file`.
void ExpectLoaded(const e2e::Session& session, const std::string& file, const std::string& identification,
                  const std::string& count, const std::string& inMemory) {
  const auto lines = session.Lines();
  std::string name = file;
  name.resize(16, ' ');
  const int opened = FindLine(lines, "Successfully opened catalog file: " + name);
  ASSERT_GE(opened, 0) << session.screen;
  ASSERT_GT(lines.size(), static_cast<size_t>(opened) + 3) << session.screen;
  std::string id = identification;
  id.resize(60, ' ');
  EXPECT_EQ(lines[static_cast<size_t>(opened) + 1], "Catalog ID is: " + id);
  EXPECT_EQ(lines[static_cast<size_t>(opened) + 2], "Number of data records to be processed is: " + count);
  EXPECT_EQ(lines[static_cast<size_t>(opened) + 3], "Data for " + inMemory + " objects now in memory.");
}

TEST(ShippedCatalogSession, CatalogsThreeAndFourLoad) {
  auto session = RunSession(kF9 + "3\nN" + kF10, WithShippedCatalogs());
  ExpectLoaded(session, "RADIO1.CAT", "ICRF2: 3414 extragalactic radio sources, J2000.0", " 3414", "200");
  session = RunSession(kF9 + "4\nN" + kF10, WithShippedCatalogs());
  ExpectLoaded(session, "MESSIER.CAT", "Messier objects from OpenNGC (CC BY-SA 4.0), J2000.0", "  110", "110");
}

TEST(ShippedCatalogSession, MessierObjectByDesignationProperNameAndNumber) {
  const std::string catalog = kF9 + "4\nN";
  ExpectApparentPlaces(catalog, "M 42", "M 42", "M 42", WithShippedCatalogs());
  ExpectApparentPlaces(catalog, "Orion Nebula", "ORION NE", "M 42", WithShippedCatalogs());
  ExpectApparentPlaces(catalog, "42", "M 42", "M 42", WithShippedCatalogs());
  ExpectApparentPlaces(catalog, "Pleiades", "PLEIADES", "M 45", WithShippedCatalogs());
}

TEST(ShippedCatalogSession, RadioSourcesOfTheLastPageAndBeyondTheFirst) {
  const std::string catalog = kF9 + "3\nN";
  ExpectApparentPlaces(catalog, "J2359-31", "J2359-31", "J235935.4-313343", WithShippedCatalogs());
  ExpectApparentPlaces(catalog, "3414", "J2359-31", "J235935.4-313343", WithShippedCatalogs());
  ExpectApparentPlaces(catalog, "J1229+0203", "J1229+02", "J122906.6+020308", WithShippedCatalogs());
}

// Runs make_catalog in directory with the arguments; returns its exit status
// (-1 when it did not exit; 124 when it had to be stopped after a minute)
// and puts its standard error into errors.
int RunBuilder(const fs::path& directory, const std::string& arguments, std::string& errors) {
  const fs::path errorFile = directory / ".errors";
  const std::string command = "cd '" + directory.string() + "' && timeout 60 '" MAKE_CATALOG_BINARY "' " + arguments +
                              " >/dev/null 2>'" + errorFile.string() + "'";
  const int status = std::system(command.c_str());
  errors = ReadBytes(errorFile);
  fs::remove(errorFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BuilderSession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "astro_make_catalog_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }
  fs::path directory_;
};

TEST_F(BuilderSession, AGoodCsvGivesTheUserCatalog) {
  fs::copy_file(ASTRO_CATALOG_DATA_DIR "/user_catalog.csv", directory_ / "user_catalog.csv");
  std::string errors;
  ASSERT_EQ(RunBuilder(directory_, "user_catalog.csv", errors), 0) << errors;
  ASSERT_TRUE(fs::exists(directory_ / "$USER.CAT"));  // the default output

  SessionOptions options;
  options.files.push_back({"$USER.CAT", ReadBytes(directory_ / "$USER.CAT")});
  const auto session = RunSession(kF9 + "5\nN" + kF10, options);
  ExpectLoaded(session, "$USER.CAT", "User catalog from user_catalog.csv", "    2", "  2");
  // Barnard's star by its name in lower case, Kapteyn's star by its second name.
  ExpectApparentPlaces(kF9 + "7\nN", "barnard", "BARNARD", "BARNARD", options);
  ExpectApparentPlaces(kF9 + "12\nN", "GJ 191", "GJ 191", "KAPTEYN", options);
}

TEST_F(BuilderSession, ABadRowIsNamedAndNothingIsWritten) {
  {
    std::ofstream csv(directory_ / "bad.csv");
    csv << "# two stars\nname,ra,dec,parallax_mas\nGOOD,1:00:00,+10:00:00,5\nBAD,25:00:00,+10:00:00,5\n";
  }
  const std::string before = "an earlier catalog";
  {
    std::ofstream earlier(directory_ / "$USER.CAT");
    earlier << before;
  }
  std::string errors;
  EXPECT_EQ(RunBuilder(directory_, "bad.csv", errors), 1);
  EXPECT_NE(errors.find("bad.csv:4: ra \"25:00:00\""), std::string::npos) << errors;
  EXPECT_NE(errors.find("not written"), std::string::npos) << errors;
  EXPECT_EQ(ReadBytes(directory_ / "$USER.CAT"), before);

  // A sound file after it, under a name of its own.
  {
    std::ofstream csv(directory_ / "bad.csv");
    csv << "name,ra,dec\nGOOD,1:00:00,+10:00:00\n";
  }
  EXPECT_EQ(RunBuilder(directory_, "--id 'One star' --output one.cat bad.csv", errors), 0) << errors;
  EXPECT_EQ(ReadBytes(directory_ / "one.cat").size(), 2u * 68u);
  EXPECT_EQ(ReadBytes(directory_ / "$USER.CAT"), before);
}

// What is no regular file is refused in one line, at once: a FIFO nobody
// writes to, a device without end, a directory; so is an input larger than
// any catalog needs. Nothing is written.
TEST_F(BuilderSession, OnlyARegularInputFileOfBoundedSizeIsRead) {
  ASSERT_EQ(mkfifo((directory_ / "pipe.csv").c_str(), 0600), 0);
  fs::create_directory(directory_ / "folder.csv");
  fs::create_symlink("/dev/zero", directory_ / "zero.csv");
  {
    std::ofstream huge(directory_ / "huge.csv");
    huge << "name,ra,dec\n";
  }
  fs::resize_file(directory_ / "huge.csv", (size_t{64} << 20) + 1);  // sparse: no disk taken
  const struct {
    const char* input;
    const char* why;
  } cases[] = {
      {"pipe.csv", "cannot read pipe.csv: it is a FIFO, not a file\n"},
      {"/dev/zero", "cannot read /dev/zero: it is a device, not a file\n"},
      {"zero.csv", "cannot read zero.csv: it is a device, not a file\n"},
      {"folder.csv", "cannot read folder.csv: it is a directory, not a file\n"},
      {"missing.csv", "cannot read missing.csv: No such file or directory\n"},
      {"huge.csv", "cannot read huge.csv: it is larger than 64 MiB, more than any catalog needs\n"},
  };
  for (const auto& c : cases) {
    std::string errors;
    EXPECT_EQ(RunBuilder(directory_, std::string("--output OUT.CAT ") + c.input, errors), 1) << c.input;
    EXPECT_EQ(errors, std::string("make_catalog: ") + c.why);
    EXPECT_FALSE(fs::exists(directory_ / "OUT.CAT"));
  }
}

// The catalog goes to a new temporary file of its own beside the output: a
// symlink planted under the name an older builder wrote to first is left
// alone, and so is the file it points to.
TEST_F(BuilderSession, APlantedTemporaryNameIsNotWrittenThrough) {
  {
    std::ofstream csv(directory_ / "stars.csv");
    csv << "name,ra,dec\nONE,1,0\n";
    std::ofstream victim(directory_ / "victim");
    victim << "not a catalog";
  }
  fs::create_symlink(directory_ / "victim", directory_ / "OUT.CAT.partial");
  std::string errors;
  ASSERT_EQ(RunBuilder(directory_, "--output OUT.CAT stars.csv", errors), 0) << errors;
  EXPECT_EQ(ReadBytes(directory_ / "victim"), "not a catalog");
  EXPECT_TRUE(fs::is_symlink(directory_ / "OUT.CAT.partial"));
  EXPECT_EQ(ReadBytes(directory_ / "OUT.CAT").size(), 2u * 68u);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory_)) ++entries;
  EXPECT_EQ(entries, 4);  // stars.csv, victim, the link, OUT.CAT: no temporary file left
}

// Names on several rows are told with their lines; the catalog is written.
TEST_F(BuilderSession, SharedNamesAreToldWithTheirLines) {
  {
    std::ofstream csv(directory_ / "twins.csv");
    csv << "name,name2,ra,dec\nCASTOR,ALP GEM,7.5,32\nPOLLUX,castor,7.7,28\n";
  }
  std::string errors;
  EXPECT_EQ(RunBuilder(directory_, "twins.csv", errors), 0);
  EXPECT_EQ(errors,
            "twins.csv:2: warning: the name \"CASTOR\" is also on line 3; typed, it selects the lowest catalog number\n");
  EXPECT_TRUE(fs::exists(directory_ / "$USER.CAT"));
}

// A file name that is not UTF-8 (Latin-1 "étoiles") still gives an
// identification the header can hold: the byte shows as "?".
TEST_F(BuilderSession, ANameThatIsNotUtf8GivesASoundIdentification) {
  const std::string name = "\xe9toiles.csv";
  {
    std::ofstream csv(directory_ / name);
    csv << "name,ra,dec\nONE,1,0\n";
  }
  std::string errors;
  ASSERT_EQ(RunBuilder(directory_, "'" + name + "'", errors), 0) << errors;
  SessionOptions options;
  options.files.push_back({"$USER.CAT", ReadBytes(directory_ / "$USER.CAT")});
  const auto session = RunSession(kF9 + "5\nN" + kF10, options);
  const std::string identification = "User catalog from ?toiles.csv";
  EXPECT_GE(FindLine(session.Lines(), "Catalog ID is: " + identification + std::string(60 - identification.size(), ' ')),
            0)
      << session.screen;
}

}  // namespace

}  // namespace astrotab
