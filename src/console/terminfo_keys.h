#pragma once

#include "console/key_decoder.h"

// Adds the function-key strings that the terminal's terminfo entry announces
// (kf1..kf10; xterm's kf13.. for Shift, kf25.. for Ctrl, kf49.. for Alt).
void AddTerminfoKeys(KeyDecoder& decoder);
