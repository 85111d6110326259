// Sessions of the program shell: start-up, the defaults file, the initial
// values dialog, the output file, the pause and the ways out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::AtColumn;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::LineAt;
using e2e::RunSession;
using e2e::SessionOptions;

const std::string kMenuTop = AtColumn(12, "╔════╤═════════════════════╦════╤═════════════════════╗");
const std::string kMenuLast = AtColumn(12, "╚════╧═════════════════════╩════╧═════════════════════╝");
const std::string kEndMiddle = AtColumn(27, "║ End of Astrotabulator ║");
using e2e::kPauseLine;

// A defaults file line: a label in the columns before the field, the value
// right-aligned so that it ends in the field's last column.
std::string DefaultsLine(const std::string& label, const std::string& value, int lastColumn) {
  std::string line = label;
  line.resize(static_cast<size_t>(lastColumn) - value.size(), ' ');
  return line + value + "\n";
}

std::string DefaultsFile(const std::string& start, const std::string& latitude, const std::string& longitude,
                         const std::string& interval, const std::string& lines, const std::string& zone) {
  return DefaultsLine("Start date", start, 32) + DefaultsLine("Latitude", latitude, 32) +
         DefaultsLine("Longitude", longitude, 32) + DefaultsLine("Interval", interval, 32) +
         DefaultsLine("Lines", lines, 26) + DefaultsLine("Time zone", zone, 26);
}

TEST(ShellSession, QuitAtOnceShowsTitleMenuNotFoundBoxAndEndBox) {
  const auto session = RunSession(e2e::kF10);
  EXPECT_EQ(session.exitStatus, 0);
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(24, "╔══════════════════════════════════╗"));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 4), AtColumn(24, "║ Astrotabulator for the year 1990 ║"));
  EXPECT_EQ(LineAt(lines, title + 6), AtColumn(24, "          Version 2.11.90           "));
  // The menu follows the title; the status box follows the menu.
  const int menu = FindLine(lines, kMenuTop, title);
  ASSERT_EQ(menu, title + 7);
  EXPECT_EQ(LineAt(lines, menu + 9), AtColumn(12, "║ F9 │ Change Catalog      ║ F10│ Quit                ║"));
  EXPECT_EQ(LineAt(lines, menu + 10), kMenuLast);
  const int box = menu + 11;
  EXPECT_EQ(LineAt(lines, box), AtColumn(23, "┌────────────────────────────────────┐"));
  EXPECT_EQ(LineAt(lines, box + 1), AtColumn(23, "│       * * *   EP.DFT  * * *        │"));
  EXPECT_EQ(LineAt(lines, box + 2), AtColumn(23, "│    not found in this directory!    │"));
  EXPECT_EQ(LineAt(lines, box + 3), AtColumn(23, "│   Internal defaults will be used.  │"));
  EXPECT_EQ(LineAt(lines, box + 4), AtColumn(23, "└────────────────────────────────────┘"));
  // Four empty records, then the end box.
  const int end = FindLine(lines, kEndMiddle, box);
  ASSERT_GT(end, box);
  EXPECT_EQ(LineAt(lines, end - 1), AtColumn(27, "╔═══════════════════════╗"));
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(LineAt(lines, end - k).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(LineAt(lines, end + 1), AtColumn(27, "╚═══════════════════════╝"));
}

TEST(ShellSession, ScriptedScreenHasNoCursorEscapes) {
  const auto session = RunSession(std::string(e2e::kF1) + "\x1b[18~" + std::string(e2e::kF10));
  EXPECT_EQ(session.screen.find('\x1b'), std::string::npos);
}

