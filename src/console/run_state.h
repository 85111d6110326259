#pragma once
// The run-wide flag that the record writer and every report read: whether
// table records also go to the output file.

#include <cstdint>

namespace astrotab {

struct RunState {
  // 1 exactly while the output file is open.
  uint8_t outputFileOpen = 0;
};

inline RunState runState{};

}  // namespace astrotab
