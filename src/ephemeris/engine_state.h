#pragma once
// How carefully the engine evaluates: each report sets the level before it
// asks for anything, and the tables, series and place routines read it.

#include <cstdint>

namespace astrotab {

inline constexpr int16_t kFullAccuracy = 1;
// Reduced accuracy (2 or more): about an arcsecond, for tables read by eye.
inline constexpr int16_t kReducedAccuracy = 2;

struct EngineState {
  // 0 at program start; kFullAccuracy, or kReducedAccuracy and above.
  int16_t evaluationLevel = 0;
};

inline EngineState engineState{};

}  // namespace astrotab
