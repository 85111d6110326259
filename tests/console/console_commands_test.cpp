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
#include "console/prompt.h"
#include "console/scripted_console.h"

namespace astrotab {

namespace {

namespace fs = std::filesystem;

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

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
    file_.Close();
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
  OutputFile file_;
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
  ASSERT_TRUE(file_.Open(path_));
  EXPECT_EQ(file_.IsOpen(), true);
  WriteTableRecord(file_, " ╔═╗ 12° ±");
  WriteTableRecord(file_, "0after an empty line");
  WriteTableRecord(file_, "1new page");
  WriteScreenRecord(" screen only");
  file_.Close();
  EXPECT_EQ(file_.IsOpen(), false);
  EXPECT_EQ(FileBytes(), "\xC9\xCD\xBB 12\xF8 \xF1\n\nafter an empty line\n\fnew page\n");
  // Records after closing stay on the screen.
  WriteTableRecord(file_, " later");
  EXPECT_EQ(FileBytes().find("later"), std::string::npos);
  EXPECT_NE(out_.str().find("later"), std::string::npos);
}

TEST_F(ShellCommands, AppendingKeepsWhatWasThere) {
  Use("");
  ASSERT_TRUE(file_.Open(path_));
  WriteTableRecord(file_, " one");
  file_.Close();
  ASSERT_TRUE(file_.Open(path_));
  WriteTableRecord(file_, " two");
  file_.Close();
  // The table appended to a file that holds one is set off by an empty line.
  EXPECT_EQ(FileBytes(), "one\n\ntwo\n");
}

TEST_F(ShellCommands, SuccessiveTablesAreSetOffByOneEmptyLine) {
  struct Case {
    const char* secondTable;  // its first record
    const char* expected;
  };
  const Case cases[] = {
      {" c", "a\nb\n\nc\n"},
      {"+c", "a\nb\n\nc\n"},
      {"0c", "a\nb\n\nc\n"},    // leaves its own empty line: no second one
      {"1c", "a\nb\n\fc\n"},    // a new page is separation enough
  };
  for (const Case& c : cases) {
    Use("\n");
    std::error_code ignored;
    fs::remove(path_, ignored);
    ASSERT_TRUE(file_.Open(path_));
    WriteTableRecord(file_, " a");  // the first table of a new file: nothing before it
    WriteTableRecord(file_, " b");
    Pause(file_);
    WriteTableRecord(file_, c.secondTable);
    file_.Close();
    EXPECT_EQ(FileBytes(), c.expected) << c.secondTable;
  }
}

// A star name may hold the bytes of a line end, shown as their glyphs; in the
// file they must not cut the record.
TEST_F(ShellCommands, ARecordStaysOneLineInTheFile) {
  Use("");
  ASSERT_TRUE(file_.Open(path_));
  WriteTableRecord(file_, Cp437ToUtf8(" A\nB\rC\fD\vE\x01F"));
  file_.Close();
  EXPECT_EQ(FileBytes(), "A?B?C?D?E\x01F\n");
}

TEST_F(ShellCommands, FileLinesHaveNoTrailingBlanks) {
  Use("");
  ASSERT_TRUE(file_.Open(path_));
  WriteTableRecord(file_, " MARS    ");
  WriteTableRecord(file_, "    ");
  WriteTableRecord(file_, " a  b ");
  file_.Close();
  EXPECT_EQ(FileBytes(), "MARS\n\na  b\n");
  // The screen keeps the record as it is.
  EXPECT_NE(out_.str().find("MARS    \n"), std::string::npos);
}

TEST_F(ShellCommands, Utf8OutputWhenAskedFor) {
  Use("");
  file_.SetEncoding(OutputEncoding::kUtf8);
  ASSERT_TRUE(file_.Open(path_));
  WriteTableRecord(file_, " ╔═╗ 12° ±");
  file_.Close();
  EXPECT_EQ(FileBytes(), "\u2554\u2550\u2557 12\u00b0 \u00b1\n");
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

TEST_F(ShellCommands, WriteErrorIsReportedOnceAndClosesTheFile) {
  Use("");
  {
    const FileSizeLimit limit(1);
    ASSERT_TRUE(file_.Open(path_));
    WriteTableRecord(file_, " a");
  }
  // Closed at once, so that F2 offers to open a file again.
  EXPECT_EQ(file_.IsOpen(), false);
  WriteTableRecord(file_, " b");
  file_.Close();  // nothing open: nothing more to report
  const std::string screen = out_.str();
  EXPECT_EQ(screen.find("\nOutput file " + path_ + " could not be written and is closed: "), 2u) << screen;
  EXPECT_EQ(Occurrences(screen, "could not be"), 1) << screen;
  EXPECT_NE(screen.find("\nb"), std::string::npos);  // the table goes on, on the screen
}

TEST_F(ShellCommands, DirectoriesAreNoOutputFile) {
  Use("");
  EXPECT_FALSE(file_.Open(fs::temp_directory_path().string()));
  EXPECT_EQ(file_.IsOpen(), false);
}

TEST_F(ShellCommands, PauseRefusesALineLongerThan128Characters) {
  // 129 characters (the last an "Å" of two bytes) are refused and the pause
  // asks again; 128 and trailing blanks are taken.
  const std::string longest = std::string(127, 'x') + "Å";
  Use("y" + longest + "\n" + longest + "   \nrest");
  Pause(file_);
  const std::string screen = out_.str();
  EXPECT_EQ(Occurrences(screen, "Pause - Please enter a blank line (to continue) or a DOS command."), 2) << screen;
  EXPECT_EQ(Occurrences(screen, "A command may have at most 128 characters; this one was not run."), 1);
  EXPECT_EQ(ReadTypedLine(128), "rest");
}

// Opening must not wait for the other end of a FIFO, and a device is no file
// of tables either.
TEST_F(ShellCommands, FifosAndDevicesAreRefusedAtOnce) {
  Use("");
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  EXPECT_FALSE(file_.Open(path_));
  EXPECT_EQ(file_.IsOpen(), false);
  EXPECT_TRUE(fs::is_fifo(path_));
  if (fs::exists("/dev/null")) {
    EXPECT_FALSE(file_.Open("/dev/null"));
  }
  EXPECT_EQ(file_.IsOpen(), false);
}

TEST_F(ShellCommands, PauseReadsOneLineAndEndOfInputEnds) {
  Use("   \nrest");
  Pause(file_);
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
  ReportInvalidInput(file_);
  const std::string expected = "\n\n\nInvalid character in input!  Try again.\n";
  EXPECT_EQ(out_.str().substr(0, expected.size()), expected);
}

}  // namespace

namespace {

// A question of one letter reads a key: a function key pressed there is one
// answer that is no letter, and none of its bytes answers the next question.
TEST_F(ShellCommands, AOneLetterAnswerTakesAFunctionKeyWhole) {
  const struct {
    std::string keys;
    char first;
    char second;
  } cases[] = {
      {"\x1bOPy", '\0', 'y'},      // F1 (SS3 form)
      {"\x1b[15~Y", '\0', 'Y'},    // F5 (CSI form)
      {"\x1b[1;3Pn", '\0', 'n'},   // Alt+F1
      {"yn", 'y', 'n'},
  };
  for (const auto& c : cases) {
    Use(c.keys);
    EXPECT_EQ(ReadTypedChar(), c.first) << c.keys.substr(1);
    EXPECT_EQ(ReadTypedChar(), c.second) << c.keys.substr(1);
  }
}

}  // namespace

namespace {

// A menu key at the pause ends it, runs nothing, and is held for the menu;
// while it is held, the command's questions are not asked.
TEST_F(ShellCommands, AMenuKeyAtThePauseIsHeldForTheMenu) {
  const struct {
    std::string keys;
    int16_t scanCode;
    std::string rest;
  } cases[] = {
      {"\x1bOP" "900619.0\n", 59, "900619.0"},  // F1, then what was meant for the dialog
      {"echo ran\x1b[21~next\n", 68, "next"},   // F10 after a command typed: the command is not run
      {"\x1b[1;3P\n", 104, ""},                 // Alt+F1
  };
  for (const auto& c : cases) {
    Use(c.keys);
    Pause(file_);
    ASSERT_TRUE(MenuKeyHeld()) << c.keys;
    // Not asked: no prompt written, nothing read.
    const std::string before = out_.str();
    EXPECT_EQ(AskLine(" Enter object name: ", kWholeLine), "");
    EXPECT_EQ(ReadTypedLine(128), "");
    EXPECT_EQ(ReadTypedChar(), ' ');
    Pause(file_);
    EXPECT_EQ(out_.str(), before);
    EXPECT_EQ(TakeHeldMenuKey().scanCode, c.scanCode);
    EXPECT_FALSE(MenuKeyHeld());
    // The bytes after the key are the menu's to read.
    EXPECT_EQ(ReadTypedLine(kWholeLine), c.rest);
  }
  // Shift+F1 and the cursor keys do nothing at the menu: the pause goes on.
  Use("\x1b[1;2P\x1b[D\n");
  Pause(file_);
  EXPECT_FALSE(MenuKeyHeld());
}

// A stream that takes nothing, as standard output on a full disk.
class FullDevice final : public std::streambuf {
 protected:
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
};

TEST(ScriptedScreen, AWriteThatFailsIsNotedOnce) {
  std::istringstream in;
  FullDevice device;
  std::ostream out(&device);
  ScriptedConsole console(in, out, false);
  EXPECT_FALSE(console.OutputLost());
  ::testing::internal::CaptureStderr();
  console.Write("a table");
  console.NewLine();
  console.Write("and more");
  console.Restore();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(console.OutputLost());
  EXPECT_EQ(errors, "astrotab: the screen could not be written to standard output: No space left on device.\n");
}

}  // namespace

}  // namespace astrotab
