#pragma once
// The defaults file "EP.DFT" in the current directory: six fixed-column
// lines that replace the built-in initial values at start-up.

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "console/initial_values.h"

namespace astrotab {

// Writes the box that says whether the defaults file was found.
void ShowDefaultsStatus(bool found);

// A real value of the file written without a decimal point: its last five
// digits were taken as decimals.
struct ImpliedDecimalsNote {
  int line = 0;       // 1 .. 4
  std::string field;  // the field as it stands, without the blanks around it
  double value = 0.0;
};

struct DefaultsFileValues {
  InitialValues values;
  std::vector<ImpliedDecimalsNote> notes;
};

// Reads the six fields (columns 20-32 for the four reals with 5 implied
// decimals, 24-26 for the two integers); nothing when any field or line is
// missing or unreadable, or a line is longer than 4096 bytes.
std::optional<DefaultsFileValues> ReadDefaultsFile(std::istream& in);
std::optional<InitialValues> ReadDefaults(std::istream& in);

// The record that tells how a value without a decimal point was read:
// " EP.DFT line 2: '40' read as 0.00040 (no decimal point: five implied decimals)".
std::string ImpliedDecimalsMessage(const ImpliedDecimalsNote& note);

// The start-up sequence: test, status box, read into values, and on a read
// error the two error records with the values as they were; after a sound read, one
// record for each value without a decimal point. The file is read no further
// than its six lines need; one that is no regular file fails to read.
void LoadDefaults(InitialValues& values);

// What the defaults file would give at the next start: its values, or the
// built-in ones (with the start date of the edition of editionYear) when
// there is no file; nothing when the file is there but cannot be read.
std::optional<InitialValues> ValuesOfNextStart(int16_t editionYear);
// The same with the notes of the values read with implied decimals.
std::optional<DefaultsFileValues> DefaultsOfNextStart(int16_t editionYear);

// The six lines (and a last one that says what they are) of a defaults file
// that reads back as `values`: each real with a decimal point, right-aligned
// in columns 20-32, the two integers in 24-26, labels before them. A real
// whose shortest exact form is wider than 13 columns is rounded to fit, and
// a note says so; an integer wider than its 3 columns cannot be written:
// nothing then, with a note. A start date written in full (startDateText)
// is written as its Julian date (startDate), which a note tells.
struct DefaultsFileText {
  std::optional<std::string> text;
  std::vector<std::string> notes;  // records, as the screen shows them
};
DefaultsFileText FormatDefaultsFile(const InitialValues& values);

// Writes `text` as the defaults file in the current directory (a temporary
// file renamed over it); 0, or the error number.
int SaveDefaultsFile(const std::string& text);

// The built-in start date of an edition: January 1.0 of its year as a packed
// calendar date yymmdd.0 (900101.0 for 1990) for the years the packed form
// reads (1950 .. 2049 but 2000, whose 101.0 is a number of days), else as a
// Julian date (2451544.5 for 2000).
double BuiltInStartDate(int16_t year);

}  // namespace astrotab
