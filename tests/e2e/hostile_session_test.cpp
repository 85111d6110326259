// Sessions with hostile files and bytes: names that are FIFOs, devices or
// directories, a defaults file without line ends, typed bytes that are not
// UTF-8, catalog names in code page 437, catalog values that are no numbers
// and a catalog that promises more records than it holds. Each session must
// answer at once and go on to F10 with exit status 0.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "catalog/catalog_fixture.h"
#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::AtColumn;
using e2e::CountOccurrences;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::LineAt;
using e2e::RunSession;
using e2e::Session;
using e2e::SessionOptions;
using e2e::SessionSpecialFile;
using e2e::kPauseLine;
using Kind = SessionSpecialFile::Kind;

const std::string kF2(e2e::kF2), kF3(e2e::kF3), kF9(e2e::kF9), kF10(e2e::kF10), kF1(e2e::kF1);
const std::string kFoundMiddle = AtColumn(23, "│           has been read.           │");
const std::string kEndMiddle = AtColumn(27, "║ End of Astrotabulator ║");

void ExpectCleanEnd(const Session& session) {
  EXPECT_FALSE(session.timedOut);
  EXPECT_EQ(session.exitStatus, 0);
  EXPECT_GE(FindLine(session.Lines(), kEndMiddle), 0) << session.screen;
}

SessionOptions WithSpecial(const std::string& name, Kind kind, const std::string& target = {}) {
  SessionOptions options;
  options.specialFiles = {{name, kind, target}};
  return options;
}

// A FIFO, a device and a directory under the name of the defaults file:
// the box says it was found, reading it fails at once, the built-in values stay.
TEST(HostileFiles, DefaultsFileThatIsNoRegularFile) {
  const SessionOptions cases[] = {WithSpecial("EP.DFT", Kind::kFifo), WithSpecial("EP.DFT", Kind::kSymlink, "/dev/zero"),
                                  WithSpecial("EP.DFT", Kind::kDirectory)};
  for (const SessionOptions& options : cases) {
    const auto session = RunSession(kF10, options);
    const auto lines = session.Lines();
    const int found = FindLine(lines, kFoundMiddle);
    ASSERT_GE(found, 0) << session.screen;
    EXPECT_EQ(LineAt(lines, found + 2), "Error reading file EP.DFT!!!");
    EXPECT_EQ(LineAt(lines, found + 3), "Built in default values will be used.");
    ExpectCleanEnd(session);
  }
}

// A line longer than any line of a defaults file (here its fields, then
// megabytes without a line end) is a read error: the reader does not search
// the whole file for the end of the line.
TEST(HostileFiles, DefaultsFileWithAnEndlessLine) {
  const std::string rest = "Latitude           51.47700\nLongitude          -0.001\nInterval           1.0\n"
                           "Lines                    3\nZone                    -5\n";
  SessionOptions options;
  options.files = {{"EP.DFT", "Start date         2447892.5    " + std::string(4 << 20, ' ') + "\n" + rest}};
  const auto session = RunSession(kF10, options);
  const auto lines = session.Lines();
  const int found = FindLine(lines, kFoundMiddle);
  ASSERT_GE(found, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, found + 2), "Error reading file EP.DFT!!!");
  ExpectCleanEnd(session);
}

TEST(HostileFiles, CatalogFileThatIsNoRegularFile) {
  const SessionOptions cases[] = {WithSpecial("pipe.cat", Kind::kFifo), WithSpecial("pipe.cat", Kind::kSymlink, "/dev/zero"),
                                  WithSpecial("pipe.cat", Kind::kDirectory)};
  for (const SessionOptions& options : cases) {
    const auto session = RunSession(kF9 + "pipe.cat\n" + kF10, options);
    const auto lines = session.Lines();
    const int error = FindLine(lines, AtColumn(6, " Error opening catalog file: pipe.cat        "));
    ASSERT_GE(error, 0) << session.screen;
    EXPECT_EQ(LineAt(lines, error - 1), AtColumn(6, std::string(60, '*')));
    EXPECT_EQ(LineAt(lines, error + 1), AtColumn(6, std::string(60, '*')));
    ExpectCleanEnd(session);
  }
}