TEST(ShellSession, ValidDefaultsFileIsReadAndShownInTheDialog) {
  SessionOptions options;
  options.files = {{"EP.DFT", DefaultsFile("2447900.5", "51.5", "-75.25", "0.5", "3", "+1")}};
  const auto session = RunSession(std::string(e2e::kF1) + std::string(e2e::kF7) + std::string(e2e::kF10), options);
  EXPECT_EQ(session.exitStatus, 0);
  const auto lines = session.Lines();
  EXPECT_GE(FindLine(lines, AtColumn(23, "│ The file of default initial values │")), 0) << session.screen;
  EXPECT_GE(FindLine(lines, AtColumn(23, "│           has been read.           │")), 0);
  EXPECT_LT(FindLineContaining(lines, "Error reading file"), 0);
  const int title = FindLine(lines, AtColumn(30, "* * Initial Values * *"));
  ASSERT_GE(title, 0);
  EXPECT_EQ(LineAt(lines, title + 2), AtColumn(22, "Press F key to modify:"));
  const auto row = [&](int k) { return LineAt(lines, title + 2 + k); };
  EXPECT_EQ(row(1), AtColumn(20, "╔═══════════════════════╤════════════════╗"));
  EXPECT_EQ(row(2), AtColumn(20, "║ F1 Date               │ 2447900.500000 ║"));
  EXPECT_EQ(row(3), AtColumn(20, "║ F2 Latitude           │    +51.50      ║"));
  EXPECT_EQ(row(4), AtColumn(20, "║ F3 Longitude          │    -75.25      ║"));
  EXPECT_EQ(row(5), AtColumn(20, "║ F4 Tabulation Interval│     +0.500000  ║"));
  EXPECT_EQ(row(6), AtColumn(20, "║ F5 Number of lines    │      3         ║"));
  EXPECT_EQ(row(7), AtColumn(20, "║ F6 Time Zone          │     +1         ║"));
  EXPECT_EQ(row(9), AtColumn(20, "║ F7 Accept values      │                ║"));
}

TEST(ShellSession, BuiltInDefaultsInTheDialog) {
  const auto session = RunSession(std::string(e2e::kF1) + std::string(e2e::kF7) + std::string(e2e::kF10));
  const auto lines = session.Lines();
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F1 Date               │  900101.000000 ║")), 0) << session.screen;
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F2 Latitude           │    +40.00      ║")), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F3 Longitude          │    -90.00      ║")), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F4 Tabulation Interval│     +1.000000  ║")), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F5 Number of lines    │      5         ║")), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F6 Time Zone          │     -6         ║")), 0);
}

TEST(ShellSession, EmptyFifthLineMeansNoLines) {
  SessionOptions options;
  options.files = {{"EP.DFT", DefaultsFile("900101.0", "40.0", "-90.0", "1.0", "", "-6")}};
  const auto session = RunSession(std::string(e2e::kF1) + std::string(e2e::kF7) + std::string(e2e::kF10), options);
  const auto lines = session.Lines();
  EXPECT_GE(FindLine(lines, AtColumn(23, "│           has been read.           │")), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F5 Number of lines    │      0         ║")), 0) << session.screen;
}

TEST(ShellSession, UnreadableDefaultsFileKeepsTheBuiltInValues) {
  // Binary bytes, a NUL in a field, and a file that stops after three lines.
  const std::string files[] = {std::string("\x01\xff\x00\x10 garbage\n", 14) + std::string(4000, 'x'),
                               DefaultsFile("2447900.5", "51.5", "-75.25", "0.5", "3", "+1").replace(25, 1, 1, '\0'),
                               DefaultsLine("a", "2447900.5", 32) + DefaultsLine("b", "1.0", 32) + DefaultsLine("c", "1.0", 32)};
  for (const std::string& content : files) {
    SessionOptions options;
    options.files = {{"EP.DFT", content}};
    const auto session = RunSession(std::string(e2e::kF1) + std::string(e2e::kF7) + std::string(e2e::kF10), options);
    const auto lines = session.Lines();
    EXPECT_EQ(session.exitStatus, 0);
    const int found = FindLine(lines, AtColumn(23, "│           has been read.           │"));
    ASSERT_GE(found, 0) << session.screen;
    EXPECT_EQ(LineAt(lines, found + 2), "Error reading file EP.DFT!!!");
    EXPECT_EQ(LineAt(lines, found + 3), "Built in default values will be used.");
    EXPECT_GE(FindLine(lines, AtColumn(20, "║ F1 Date               │  900101.000000 ║")), 0);
  }
}

TEST(ShellSession, DialogChangesValuesAndRejectsWhatIsNoNumber) {
  // F2: "abc" is refused (pause, blank line), then 52.25 is taken; F5: 40000
  // does not fit the line count and is refused, then 12 is taken.
  const std::string keys = std::string(e2e::kF1) + std::string(e2e::kF2) + "abc\n\n52.25\n" +
                           std::string(e2e::kF5) + "40000\n\n12\n" + std::string(e2e::kF6) + "nan\n\n-5\n" +
                           std::string(e2e::kF7) + std::string(e2e::kF10);
  const auto session = RunSession(keys);
  const auto lines = session.Lines();
  EXPECT_EQ(session.exitStatus, 0);
  EXPECT_EQ(e2e::CountOccurrences(session.screen, "Invalid character in input!  Try again."), 3) << session.screen;
  EXPECT_GE(FindLineContaining(lines, "Enter latitude [±dd.ddd]: "), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F2 Latitude           │    +52.25      ║")), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F5 Number of lines    │     12         ║")), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F6 Time Zone          │     -5         ║")), 0);
}

