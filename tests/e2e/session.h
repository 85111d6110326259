#pragma once
// Runs the real program in scripted mode: standard input is a key script,
// standard output the screen transcript, in a fresh working directory.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace astrotab {

namespace e2e {

// The bytes a terminal sends for the function keys.
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF4 = "\x1bOS";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF6 = "\x1b[17~";
inline constexpr std::string_view kF7 = "\x1b[18~";
inline constexpr std::string_view kF8 = "\x1b[19~";
inline constexpr std::string_view kF9 = "\x1b[20~";
inline constexpr std::string_view kF10 = "\x1b[21~";
inline constexpr std::string_view kAltF1 = "\x1b[1;3P";

// The screen line of the pause after a table or a message.
inline const std::string kPauseLine = "Pause - Please enter a blank line (to continue) or a DOS command.";

struct SessionFile {
  std::string name;
  std::string content;  // bytes
};

struct Session {
  std::filesystem::path directory;  // the working directory, kept for inspection
  std::string screen;               // everything written to standard output
  std::string errors;               // standard error
  int exitStatus = -1;              // -1 when the program did not exit normally
  bool timedOut = false;            // killed after kSessionTimeBound

  std::vector<std::string> Lines() const;  // the screen split at newlines
  std::string File(const std::string& name) const;  // a file the program left, as bytes
  bool HasFile(const std::string& name) const;

  std::shared_ptr<void> cleanup;  // removes the directory with the last copy (unless ASTRO_KEEP_E2E is set)
};

// A name in the working directory that is no regular file.
struct SessionSpecialFile {
  enum class Kind { kFifo, kSymlink, kDirectory };
  std::string name;
  Kind kind = Kind::kFifo;
  std::string target;  // what a symlink points to
};

struct SessionOptions {
  std::vector<SessionFile> files;       // put into the working directory first
  std::vector<SessionSpecialFile> specialFiles;
  bool withStarCatalog = false;         // copy the built STAR1.CAT in
  std::vector<std::string> arguments;   // command-line arguments
  // Largest size in bytes any file of the program may reach (0: no limit);
  // a write beyond it fails as on a full disk.
  size_t fileSizeLimit = 0;
  // Environment variables set for the program (name, value), besides the inherited ones.
  std::vector<std::pair<std::string, std::string>> environment;
  // The program file to run; empty: the build's astrotab (BuiltProgram()).
  std::string program;
  // Where standard output goes: the screen file, a device that is always
  // full (/dev/full), or nowhere (closed); `screen` is then empty.
  enum class Screen { kFile, kFullDevice, kClosed };
  Screen screen = Screen::kFile;
};

// The build's astrotab.
std::string BuiltProgram();

// Longer than any session takes under the sanitizers, by far.
inline constexpr std::chrono::seconds kSessionTimeBound{60};

Session RunSession(std::string_view keys, const SessionOptions& options = {});

// The screen line of a record whose text starts at record column `column`.
std::string AtColumn(int column, std::string_view text);

// Line `index` of the screen; a test failure (and an empty line) when the
// screen has no such line, so that a short table fails instead of reading
// past the end.
const std::string& LineAt(const std::vector<std::string>& lines, int index);

// Index of the first line equal to `line` at or after `from`; -1 if none.
int FindLine(const std::vector<std::string>& lines, const std::string& line, int from = 0);
// Index of the first line containing `part` at or after `from`; -1 if none.
int FindLineContaining(const std::vector<std::string>& lines, std::string_view part, int from = 0);
// The characters (not bytes: the tables hold box-drawing characters) from
// record column `first` to `last` of a screen line; record column c is
// screen column c - 1. Empty when the line ends before `first`, shorter when
// it ends before `last`.
std::string Columns(const std::string& line, int first, int last);

// A sexagesimal text as the tables print it ("16 31 55.474", "- 21 55 38.42",
// "-21 55.6", "+ 2 13"): a sign, loose or attached, then the whole units,
// minutes and seconds, in the units of the first. With `parts` above 0 the
// text must have exactly that many numbers (a test failure and NaN if not).
double ParseSexagesimal(const std::string& text, int parts = 0);

// One row of a session reference fixture ("session,jd,a,b,c" lines; what a,
// b and c are depends on the session), made by the committed tools.
struct ReferenceRow {
  double jd, a, b, c;
};
using ReferenceTable = std::map<std::string, std::vector<ReferenceRow>>;

// The rows of a reference fixture by session name; comment lines ("#") and
// the header line left out. A missing file is a test failure.
ReferenceTable LoadReferenceTable(const std::string& path);

// A screen line as the output file holds it: the file drops trailing blanks.
std::string WithoutTrailingBlanks(std::string line);

// How often `part` occurs in `text`.
int CountOccurrences(std::string_view text, std::string_view part);

}  // namespace e2e

}  // namespace astrotab