TEST(HostileFiles, OutputFileThatIsNoRegularFile) {
  const SessionOptions cases[] = {WithSpecial("pipe.txt", Kind::kFifo), WithSpecial("pipe.txt", Kind::kSymlink, "/dev/null"),
                                  WithSpecial("pipe.txt", Kind::kDirectory)};
  for (const SessionOptions& options : cases) {
    const auto session = RunSession(kF2 + "pipe.txt\n\n" + kF10, options);
    EXPECT_GE(FindLine(session.Lines(), "Output file pipe.txt cannot be opened; no output file is open."), 0)
        << session.screen;
    ExpectCleanEnd(session);
  }
}

// "r\xe9s.txt" is Latin-1 for "rés.txt": not UTF-8. The file system gets
// those bytes, the shell at the pause too; only the screen shows them converted.
TEST(HostileBytes, FileNamesAndCommandsGoOutByteForByte) {
  const std::string name = "r\xe9s.txt";
  SessionOptions options;
  options.files = {{name, "kept\n"}};
  const auto session =
      RunSession(kF2 + name + "\n\n" + kF3 + kF1 + "MARS\n" + "echo done > r\xe9s.cmd\n" + kF10, options);
  EXPECT_GE(FindLine(session.Lines(), "Output file r\xEF\xBF\xBDs.txt re - opened."), 0) << session.screen;
  const std::string file = session.File(name);
  EXPECT_EQ(file.rfind("kept\n", 0), 0u);
  EXPECT_NE(file.find("Apparent Places of MARS"), std::string::npos);
  EXPECT_FALSE(session.HasFile("r\xEF\xBF\xBDs.txt"));
  EXPECT_EQ(session.File("r\xe9s.cmd"), "done\n");
  EXPECT_FALSE(session.HasFile("r\xEF\xBF\xBDs.cmd"));
  ExpectCleanEnd(session);
}

TEST(HostileBytes, CatalogFileNamesGoOutByteForByte) {
  SessionOptions options;
  options.files = {{"\xe9toiles.cat", fixture::NumberedCatalog("3", 3)}};
  const auto session = RunSession(kF9 + "\xe9toiles.cat\nN" + kF10, options);
  EXPECT_GE(FindLine(session.Lines(), "Successfully opened catalog file: \xEF\xBF\xBDtoiles.cat     "), 0)
      << session.screen;
  EXPECT_GE(FindLine(session.Lines(), "Data for   3 objects now in memory."), 0) << session.screen;
  ExpectCleanEnd(session);
}

// Catalog names are code page 437 bytes (0x90 is "É"): the listing shows
// UTF-8, and the name typed as the listing shows it finds the star.
std::string Cp437Catalog() {
  std::string bytes = fixture::HeaderRecord("2", "CODE PAGE 437 NAMES");
  bytes += fixture::StarRecordBytes({"\x90\x90\x90\x90" "AAAA", "", "", 1.0, 10.0, 0, 0, 0, 0, 1});
  bytes += fixture::StarRecordBytes({"\x90\x90\x90\x90" "BBBB", "\x90TOILE", "", 2.0, 20.0, 0, 0, 0, 0, 1});
  return bytes;
}

