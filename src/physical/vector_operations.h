#pragma once
// The few vector operations of the rotation geometry. The sums run in a fixed
// order (y and z first, then x) so that every quantity built from them is
// reproducible to the last bit on any compiler that keeps IEEE order.

#include <cmath>

#include "astrotab/types.h"

namespace astrotab {

// A.B, summed as (Ay By + Az Bz) + Ax Bx.
inline double VecDot(const Vector3& a, const Vector3& b) { return (a[1] * b[1] + a[2] * b[2]) + a[0] * b[0]; }

// |A| = sqrt((Ay^2 + Az^2) + Ax^2).
inline double VecNorm(const Vector3& a) { return std::sqrt((a[1] * a[1] + a[2] * a[2]) + a[0] * a[0]); }

inline Vector3 VecSet(double x, double y, double z) { return {x, y, z}; }

// A - B.
inline Vector3 VecSub(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// s A.
inline Vector3 VecScale(double s, const Vector3& a) { return {s * a[0], s * a[1], s * a[2]}; }

// A x B (right-handed).
inline Vector3 VecCross(const Vector3& a, const Vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace astrotab
