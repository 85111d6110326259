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

// The edition every position of one computation comes from (a place, a
// physical ephemeris), while it runs, and the dates it asked for.
struct EditionPin {
  const Edition* edition = nullptr;  // none: each date from the edition that serves it
  double first = 0.0;                // TDB, the earliest and latest dates asked for
  double last = 0.0;
  bool missed = false;               // a date outside the edition's window was asked for
};

struct EngineCaches {
  EditionPin pin;
  EarthPositionCache earth;
  PrecessionCache precession;
  NutationCache nutation;
};

}  // namespace astrotab
