#pragma once
// The roots of smooth functions of time that the phase and conjunction
// searches follow: the secant method from a first guess, and the Illinois
// variant of the false position inside a bracket, which keeps the root
// between its two ends while it converges superlinearly.

#include <cmath>

#include "astrotab/types.h"

namespace astrotab {

// The searches stop when the last correction is below this (days: under a
// hundredth of a second), or after this many steps (kNotConverged).
inline constexpr double kRootTolerance = 1e-7;
inline constexpr int kRootSteps = 50;

// The root of f (a function of a Julian date giving Result<double>) by the
// secant method from t0 and t1; the status of f where it fails.
template <class Function>
Result<double> SecantRoot(const Function& f, double t0, double t1) {
  Result<double> at0 = f(t0);
  if (!at0.Ok()) return at0;
  double f0 = at0.value;
  for (int step = 0; step < kRootSteps; ++step) {
    const Result<double> at1 = f(t1);
    if (!at1.Ok()) return at1;
    const double f1 = at1.value;
    if (f1 == 0.0 || f1 == f0) return {Status::kOk, t1};
    const double next = t1 - f1 * (t1 - t0) / (f1 - f0);
    if (!std::isfinite(next)) return {Status::kNotConverged, t1};
    t0 = t1;
    f0 = f1;
    t1 = next;
    if (std::fabs(t1 - t0) < kRootTolerance) return {Status::kOk, t1};
  }
  return {Status::kNotConverged, t1};
}

// The root of f between a and b, where fa = f(a) and fb = f(b) have
// opposite signs (Illinois method).
template <class Function>
Result<double> BracketedRoot(const Function& f, double a, double fa, double b, double fb) {
  if (fa == 0.0) return {Status::kOk, a};
  if (fb == 0.0) return {Status::kOk, b};
  int side = 0;  // which end stayed on the last step: -1 a, +1 b
  double last = a;
  for (int step = 0; step < kRootSteps; ++step) {
    const double c = (a * fb - b * fa) / (fb - fa);
    if (!std::isfinite(c)) return {Status::kNotConverged, 0.5 * (a + b)};
    if (step > 0 && std::fabs(c - last) < kRootTolerance) return {Status::kOk, c};
    last = c;
    const Result<double> at = f(c);
    if (!at.Ok()) return {at.status, c};
    const double fc = at.value;
    if (fc == 0.0) return {Status::kOk, c};
    if ((fc < 0.0) == (fb < 0.0)) {
      b = c;
      fb = fc;
      if (side == -1) fa *= 0.5;  // a stayed twice: halve its weight
      side = -1;
    } else {
      a = c;
      fa = fc;
      if (side == 1) fb *= 0.5;
      side = 1;
    }
    if (std::fabs(b - a) < kRootTolerance) return {Status::kOk, 0.5 * (a + b)};
  }
  return {Status::kNotConverged, 0.5 * (a + b)};
}

}  // namespace astrotab
