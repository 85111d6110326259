#pragma once
// What an engine remembers between calls: the Earth's last position and the
// last precession and nutation matrices. Each entry knows the accuracy it
// was made at and, for the Earth, the edition; a full-accuracy call takes
// only an entry made for exactly its own arguments, so its answer never
// depends on what was asked before.

#include "astrotab/edition.h"
#include "astrotab/types.h"

namespace astrotab {

using Matrix3 = double[3][3];

struct EarthPositionCache {
  bool filled = false;
  const Edition* edition = nullptr;
  double date = 0.0;  // TDB
  Accuracy accuracy = Accuracy::kFull;
  Vector3 position{0.0, 0.0, 0.0};
};

struct PrecessionCache {
  bool filled = false;
  double epochFrom = 0.0;
  double epochTo = 0.0;
  Matrix3 matrix{};
};

struct NutationCache {
  bool filled = false;
  double jdTdb = 0.0;
  Accuracy accuracy = Accuracy::kFull;
  Matrix3 matrix{};
};

struct EngineCaches {
  EarthPositionCache earth;
  PrecessionCache precession;
  NutationCache nutation;
};

}  // namespace astrotab
