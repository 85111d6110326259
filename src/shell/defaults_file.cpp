#include "shell/defaults_file.h"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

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
constexpr char kImpliedDecimalsText[] = " (no decimal point: five implied decimals)";
constexpr char kBuiltInUsed[] = " Built in default values will be used.";

// Field columns, 1-based and inclusive.
constexpr int kRealFirst = 20;
constexpr int kRealLast = 32;
constexpr int kIntegerFirst = 24;
constexpr int kIntegerLast = 26;
constexpr int kImpliedDecimals = 5;
constexpr int kDefaultsLines = 6;
constexpr int kRealLines = 4;
constexpr int kRealWidth = kRealLast - kRealFirst + 1;
constexpr int kIntegerWidth = kIntegerLast - kIntegerFirst + 1;
// The labels the program writes before the fields (columns 1 .. 19).
constexpr std::array<const char*, kDefaultsLines> kLabels = {
    "Start date", "Latitude", "Longitude", "Interval", "Number of lines", "Time zone"};
constexpr char kLastLine[] =
    "Written by Astrotabulator (F1): the values stand in columns 20-32, the whole numbers in 24-26.\n";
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

std::optional<DefaultsFileValues> ReadDefaultsFileNamed() {
  // A FIFO, a device or a directory under the name is refused at once: it
  // fails to read like any other unreadable file.
  std::FILE* file = OpenRegularFile(kDefaultsFileName, FileAccess::kRead);
  if (file == nullptr) return std::nullopt;
  std::istringstream in(FirstLines(file));
  std::fclose(file);
  return ReadDefaultsFile(in);
}

// The shortest text that reads back as the value (std::to_chars), with
// "E" for the exponent.
std::string ShortestText(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

// A decimal point in a number text that has none, so that no digit is
// taken as an implied decimal: "40" becomes "40.0", "1E+300" "1.0E+300".
std::string WithDecimalPoint(std::string text) {
  if (text.find('.') != std::string::npos) return text;
  const size_t exponent = text.find('E');
  text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
  return text;
}

// The value as a real field of 13 columns: its shortest exact form when
// that fits, otherwise as many significant digits as fit (exact false).
std::string RealFieldText(double value, bool& exact) {
  std::string text = WithDecimalPoint(ShortestText(value));
  exact = text.size() <= static_cast<size_t>(kRealWidth);
  if (exact) return text;
  constexpr int kMostDigits = 17;  // every double is told apart by 17
  for (int digits = kMostDigits; digits >= 1; --digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    text = WithDecimalPoint(buffer);
    if (text.size() <= static_cast<size_t>(kRealWidth)) return text;
  }
  return text;  // not reached: "-1.0E-308" fits
}

// A line of the file: the label in the columns before the field, the value
// right-aligned in its field.
std::string FieldLine(const char* label, int firstColumn, int width, const std::string& value) {
  std::string line(label);
  line.resize(static_cast<size_t>(firstColumn - 1), ' ');
  if (value.size() < static_cast<size_t>(width)) line.append(static_cast<size_t>(width) - value.size(), ' ');
  line += value;
  line += '\n';
  return line;
}

}  // namespace

void ShowDefaultsStatus(bool found) {
  for (const char* line : found ? kFoundBox : kNotFoundBox) WriteScreenRecord(Record().At(kStatusColumn, line));
  if (!found) WriteScreenRecord(Record().At(29, " "));
}

std::optional<DefaultsFileValues> ReadDefaultsFile(std::istream& in) {
  std::array<std::string, kDefaultsLines> lines;
  for (std::string& line : lines) {
    if (!ReadLine(in, line)) return std::nullopt;
  }
  DefaultsFileValues read;
  InitialValues& values = read.values;
  double* const reals[kRealLines] = {&values.startDate, &values.latitude, &values.longitude, &values.interval};
  for (int k = 0; k < kRealLines; ++k) {
    const std::string field = Field(lines[static_cast<size_t>(k)], kRealFirst, kRealLast);
    const auto value = ReadFixedReal(field, kImpliedDecimals);
    if (!value) return std::nullopt;
    *reals[k] = *value;
    // Zero is zero with or without decimals: nothing to tell.
    if (field.find('.') == std::string::npos && *value != 0.0) {
      const size_t first = field.find_first_not_of(' ');
      read.notes.push_back({k + 1, field.substr(first, field.find_last_not_of(' ') - first + 1), *value});
    }
  }
  const auto lineCount = ReadFixedInteger(Field(lines[4], kIntegerFirst, kIntegerLast));
  const auto timeZone = ReadFixedInteger(Field(lines[5], kIntegerFirst, kIntegerLast));
  if (!lineCount || !timeZone) return std::nullopt;
  values.lineCount = *lineCount;
  values.timeZone = *timeZone;
  return read;
}

