#include "shell/defaults_file.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "astrotab/edition.h"
#include "format/record.h"
#include "format/regular_file.h"
#include "console/console.h"
#include "console/number_reader.h"
#include "console/records.h"

namespace astrotab {

namespace {

constexpr char kDefaultsFileName[] = "EP.DFT";
constexpr int kStatusColumn = 23;

constexpr std::array<const char*, 5> kFoundBox = {
    "┌────────────────────────────────────┐",
    "│ The file of default initial values │",
    "│              EP.DFT                │",
    "│           has been read.           │",
    "└────────────────────────────────────┘"};
constexpr std::array<const char*, 5> kNotFoundBox = {
    "┌────────────────────────────────────┐",
    "│       * * *   EP.DFT  * * *        │",
    "│    not found in this directory!    │",
    "│   Internal defaults will be used.  │",
    "└────────────────────────────────────┘"};
constexpr char kReadError[] = " Error reading file EP.DFT!!!";
constexpr char kBuiltInUsed[] = " Built in default values will be used.";

// Field columns, 1-based and inclusive.
constexpr int kRealFirst = 20;
constexpr int kRealLast = 32;
constexpr int kIntegerFirst = 24;
constexpr int kIntegerLast = 26;
constexpr int kImpliedDecimals = 5;
constexpr int kDefaultsLines = 6;
// The fields end at column 32; a line longer than this (a binary file, a
// file without line ends) is a read error, so that reading stays bounded.
constexpr size_t kLongestLine = 4096;

// Columns first..last of a line, blank-padded when the line is shorter.
std::string Field(const std::string& line, int first, int last) {
  std::string field(static_cast<size_t>(last - first + 1), ' ');
  for (int column = first; column <= last; ++column) {
    const auto index = static_cast<size_t>(column - 1);
    if (index < line.size()) field[static_cast<size_t>(column - first)] = line[index];
  }
  return field;
}

// One line without its end (a DOS carriage return included); false at end
// of file and for a line longer than kLongestLine, which is not read further.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  int c = in.get();
  if (c == std::istream::traits_type::eof()) return false;
  while (c != std::istream::traits_type::eof() && c != '\n') {
    if (line.size() > kLongestLine) return false;  // kLongestLine and a carriage return at most
    line += static_cast<char>(c);
    c = in.get();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() <= kLongestLine;
}

bool FileExists(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0;
}

// The bytes of the file's first six lines, read no further than they need
// (nor beyond the longest line allowed, for a line without an end).
std::string FirstLines(std::FILE* file) {
  std::string bytes;
  int lines = 0;
  size_t lineLength = 0;
  while (lines < kDefaultsLines && lineLength <= kLongestLine + 1) {
    const int c = std::getc(file);
    if (c == EOF) break;
    bytes += static_cast<char>(c);
    if (c == '\n') {
      ++lines;
      lineLength = 0;
    } else {
      ++lineLength;
    }
  }
  return bytes;
}

}  // namespace

void ShowDefaultsStatus(bool found) {
  for (const char* line : found ? kFoundBox : kNotFoundBox) WriteScreenRecord(Record().At(kStatusColumn, line));
  if (!found) WriteScreenRecord(Record().At(29, " "));
}

std::optional<InitialValues> ReadDefaults(std::istream& in) {
  std::array<std::string, kDefaultsLines> lines;
  for (std::string& line : lines) {
    if (!ReadLine(in, line)) return std::nullopt;
  }
  InitialValues values;
  const auto startDate = ReadFixedReal(Field(lines[0], kRealFirst, kRealLast), kImpliedDecimals);
  const auto latitude = ReadFixedReal(Field(lines[1], kRealFirst, kRealLast), kImpliedDecimals);
  const auto longitude = ReadFixedReal(Field(lines[2], kRealFirst, kRealLast), kImpliedDecimals);
  const auto interval = ReadFixedReal(Field(lines[3], kRealFirst, kRealLast), kImpliedDecimals);
  const auto lineCount = ReadFixedInteger(Field(lines[4], kIntegerFirst, kIntegerLast));
  const auto timeZone = ReadFixedInteger(Field(lines[5], kIntegerFirst, kIntegerLast));
  if (!startDate || !latitude || !longitude || !interval || !lineCount || !timeZone) return std::nullopt;
  values.startDate = *startDate;
  values.latitude = *latitude;
  values.longitude = *longitude;
  values.interval = *interval;
  values.lineCount = *lineCount;
  values.timeZone = *timeZone;
  return values;
}

void LoadDefaults(InitialValues& values) {
  FlushScreen();  // the title and the menu stand on the screen before the file is touched
  const bool found = FileExists(kDefaultsFileName);
  // The box comes first, so "has been read." stands even for a file that then fails.
  ShowDefaultsStatus(found);
  if (!found) return;
  FlushScreen();
  // A FIFO, a device or a directory under the name is refused at once: it
  // fails to read like any other unreadable file.
  std::optional<InitialValues> read;
  if (std::FILE* file = OpenRegularFile(kDefaultsFileName, FileAccess::kRead)) {
    std::istringstream in(FirstLines(file));
    std::fclose(file);
    read = ReadDefaults(in);
  }
  if (!read) {
    WriteScreenRecord(kReadError);
    WriteScreenRecord(kBuiltInUsed);
    return;
  }
  values = *read;
}

double BuiltInStartDate(int16_t year) {
  // The packed form's two digits of the year stand for 1950 .. 2049.
  constexpr int kFirstPackedYear = 1950;
  constexpr int kLastPackedYear = 2049;
  constexpr double kJanuaryFirst = 101.0;  // mmdd
  // 2000 would be 000101.0 = 101.0, which reads as a number of days.
  constexpr int kUnpackableYear = 2000;
  if (year >= kFirstPackedYear && year <= kLastPackedYear && year != kUnpackableYear) {
    return (year % 100) * 10000.0 + kJanuaryFirst;
  }
  // December 15 of the year before, 0h, plus the 17 days to January 1.
  return EditionWindow(year).first + 17.0;
}

}  // namespace astrotab
