#pragma once
// The defaults file "EP.DFT" in the current directory: six fixed-column
// lines that replace the built-in initial values at start-up.

#include <istream>
#include <optional>

#include "console/initial_values.h"

namespace astrotab {

// Writes the box that says whether the defaults file was found.
void ShowDefaultsStatus(bool found);

// Reads the six fields (columns 20-32 for the four reals with 5 implied
// decimals, 24-26 for the two integers); nothing when any field or line is
// missing or unreadable, or a line is longer than 4096 bytes.
std::optional<InitialValues> ReadDefaults(std::istream& in);

// The start-up sequence: test, status box, read into values, and on a read
// error the two error records with the values as they were. The file is read
// no further than its six lines need; one that is no regular file fails to
// read.
void LoadDefaults(InitialValues& values);

// The built-in start date of an edition: January 1.0 of its year as a packed
// calendar date yymmdd.0 (900101.0 for 1990) for the years the packed form
// reads (1950 .. 2049 but 2000, whose 101.0 is a number of days), else as a
// Julian date (2451544.5 for 2000).
double BuiltInStartDate(int16_t year);

}  // namespace astrotab
