// The record writer, the output file and the pause, driven in-process
// through a scripted console.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/output_file.h"
#include "console/number_reader.h"
#include "console/pause.h"
#include "console/records.h"
#include "console/run_state.h"
#include "console/scripted_console.h"

namespace {

namespace fs = std::filesystem;

struct EndOfInput {};
[[noreturn]] void ThrowAtEndOfInput() { throw EndOfInput{}; }

class ShellCommands : public ::testing::Test {
 protected:
  void Use(const std::string& keys) {
    in_.str(keys);
    console_ = std::make_unique<ScriptedConsole>(in_, out_, false);
    InstallConsole(console_.get());
    SetEndOfInputHandler(ThrowAtEndOfInput);
  }
  void TearDown() override {
    CloseOutputFile();
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  std::string FileBytes() const {
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  std::istringstream in_;
  std::ostringstream out_;
  std::unique_ptr<ScriptedConsole> console_;
  const std::string path_ = (fs::temp_directory_path() / ("astrotab-shell-" + std::to_string(::getpid()))).string();
};

TEST_F(ShellCommands, CarriageControlOnTheScreen) {
  Use("");
  WriteScreenRecord(" first");
  WriteScreenRecord("0second");
  WriteScreenRecord("+third");
  WriteScreenRecord(Record().At(5, "x").At(3, "ab"));
  EXPECT_EQ(out_.str(), "\nfirst\n\nsecond\nthird\n abx");
}

TEST_F(ShellCommands, TableRecordsReachTheFileInCodePage437) {
  Use("");
  ASSERT_TRUE(OpenOutputFile(path_));
  EXPECT_EQ(runState.outputFileOpen, 1);
  WriteTableRecord(" ╔═╗ 12° ±");
  WriteTableRecord("0after an empty line");
  WriteTableRecord("1new page");
  WriteScreenRecord(" screen only");
  CloseOutputFile();
  EXPECT_EQ(runState.outputFileOpen, 0);
  EXPECT_EQ(FileBytes(), "\xC9\xCD\xBB 12\xF8 \xF1\n\nafter an empty line\n\fnew page\n");
  // Records after closing stay on the screen.
  WriteTableRecord(" later");
  EXPECT_EQ(FileBytes().find("later"), std::string::npos);
  EXPECT_NE(out_.str().find("later"), std::string::npos);
}

TEST_F(ShellCommands, AppendingKeepsWhatWasThere) {
  Use("");
  ASSERT_TRUE(OpenOutputFile(path_));
  WriteTableRecord(" one");
  CloseOutputFile();
  ASSERT_TRUE(OpenOutputFile(path_));
  WriteTableRecord(" two");
  CloseOutputFile();
  EXPECT_EQ(FileBytes(), "one\ntwo\n");
}

TEST_F(ShellCommands, WriteErrorsAreReportedOnceOnTheScreen) {
  Use("");
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ASSERT_TRUE(OpenOutputFile("/dev/full"));
  WriteTableRecord(" a");
  WriteTableRecord(" b");
  const std::string screen = out_.str();
  const auto first = screen.find("could not be written");
  ASSERT_NE(first, std::string::npos) << screen;
  EXPECT_EQ(screen.find("could not be written", first + 1), std::string::npos);
}

TEST_F(ShellCommands, DirectoriesAreNoOutputFile) {
  Use("");
  EXPECT_FALSE(OpenOutputFile(fs::temp_directory_path().string()));
  EXPECT_EQ(runState.outputFileOpen, 0);
}

TEST_F(ShellCommands, PauseReadsOneLineAndEndOfInputEnds) {
  Use("   \nrest");
  Pause();
  EXPECT_NE(out_.str().find("Pause - Please enter a blank line (to continue) or a DOS command."), std::string::npos);
  EXPECT_EQ(ReadTypedLine(128), "rest");
  EXPECT_THROW(ReadKey(), EndOfInput);
}

TEST_F(ShellCommands, TypedLinesAreCutToTheirLengthInCharacters) {
  Use("ÅBCDEFGHIJ\n");
  EXPECT_EQ(ReadTypedLine(3), "ÅBC");
}

TEST_F(ShellCommands, InvalidInputMessage) {
  Use("\n");
  ReportInvalidInput();
  const std::string expected = "\n\n\nInvalid character in input!  Try again.\n";
  EXPECT_EQ(out_.str().substr(0, expected.size()), expected);
}

}  // namespace
