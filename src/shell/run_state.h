#pragma once
// The run-wide state block that every command and the ephemeris engine share.

#include <cstdint>

struct RunState {
  // 0 at start; 1 = full accuracy, 2 (or more) = reduced accuracy. Each report
  // sets it before it asks the engine for anything.
  int16_t evaluationLevel = 0;
  // 1 exactly while the output file is open.
  uint8_t outputFileOpen = 0;
};

inline RunState runState{};
