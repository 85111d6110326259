// Replacing a file through a temporary file and a rename.

#include "format/regular_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace astrotab {

namespace {

namespace fs = std::filesystem;

class ReplacingFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "astro_replace_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // The names in the folder: a temporary file left behind would show here.
  int Entries() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++n;
    return n;
  }
  fs::path folder_;
};

TEST_F(ReplacingFiles, ANewFileAndAReplacedOneWithItsPermissions) {
  const std::string path = Path("EP.DFT");
  ASSERT_EQ(ReplaceFile(path, "first\n"), 0);
  EXPECT_EQ(Bytes(path), "first\n");
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);  // as any file created, not mkstemp's 0600

  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(ReplaceFile(path, "second\n"), 0);
  EXPECT_EQ(Bytes(path), "second\n");
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), 1);
}

// A symlink under the name is replaced by the file; what it pointed to is
// not written through.
TEST_F(ReplacingFiles, ASymlinkIsReplacedAndItsTargetLeftAlone) {
  const std::string victim = Path("victim");
  Put(victim, "keep me\n");
  const std::string path = Path("OUT.CAT");
  fs::create_symlink(victim, path);
  // Names a writer of fixed temporary names would have used.
  fs::create_symlink(victim, Path("OUT.CAT.partial"));
  fs::create_symlink(victim, Path("OUT.CAT.tmp"));
  ASSERT_EQ(ReplaceFile(path, "catalog\n"), 0);
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(Bytes(path), "catalog\n");
  EXPECT_EQ(Bytes(victim), "keep me\n");
  EXPECT_EQ(Entries(), 4);
}

TEST_F(ReplacingFiles, AFailureLeavesNoTemporaryFile) {
  fs::create_directory(Path("EP.DFT"));
  EXPECT_EQ(ReplaceFile(Path("EP.DFT"), "x\n"), EISDIR);
  EXPECT_EQ(Entries(), 1);
  EXPECT_EQ(ReplaceFile(Path("missing/EP.DFT"), "x\n"), ENOENT);
  EXPECT_EQ(ReplaceFile("", "x\n"), EINVAL);
  EXPECT_EQ(ReplaceFile(Path("a") + std::string(1, '\0') + "b", "x\n"), EINVAL);
  EXPECT_EQ(Entries(), 1);
}

}  // namespace

}  // namespace astrotab