std::optional<InitialValues> ReadDefaults(std::istream& in) {
  const auto read = ReadDefaultsFile(in);
  if (!read) return std::nullopt;
  return read->values;
}

std::string ImpliedDecimalsMessage(const ImpliedDecimalsNote& note) {
  char value[64];
  // Without an exponent the value has five decimals exactly; with one, its
  // significant digits tell more.
  const bool exponent = note.field.find_first_of("EeDd") != std::string::npos;
  std::snprintf(value, sizeof value, exponent ? "%.6G" : "%.5f", note.value);
  return std::string(" ") + kDefaultsFileName + " line " + std::to_string(note.line) + ": '" + note.field +
         "' read as " + value + kImpliedDecimalsText;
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
  const std::optional<DefaultsFileValues> read = ReadDefaultsFileNamed();
  if (!read) {
    WriteScreenRecord(kReadError);
    WriteScreenRecord(kBuiltInUsed);
    return;
  }
  values = read->values;
  for (const ImpliedDecimalsNote& note : read->notes) WriteScreenRecord(ImpliedDecimalsMessage(note));
}

std::optional<DefaultsFileValues> DefaultsOfNextStart(int16_t editionYear) {
  if (!FileExists(kDefaultsFileName)) {
    DefaultsFileValues builtIn;
    builtIn.values.startDate = BuiltInStartDate(editionYear);
    return builtIn;
  }
  return ReadDefaultsFileNamed();
}

std::optional<InitialValues> ValuesOfNextStart(int16_t editionYear) {
  const std::optional<DefaultsFileValues> read = DefaultsOfNextStart(editionYear);
  if (!read) return std::nullopt;
  return read->values;
}

DefaultsFileText FormatDefaultsFile(const InitialValues& values) {
  DefaultsFileText result;
  std::string text;
  const double reals[kRealLines] = {values.startDate, values.latitude, values.longitude, values.interval};
  for (int k = 0; k < kRealLines; ++k) {
    bool exact = true;
    const std::string field = RealFieldText(reals[k], exact);
    if (k == 0 && !values.startDateText.empty()) {
      // The file holds numbers: a date in full is kept as its Julian date,
      // after which the interval is plain days as after the date in full.
      result.notes.push_back(std::string(" ") + kDefaultsFileName + " line 1: " + values.startDateText +
                             " written as the Julian date " + field +
                             (exact ? "" : " (rounded to the " + std::to_string(kRealWidth) + " columns)"));
    } else if (!exact) {
      result.notes.push_back(std::string(" ") + kDefaultsFileName + " line " + std::to_string(k + 1) + ": " +
                             ShortestText(reals[k]) + " written as " + field + " (the field has " +
                             std::to_string(kRealWidth) + " columns)");
    }
    text += FieldLine(kLabels[static_cast<size_t>(k)], kRealFirst, kRealWidth, field);
  }
  const int16_t integers[] = {values.lineCount, values.timeZone};
  bool fits = true;
  for (int k = 0; k < 2; ++k) {
    const std::string field = std::to_string(integers[k]);
    if (field.size() > static_cast<size_t>(kIntegerWidth)) {
      result.notes.push_back(std::string(" ") + kDefaultsFileName + " line " + std::to_string(kRealLines + k + 1) +
                             ": " + field + " does not fit the " + std::to_string(kIntegerWidth) +
                             " columns of its field.");
      fits = false;
    }
    text += FieldLine(kLabels[static_cast<size_t>(kRealLines + k)], kIntegerFirst, kIntegerWidth, field);
  }
  text += kLastLine;
  if (fits) result.text = text;
  return result;
}

int SaveDefaultsFile(const std::string& text) { return ReplaceFile(kDefaultsFileName, text); }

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