TEST(HostileBytes, StarNamesInCodePage437AreFoundAsShown) {
  SessionOptions options;
  options.files = {{"cp.cat", Cp437Catalog()}};
  struct Case {
    std::string typed;
    std::string title;
  };
  const Case cases[] = {
      {"ÉTOILE", "Astrometric Places of ÉTOILE  "},
      {"\x90TOILE", "Astrometric Places of ÉTOILE  "},  // a byte that is not UTF-8 is taken as CP437
      {"étoile", ""},                                   // lower case matches only a to z
      // Eight characters, not eight bytes: "ÉÉÉÉ" alone would select the first star.
      {"ÉÉÉÉBBBB", "Astrometric Places of ÉÉÉÉBBBB"},
      {"ÉÉÉÉBBBBX", "Astrometric Places of ÉÉÉÉBBBB"},
      {"€€€€BBBB", ""},  // characters code page 437 lacks match nothing, not anything
  };
  for (const Case& c : cases) {
    const auto session = RunSession(kF9 + "cp.cat\nN" + kF3 + kF2 + c.typed + "\n\n\n" + kF10, options);
    const auto lines = session.Lines();
    if (c.title.empty()) {
      EXPECT_GE(FindLine(lines, "Name not found.  Try again."), 0) << c.typed << "\n" << session.screen;
    } else {
      EXPECT_GE(FindLine(lines, AtColumn(26, c.title)), 0) << c.typed << "\n" << session.screen;
    }
    ExpectCleanEnd(session);
  }
}

// Stars whose values give no place: a message where the first line would
// stand, then the pause; no table line.
TEST(HostileFiles, CatalogValuesThatGiveNoPlace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::string bytes = fixture::HeaderRecord("3", "VALUES THAT ARE NO PLACE");
  bytes += fixture::StarRecordBytes({"NANRA", "", "", nan, 10.0, 0, 0, 0, 0, 1});
  bytes += fixture::StarRecordBytes({"NANMAG", "", "", 1.0, 10.0, 0, 0, 0, 0, static_cast<float>(nan)});
  bytes += fixture::StarRecordBytes({"HUGERA", "", "", 1e308, 10.0, 0, 0, 0, 0, 1});
  SessionOptions options;
  options.files = {{"bad.cat", bytes}};
  for (const std::string name : {"NANRA", "NANMAG", "HUGERA"}) {
    for (const std::string& choice : {kF1, kF2}) {
      const auto session = RunSession(kF9 + "bad.cat\nN" + kF3 + choice + name + "\n\n" + kF10, options);
      const auto lines = session.Lines();
      const int title = FindLineContaining(lines, "Places of " + name);
      ASSERT_GE(title, 0) << session.screen;
      EXPECT_EQ(LineAt(lines, title + 3), "Catalog values of " + name + " give no place.") << session.screen;
      EXPECT_EQ(LineAt(lines, title + 4), kPauseLine);
      ExpectCleanEnd(session);
    }
  }
}

// The navigation data of a star the user named: the message stands where
// its line would, and the table goes on (at this hour the Sun is below the
// horizon and left out, so the hour angle of Aries follows).
TEST(HostileFiles, NavigationOfAStarWithoutAPlace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::string bytes = fixture::HeaderRecord("1", "VALUES THAT ARE NO PLACE");
  bytes += fixture::StarRecordBytes({"NANRA", "", "", nan, 10.0, 0, 0, 0, 0, 1});
  SessionOptions options;
  options.files = {{"bad.cat", bytes}};
  const auto session = RunSession(kF9 + "bad.cat\nN" + std::string(e2e::kF7) + "NANRA\n\n" + kF10, options);
  const auto lines = session.Lines();
  const int message = FindLine(lines, "Catalog values of NANRA give no place.");
  ASSERT_GE(message, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, message + 1).rfind("ARIES", 0), 0u) << session.screen;
  EXPECT_EQ(CountOccurrences(session.screen, "give no place"), 1);
  ExpectCleanEnd(session);
}

// A header that promises 30000 records of a file that holds 250: a name
// that is nowhere gets one record error, then "not found".
TEST(HostileFiles, ShortCatalogGivesOneRecordErrorPerLookup) {
  SessionOptions options;
  options.files = {{"short.cat", fixture::NumberedCatalog("30000", 250)}};
  const auto session = RunSession(kF9 + "short.cat\nN" + kF3 + kF1 + "NOSUCH\n\n\n" + kF10, options);
  EXPECT_EQ(CountOccurrences(session.screen, "Error at record"), 1) << session.screen;
  EXPECT_EQ(CountOccurrences(session.screen, "Name not found.  Try again."), 1);
  ExpectCleanEnd(session);
}

}  // namespace

}  // namespace astrotab
