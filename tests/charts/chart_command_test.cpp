// The chart command: its options, the format by the output name, the file
// put in place whole, and one line of message with the exit status of every
// failure. The charts of 1990 need no edition beside the test: the built-in
// one serves.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_command.h"
#include "drawing/drawing.h"

namespace astrotab {

namespace {

struct ChartRun {
  int status = -1;
  std::string out;
  std::string err;
};

ChartRun RunChart(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  ChartRun run;
  run.status = RunChartCommand(arguments, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class ChartFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/astro_charts_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path folder_;
};

TEST(ChartCommand, UsageErrorsAreOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"sun", "--format", "csv"},
      {"moon"},                                          // no output
      {"moon", "--output", "moon.txt"},                  // no format in the name
      {"moon", "--format", "gif"},
      {"moon", "--year", "20x7", "--format", "csv"},
      {"moon", "--year", "0", "--format", "csv"},
      {"moon", "--year", "99999999999999999999", "--format", "csv"},
      {"moon", "--zone", "1.1", "--format", "csv"},      // not a quarter of an hour
      {"moon", "--zone", "15", "--format", "csv"},
      {"moon", "--zone", "nan", "--format", "csv"},
      {"moon", "--lat", "40", "--format", "csv"},        // a place is the daylight chart's
      {"planets", "--verbose", "--format", "csv"},
      {"planets", "--year"},                             // no value
      {"planets", "--output", "", "--format", "csv"},
      {"daylight", "--lat", "40", "--format", "csv"},    // no longitude
      {"daylight", "--lat", "91", "--lon", "0", "--format", "csv"},
      {"daylight", "--lat", "40", "--lon", "1e999", "--format", "csv"},
      {"daylight", "--lat", "40", "--lon", "-90", "--zone", "5.5", "--format", "csv"},
      {"--year", "1990", "moon"},                        // the chart comes first
  };
  for (const auto& arguments : cases) {
    const ChartRun run = RunChart(arguments);
    std::string shown;
    for (const std::string& word : arguments) shown += word + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(Lines(run.err), 1) << shown << run.err;
    EXPECT_EQ(run.err.rfind("astrotab chart: ", 0), 0u) << shown;
    EXPECT_TRUE(run.out.empty()) << shown;
  }
}

TEST(ChartCommand, ControlCharactersOfAValueAreNotEchoed) {
  const ChartRun run = RunChart({"moon", "--format", "c\x1b[2Jsv"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

TEST(ChartCommand, HelpTellsEveryChartAndOption) {
  const ChartRun run = RunChart({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* word : {"daylight", "moon", "planets", "--year", "--lat", "--lon", "--zone", "--output", "--format"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  EXPECT_TRUE(run.err.empty());
}

TEST(ChartCommand, AYearOutsideTheEditionsFailsWithStatusOne) {
  for (const char* year : {"2100", "1960", "1"}) {
    const ChartRun run = RunChart({"planets", "--year", year, "--format", "csv"});
    EXPECT_EQ(run.status, 1) << year;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("1961 to 2059"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST_F(ChartFolder, TheNamesExtensionChoosesTheFormat) {
  struct Case {
    const char* name;
    const char* start;  // the file's first bytes
  };
  const Case cases[] = {{"moon.svg", "<?xml"}, {"MOON.PDF", "%PDF-"}, {"moon.Png", "\x89PNG\r\n\x1a\n"},
                        {"moon.csv", "record,date,time,"}};
  for (const Case& c : cases) {
    const ChartRun run = RunChart({"moon", "--year", "1990", "--output", Path(c.name)});
    ASSERT_EQ(run.status, 0) << c.name << run.err;
    EXPECT_TRUE(run.out.empty());
    const std::string bytes = Contents(Path(c.name));
    EXPECT_EQ(bytes.rfind(c.start, 0), 0u) << c.name;
  }
  // --format wins over the name, and "-" is the standard output.
  const ChartRun csv = RunChart({"moon", "--year", "1990", "--format", "csv", "--output", Path("data.png")});
  ASSERT_EQ(csv.status, 0);
  EXPECT_EQ(Contents(Path("data.png")).rfind("record,", 0), 0u);
  const ChartRun out = RunChart({"moon", "--year=1990", "--format=png", "--output=-"});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out.rfind("\x89PNG", 0), 0u);
}

TEST_F(ChartFolder, AnOutputThatCannotBeWrittenFailsAndLeavesTheOldFile) {
  std::filesystem::create_directory(folder_ / "folder.svg");
  {
    std::ofstream old(Path("old.svg"));
    old << "old";
  }
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool writable = access(folder_.c_str(), W_OK) == 0;  // root writes anyway
  for (const std::string& name : {Path("missing/moon.svg"), Path("folder.svg")}) {
    const ChartRun run = RunChart({"moon", "--year", "1990", "--output", name});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  }
  if (!writable) {
    const ChartRun run = RunChart({"moon", "--year", "1990", "--output", Path("old.svg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Contents(Path("old.svg")), "old");
  }
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "folder.svg"));
  // Nothing half written is left beside the names.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST(ChartCommand, APngHasThePagesSize) {
  const ChartRun run = RunChart({"planets", "--year", "1990", "--format", "png"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_GT(run.out.size(), 24u);
  // The IHDR chunk: width and height, big-endian, at bytes 16 and 20. A4 on
  // its side (297 mm x 210 mm) at 144 pixels to the inch: 1683.8 x 1190.6.
  const auto word = [&run](size_t at) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(run.out[at + k]);
    return value;
  };
  EXPECT_EQ(run.out.substr(12, 4), "IHDR");
  EXPECT_EQ(word(16), 1684u);
  EXPECT_EQ(word(20), 1191u);
}

}  // namespace

}  // namespace astrotab