TEST(ShellSession, WideValuesShowAsAsterisks) {
  const std::string keys = std::string(e2e::kF1) + std::string(e2e::kF5) + "100\n" + std::string(e2e::kF2) +
                           "1e300\n" + std::string(e2e::kF7) + std::string(e2e::kF10);
  const auto lines = RunSession(keys).Lines();
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F5 Number of lines    │     **         ║")), 0);
  EXPECT_GE(FindLine(lines, AtColumn(20, "║ F2 Latitude           │    ******      ║")), 0);
}

TEST(ShellSession, OutputFileCreatedClosedReopened) {
  const std::string f2 = std::string(e2e::kF2);
  const std::string keys = f2 + "RESULTS.TXT\n\n" + f2 + "\n" + f2 + "RESULTS.TXT\n\n" + std::string(e2e::kF10);
  SessionOptions options;
  const auto session = RunSession(keys, options);
  const auto lines = session.Lines();
  const int created = FindLine(lines, "Output file RESULTS.TXT created.");
  ASSERT_GE(created, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, created + 2), kPauseLine);
  const int closed = FindLine(lines, "Output file RESULTS.TXT closed.", created);
  ASSERT_GT(closed, created);
  EXPECT_EQ(LineAt(lines, closed + 1), "No more data will be added until file is re - opened.");
  const int reopened = FindLine(lines, "Output file RESULTS.TXT re - opened.", closed);
  ASSERT_GT(reopened, closed);
  EXPECT_EQ(LineAt(lines, reopened + 1), "Data will be appended to bottom of file.");
  EXPECT_TRUE(session.HasFile("RESULTS.TXT"));
  EXPECT_EQ(session.exitStatus, 0);
}

TEST(ShellSession, OutputFilePromptAndBlankAnswer) {
  const auto session = RunSession(std::string(e2e::kF2) + "   \n" + std::string(e2e::kF10));
  const auto lines = session.Lines();
  const int prompt = FindLineContaining(lines, "Enter name of output file: ");
  ASSERT_GE(prompt, 2);
  EXPECT_EQ(LineAt(lines, prompt - 1), "");
  EXPECT_EQ(LineAt(lines, prompt - 2), "");
  // A blank answer returns to the menu at once: no pause, no file.
  EXPECT_EQ(session.screen.find("Pause - "), std::string::npos);
  EXPECT_EQ(FindLine(lines, kMenuTop, prompt), prompt + 8);
}

TEST(ShellSession, FullFortyCharacterNameIsShownWithOneBlank) {
  const std::string name(40, 'N');
  const auto session = RunSession(std::string(e2e::kF2) + name + "   \n\n" + std::string(e2e::kF10));
  EXPECT_GE(FindLine(session.Lines(), "Output file " + name + " created."), 0) << session.screen;
  EXPECT_TRUE(session.HasFile(name));
}

