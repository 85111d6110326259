// Sessions of what the keyboard and the files around the program do: a
// menu key at the pause, values without a decimal point in EP.DFT, the F1
// values saved for the next start, and a screen that cannot be written.

#include <gtest/gtest.h>

#include <string>

#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::AtColumn;
using e2e::CountOccurrences;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::LineAt;
using e2e::RunSession;
using e2e::SessionOptions;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF4(e2e::kF4), kF5(e2e::kF5), kF6(e2e::kF6), kF7(e2e::kF7),
    kF10(e2e::kF10);
const std::string kDialogTitle = AtColumn(30, "* * Initial Values * *");
const std::string kSaveQuestion = "Save these values in EP.DFT? (Y/N) ";
const std::string kMarsTitle = AtColumn(28, "Apparent Places of MARS    ");

// The dialog's box line of a value (record columns 20 to 61).
std::string BoxLine(const std::string& line) { return AtColumn(20, line); }

// The key pressed at the pause ends it and runs its command: what is typed
// next goes to that command, and nothing reaches /bin/sh, neither what was
// typed before the key nor after it.
TEST(KeyboardSession, AMenuKeyAtThePauseRunsItsCommand) {
  const auto session = RunSession(kF3 + kF1 + "MARS\n" + "touch before" + kF1 + "touch after\n900619.0\n" + kF7 + kF10);
  EXPECT_EQ(session.exitStatus, 0);
  EXPECT_EQ(session.errors, "");  // no "/bin/sh: 1: 900619.0: not found"
  EXPECT_FALSE(session.HasFile("before"));
  EXPECT_FALSE(session.HasFile("after"));
  const auto lines = session.Lines();
  const int table = FindLine(lines, kMarsTitle);
  ASSERT_GE(table, 0) << session.screen;
  const int pause = FindLine(lines, e2e::kPauseLine, table);
  ASSERT_GT(pause, table);
  const int dialog = FindLine(lines, kDialogTitle, pause);
  EXPECT_GT(dialog, pause) << session.screen;
  EXPECT_EQ(CountOccurrences(session.screen, kSaveQuestion), 0);  // nothing changed: nothing to save
}

// A key pressed at the pause after a message in the middle of a command
// leaves the command: its question is not asked again.
TEST(KeyboardSession, AMenuKeyAtAPauseInsideACommandLeavesIt) {
  const auto session = RunSession(kF3 + kF1 + "XYZZY\n" + kF5 + "\n" + kF10);
  EXPECT_EQ(CountOccurrences(session.screen, "Enter object name:"), 1) << session.screen;
  EXPECT_GE(FindLineContaining(session.Lines(), "* * Sidereal Times for Longitude W  90 00.0 * *"), 0);
  EXPECT_EQ(session.exitStatus, 0);

  const auto quit = RunSession(kF3 + kF1 + "MARS\n" + kF10);
  EXPECT_EQ(quit.exitStatus, 0);
  EXPECT_GE(FindLineContaining(quit.Lines(), "End of Astrotabulator"), 0);
}

// "40" in the latitude field, without a decimal point: read as 0.00040, as
// the format has it, and one line says so.
TEST(KeyboardSession, AValueWithoutADecimalPointIsNamed) {
  SessionOptions options;
  options.files = {{"EP.DFT", "Start date            900101.0\n"
                              "Latitude            40\n"
                              "Longitude               -90.0\n"
                              "Interval                  1.0\n"
                              "Number of lines          5\n"
                              "Time zone               -6\n"}};
  const auto session = RunSession(kF1 + kF7 + kF10, options);
  const auto lines = session.Lines();
  const int found = FindLine(lines, AtColumn(23, "│           has been read.           │"));
  ASSERT_GE(found, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, found + 2), "EP.DFT line 2: '40' read as 0.00040 (no decimal point: five implied decimals)");
  EXPECT_EQ(CountOccurrences(session.screen, "implied decimals"), 1);
  EXPECT_GE(FindLine(lines, BoxLine("║ F2 Latitude           │     +0.00      ║")), 0);
  EXPECT_EQ(CountOccurrences(session.screen, kSaveQuestion), 0);  // the values are those of the file
}

// Saved in F1, read back at the next start: the same values, no message, and
// no question (there is nothing new to save).
TEST(KeyboardSession, SavedValuesAreReadAtTheNextStart) {
  const std::string change = kF1 + kF1 + "2447900.25\n" + kF2 + "51.5\n" + kF3 + "-0.1\n" + kF4 + "0.1\n" + kF5 +
                             "12\n" + kF6 + "1\n" + kF7;
  const auto first = RunSession(change + "Y" + kF10);
  EXPECT_GE(FindLine(first.Lines(), kSaveQuestion + "Y"), 0) << first.screen;
  EXPECT_GE(FindLine(first.Lines(), "The values have been saved in EP.DFT; the next start reads them."), 0);
  ASSERT_TRUE(first.HasFile("EP.DFT"));
  const std::string file = first.File("EP.DFT");
  // Each real ends in column 32, with its decimal point; the whole numbers in 26.
  EXPECT_NE(file.find("\nLatitude                    51.5\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\nNumber of lines         12\n"), std::string::npos) << file;

  SessionOptions options;
  options.files = {{"EP.DFT", file}};
  const auto second = RunSession(kF1 + kF7 + kF10, options);
  const auto lines = second.Lines();
  EXPECT_GE(FindLine(lines, AtColumn(23, "│           has been read.           │")), 0);
  EXPECT_LT(FindLineContaining(lines, "Error reading"), 0);
  EXPECT_LT(FindLineContaining(lines, "implied decimals"), 0);
  EXPECT_GE(FindLine(lines, BoxLine("║ F1 Date               │ 2447900.250000 ║")), 0) << second.screen;
  EXPECT_GE(FindLine(lines, BoxLine("║ F2 Latitude           │    +51.50      ║")), 0);
  EXPECT_GE(FindLine(lines, BoxLine("║ F3 Longitude          │     -0.10      ║")), 0);
  EXPECT_GE(FindLine(lines, BoxLine("║ F4 Tabulation Interval│     +0.100000  ║")), 0);
  EXPECT_GE(FindLine(lines, BoxLine("║ F5 Number of lines    │     12         ║")), 0);
  EXPECT_GE(FindLine(lines, BoxLine("║ F6 Time Zone          │     +1         ║")), 0);
  EXPECT_EQ(CountOccurrences(second.screen, kSaveQuestion), 0);
}

