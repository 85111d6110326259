// The record writer, the output file and the pause, driven in-process
// through a scripted console.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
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

// A regular file that cannot grow: the process may write no byte beyond
// the first one (a full disk, as far as the program can tell).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(ShellCommands, WriteErrorsAreReportedOnceOnTheScreen) {
  Use("");
  std::string screen;
  {
    const FileSizeLimit limit(1);
    ASSERT_TRUE(OpenOutputFile(path_));
    WriteTableRecord(" a");
    WriteTableRecord(" b");
    screen = out_.str();
  }
  const auto first = screen.find("could not be written");
  ASSERT_NE(first, std::string::npos) << screen;
  EXPECT_EQ(screen.find("could not be written", first + 1), std::string::npos);
}

TEST_F(ShellCommands, DirectoriesAreNoOutputFile) {
  Use("");
  EXPECT_FALSE(OpenOutputFile(fs::temp_directory_path().string()));
  EXPECT_EQ(runState.outputFileOpen, 0);
}

// Opening must not wait for the other end of a FIFO, and a device is no file
// of tables either.
TEST_F(ShellCommands, FifosAndDevicesAreRefusedAtOnce) {
  Use("");
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  EXPECT_FALSE(OpenOutputFile(path_));
  EXPECT_EQ(runState.outputFileOpen, 0);
  EXPECT_TRUE(fs::is_fifo(path_));
  if (fs::exists("/dev/null")) {
    EXPECT_FALSE(OpenOutputFile("/dev/null"));
  }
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