// A name of 255 bytes (as long as one name in a folder may be) is taken;
// one of 256 is refused rather than cut to another file's name.
TEST(ShellSession, LongerFileNameIsRefused) {
  const std::string longest = std::string(254, 'N') + "T";
  auto session = RunSession(std::string(e2e::kF2) + longest + "\n\n" + std::string(e2e::kF10));
  EXPECT_GE(FindLine(session.Lines(), "Output file " + longest + " created."), 0) << session.screen;
  EXPECT_TRUE(session.HasFile(longest));

  const std::string name = longest + "U";
  session = RunSession(std::string(e2e::kF2) + name + "\n\n" + std::string(e2e::kF2) + "\n" +
                       std::string(e2e::kF10));
  const auto lines = session.Lines();
  const int refused = FindLine(lines, "A file name may have at most 255 bytes; no output file is open.");
  ASSERT_GE(refused, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, refused + 2), kPauseLine);
  EXPECT_FALSE(session.HasFile(longest));
  EXPECT_EQ(e2e::CountOccurrences(session.screen, "Enter name of output file:"), 2);
}

TEST(ShellSession, OutputFileThatCannotBeOpenedStaysClosed) {
  SessionOptions options;
  options.files = {{"sub", ""}};  // a plain file: "sub/x" cannot be created under it
  const auto session = RunSession(std::string(e2e::kF2) + "sub/x\n\n" + std::string(e2e::kF2) + "\n" +
                                      std::string(e2e::kF10), options);
  const auto lines = session.Lines();
  EXPECT_LT(FindLineContaining(lines, "created."), 0) << session.screen;
  EXPECT_GE(FindLineContaining(lines, "Output file sub/x cannot be opened; no output file is open."), 0);
  // Still closed: the second F2 asks for a name again instead of closing.
  EXPECT_EQ(e2e::CountOccurrences(session.screen, "Enter name of output file:"), 2);
  EXPECT_LT(FindLineContaining(lines, "closed."), 0);
}

TEST(ShellSession, PauseRunsTheTypedCommandAndGoesOn) {
  const auto session = RunSession(std::string(e2e::kF2) + "out.txt\necho hello   \n" + std::string(e2e::kF10));
  const auto lines = session.Lines();
  // The typed command stands one blank after the pause, its output below.
  const int pause = FindLine(lines, kPauseLine + " echo hello   ");
  ASSERT_GE(pause, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, pause + 1), "hello");
  EXPECT_GE(FindLine(lines, kEndMiddle), 0);
  EXPECT_EQ(session.exitStatus, 0);
}

TEST(ShellSession, PauseRunsCommandsOf128CharactersAndRefusesLongerOnes) {
  // "echo " and the x's: 128 characters are run, 129 are refused and the
  // pause comes again.
  const std::string run = "echo " + std::string(123, 'x');
  const std::string refused = "echo " + std::string(124, 'y');
  const auto session = RunSession(std::string(e2e::kF2) + "out.txt\n" + refused + "\n" + run + "\n" +
                                  std::string(e2e::kF10));
  const auto lines = session.Lines();
  const int message = FindLine(lines, "A command may have at most 128 characters; this one was not run.");
  ASSERT_GE(message, 1) << session.screen;
  EXPECT_EQ(LineAt(lines, message - 1), kPauseLine + " " + refused);
  EXPECT_EQ(LineAt(lines, message + 1), kPauseLine + " " + run);
  EXPECT_EQ(LineAt(lines, message + 2), std::string(123, 'x'));
  EXPECT_LT(FindLine(lines, std::string(124, 'y')), 0);
}

