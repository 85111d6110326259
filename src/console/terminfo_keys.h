#pragma once

#include "console/key_decoder.h"

namespace astrotab {

// What the terminal's terminfo entry says it can do. A terminal it does not
// describe (or no TERM at all) can do neither.
struct TerminalAbilities {
  bool addressesCursor = false;  // "cup": rows can be written out of order
  bool hidesCursor = false;      // "civis" and "cnorm"
  bool wrapsAtMargin = false;    // "am": text goes on at the start of the next row
};

// Reads the terminal's terminfo entry: adds the function-key strings it
// announces (kf1..kf10; xterm's kf13.. for Shift, kf25.. for Ctrl, kf49.. for
// Alt) to the decoder and returns the abilities.
TerminalAbilities LoadTerminfo(KeyDecoder& decoder);

}  // namespace astrotab
