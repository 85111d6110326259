#pragma once
// How the tests print the library's enums in their failure messages.

#include <ostream>

#include "astrotab/types.h"

namespace astrotab {

inline std::ostream& operator<<(std::ostream& out, Status status) { return out << StatusText(status); }
inline std::ostream& operator<<(std::ostream& out, Body body) { return out << BodyName(body); }
inline std::ostream& operator<<(std::ostream& out, PlaceKind kind) {
  return out << (kind == PlaceKind::kApparent ? "apparent" : "astrometric");
}
inline std::ostream& operator<<(std::ostream& out, Accuracy accuracy) {
  return out << (accuracy == Accuracy::kFull ? "full accuracy" : "reduced accuracy");
}

}  // namespace astrotab