TEST(KeyboardSession, NotSavedUnlessAskedFor) {
  const std::string change = kF1 + kF2 + "51.5\n" + kF7;
  // N, any other letter, or a menu key (which then runs its command).
  for (const std::string& answer : {std::string("N"), std::string("x"), kF5 + "\n"}) {
    const auto session = RunSession(change + answer + kF10);
    EXPECT_EQ(CountOccurrences(session.screen, kSaveQuestion), 1) << session.screen;
    EXPECT_FALSE(session.HasFile("EP.DFT"));
    EXPECT_EQ(session.exitStatus, 0);
  }
  const auto withKey = RunSession(change + kF5 + "\n" + kF10);
  EXPECT_GE(FindLineContaining(withKey.Lines(), "* * Sidereal Times for Longitude"), 0) << withKey.screen;
}

TEST(KeyboardSession, ValuesThatCannotBeSaved) {
  // 1000 lines do not fit the three columns of their field.
  auto session = RunSession(kF1 + kF5 + "1000\n" + kF7 + "Y" + kF10);
  EXPECT_GE(FindLine(session.Lines(), "EP.DFT line 5: 1000 does not fit the 3 columns of its field."), 0)
      << session.screen;
  EXPECT_GE(FindLine(session.Lines(), "EP.DFT was not written."), 0);
  EXPECT_FALSE(session.HasFile("EP.DFT"));

  // A folder under the name: nothing is written, and the user is told why.
  SessionOptions options;
  options.specialFiles = {{"EP.DFT", e2e::SessionSpecialFile::Kind::kDirectory, ""}};
  session = RunSession(kF1 + kF2 + "51.5\n" + kF7 + "Y" + kF10, options);
  EXPECT_GE(FindLine(session.Lines(), "EP.DFT could not be written: Is a directory."), 0) << session.screen;
  EXPECT_EQ(session.exitStatus, 0);
}

// Standard output on a full disk, or closed: the tables are lost, which is
// said once on standard error, and the exit status is 1. A file opened later
// never takes the place of the closed screen.
TEST(KeyboardSession, AScreenThatCannotBeWrittenEndsWithStatus1) {
  const std::string keys = kF2 + "out.txt\n\n" + kF3 + kF1 + "MARS\n\n" + kF10;
  SessionOptions full;
  full.screen = SessionOptions::Screen::kFullDevice;
  auto session = RunSession(keys, full);
  EXPECT_EQ(session.exitStatus, 1);
  EXPECT_EQ(session.errors, "astrotab: the screen could not be written to standard output: No space left on device.\n");
  EXPECT_NE(session.File("out.txt").find("Apparent Places of MARS"), std::string::npos);

  SessionOptions closed;
  closed.screen = SessionOptions::Screen::kClosed;
  session = RunSession(keys, closed);
  EXPECT_EQ(session.exitStatus, 1);
  EXPECT_EQ(session.errors, "astrotab: the screen could not be written to standard output: Bad file descriptor.\n");
  const std::string file = session.File("out.txt");
  EXPECT_NE(file.find("Apparent Places of MARS"), std::string::npos);
  EXPECT_EQ(file.find("Astrotabulator Project"), std::string::npos) << file;  // no screen in the file

  // Written in full, the same session ends with 0.
  EXPECT_EQ(RunSession(keys).exitStatus, 0);
}

// The program ignores the file-size signal, so that a write past a limit
// fails and is told; a command run at the pause gets the signal back, as
// from any shell (the ignored signals of /proc/PID/status: SIGXFSZ is 25,
// bit 24 of the mask).
TEST(KeyboardSession, ACommandAtThePauseGetsTheFileSizeSignalBack) {
  const auto session = RunSession(kF3 + kF1 + "MARS\n" + "grep SigIgn /proc/self/status > ignored.txt\n" + kF10);
  ASSERT_TRUE(session.HasFile("ignored.txt")) << session.screen;
  const std::string line = session.File("ignored.txt");
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  const unsigned long long mask = std::stoull(line.substr(line.find_first_not_of(" \t", 7)), nullptr, 16);
  EXPECT_EQ(mask & (1ull << 24), 0u) << line;
}

}  // namespace

}  // namespace astrotab