TEST(ShellSession, EndOfInputQuitsLikeF10) {
  // Input ends at the output-file prompt, and in another session right after
  // the file was opened.
  for (const std::string& keys : {std::string(e2e::kF2), std::string(e2e::kF2) + "kept.txt\n"}) {
    const auto session = RunSession(keys);
    EXPECT_EQ(session.exitStatus, 0);
    EXPECT_GE(FindLine(session.Lines(), kEndMiddle), 0) << session.screen;
  }
}

TEST(ShellSession, OtherKeysAreIgnoredAndAltF1Redraws) {
  // Shift+F1, Ctrl+F5, Alt+F2 (xterm), F11, letters and an arrow key do nothing; Alt+F1 redraws.
  const std::string keys = std::string("\x1b[1;2P\x1b[15;5~\x1b[1;3Q\x1b[23~ab;D\x1b[A") +
                           std::string(e2e::kAltF1) + std::string(e2e::kF10);
  const auto session = RunSession(keys);
  EXPECT_EQ(e2e::CountOccurrences(session.screen, kMenuTop), 2) << session.screen;
  EXPECT_EQ(session.screen.find("Initial Values * *"), std::string::npos);
  EXPECT_EQ(session.exitStatus, 0);
}

TEST(ShellSession, OtherTerminalsFunctionKeys) {
  // Linux console F1, VT220 F1, an ESC-prefixed Alt+F1 (rxvt), then F10 as VT220 sends it.
  const auto session = RunSession(std::string("\x1b[[A") + std::string(e2e::kF7) + "\x1b[11~" +
                                  std::string(e2e::kF7) + "\x1b\x1bOP" + "\x1b[21~");
  EXPECT_EQ(e2e::CountOccurrences(session.screen, "* * Initial Values * *"), 2) << session.screen;
  EXPECT_EQ(e2e::CountOccurrences(session.screen, kMenuTop), 4);
  EXPECT_EQ(session.exitStatus, 0);
}

TEST(ShellSession, OptionsHelpVersionAndOthers) {
  SessionOptions help;
  help.arguments = {"--help"};
  const auto h = RunSession("", help);
  EXPECT_EQ(h.exitStatus, 0);
  EXPECT_NE(h.screen.find("Usage: astrotab"), std::string::npos);
  SessionOptions version;
  version.arguments = {"--version"};
  const auto v = RunSession("", version);
  EXPECT_EQ(v.exitStatus, 0);
  EXPECT_NE(v.screen.find("2.11.90"), std::string::npos);
  SessionOptions other;
  other.arguments = {"-x"};
  const auto o = RunSession("", other);
  EXPECT_EQ(o.exitStatus, 2);
  // One line that says where the usage is, not the usage itself.
  EXPECT_EQ(o.errors, "astrotab: unknown option: -x; try 'astrotab --help'\n");
  EXPECT_TRUE(o.screen.empty());
}

// The almanac is drawn by the program beside astrotab: the same bytes as
// running that program itself, and a plain message where it is missing.
TEST(ShellSession, AlmanacRunsTheDrawingProgramBesideIt) {
  SessionOptions options;
  options.arguments = {"almanac", "--from", "2027-01-01", "--format", "csv"};
  const auto viaMenuProgram = RunSession("", options);
  ASSERT_EQ(viaMenuProgram.exitStatus, 0) << viaMenuProgram.errors;
  EXPECT_NE(viaMenuProgram.screen.find("2027-01-01"), std::string::npos);

  const std::string program = e2e::BuiltProgram();
  options.program = program.substr(0, program.rfind('/')) + "/astrotab-draw";
  const auto direct = RunSession("", options);
  EXPECT_EQ(direct.exitStatus, 0);
  EXPECT_EQ(direct.screen, viaMenuProgram.screen);

  const std::filesystem::path lonely = viaMenuProgram.directory / "astrotab";
  std::filesystem::copy_file(program, lonely);
  options.program = lonely.string();
  const auto missing = RunSession("", options);
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_NE(missing.errors.find("astrotab-draw could not be started"), std::string::npos) << missing.errors;
  EXPECT_EQ(missing.screen, "");
}

}  // namespace

}  // namespace astrotab
