#pragma once
// The defaults file "EP.DFT" in the current directory: six fixed-column
// lines that replace the built-in initial values at start-up.

#include <istream>
#include <optional>

#include "console/initial_values.h"

// Writes the box that says whether the defaults file was found.
void ShowDefaultsStatus(bool found);

// Reads the six fields (columns 20-32 for the four reals with 5 implied
// decimals, 24-26 for the two integers); nothing when any field or line is
// missing or unreadable.
std::optional<InitialValues> ReadDefaults(std::istream& in);

// The start-up sequence: test, status box, read, and on a read error the two
// error records with the built-in values kept.
void LoadDefaults();
