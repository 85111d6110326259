// Where the program finds the editions that come with it: beside the
// program, else in the installation's data folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ephemeris/edition_files.h"

namespace astrotab {

namespace {

namespace fs = std::filesystem;

class EditionFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("astro-edition-folders-" + std::to_string(getpid()));
    fs::create_directories(root / "build");
    fs::create_directories(root / "share" / "editions");
    std::ofstream(root / "build" / "astrotab") << "a program";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(EditionFolders, BesideTheProgramFirstThenTheInstalledOne) {
  const std::string program = (root / "build" / "astrotab").string();
  const std::string installed = (root / "share" / "editions").string();
  EXPECT_EQ(FindEditionFolder(program, installed), installed);
  fs::create_directories(root / "build" / "editions");
  EXPECT_EQ(FindEditionFolder(program, installed), (root / "build" / "editions").string());
  // A file of that name is no folder of editions.
  fs::remove(root / "build" / "editions");
  std::ofstream(root / "build" / "editions") << "not a folder";
  EXPECT_EQ(FindEditionFolder(program, installed), installed);
  EXPECT_EQ(FindEditionFolder(program, (root / "none").string()), "");
  EXPECT_EQ(FindEditionFolder("", ""), "");
  EXPECT_EQ(FindEditionFolder("astrotab", installed), installed);
}

TEST(EditionFiles, TheFileOfAYear) {
  EXPECT_EQ(EditionFilePath("/usr/share/astrotabulator/editions", 2027),
            "/usr/share/astrotabulator/editions/edition-2027.ate");
  EXPECT_EQ(EditionFilePath("editions", 1961), "editions/edition-1961.ate");
  EXPECT_EQ(EditionYearOfFileName("edition-2027.ate"), 2027);
  for (const char* other : {"edition-027.ate", "edition-20271.ate", "edition-2027.ate~", "edition-20x7.ate",
                            "Edition-2027.ate", "edition-2027.ATE", ""}) {
    EXPECT_EQ(EditionYearOfFileName(other), 0) << other;
  }
}

TEST(EditionFiles, TheInstalledFolderIsUnderTheDataFolder) {
  const std::string installed = InstalledEditionFolder();
  ASSERT_FALSE(installed.empty());
  EXPECT_EQ(installed.front(), '/');
  EXPECT_NE(installed.find("/astrotabulator/editions"), std::string::npos) << installed;
}

}  // namespace

}  // namespace astrotab
