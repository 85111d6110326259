#pragma once
// A fix from two or more lines of position: the position whose computed
// altitudes best agree with the observed ones (least squares), with each
// sight's residual and the error ellipse the residuals give. With a course
// and speed, a running fix: every line is advanced to one time by the run
// of the ship between its sight and that time. Nothing here writes or
// keeps state; the bodies' places come in already computed.

#include <optional>
#include <span>
#include <vector>

#include "navigation/sight_geometry.h"

namespace astrotab {

// One reduced sight: its instant, its observed altitude and the body's
// place at that instant.
struct SightObservation {
  double jd = 0.0;     // the sight's instant, Julian date (any one scale for all)
  double hoDeg = 0.0;  // observed altitude Ho, degrees
  BodyPosition body;   // GHA and declination at jd
};

struct FixRequest {
  GeoPosition start;                   // assumed or dead-reckoning position at fixJd
  std::optional<double> fixJd;         // the fix's instant; none: the latest sight's
  std::optional<CourseAndSpeed> run;   // none: the ship lay still (or the sights were simultaneous)
};

// The least-squares fix.
//   Given:    sights   two or more reduced sights
//             request  the start position at the fix's instant, the instant,
//                      and the run for a running fix
//   Returned: the fix and its status
// Notes:
// - The unknown is the position P at the fix's instant. A sight taken dt
//   hours before that instant was taken at the rhumb-line position
//   speed * dt miles back along the course from P (its line, advanced by the
//   run, passes through P); its residual is Ho - Hc there.
// - Gauss-Newton on the sphere from the start: the residuals' gradients are
//   (cos Zn, sin Zn) per mile north and east (carried through the run), the
//   normal equations give a step, P moves by it, until the step is shorter
//   than kConvergedStepNm. Every sight has the same weight.
// - The covariance of the fix is sigma^2 (A^T A)^-1 in miles north and east;
//   its eigenvectors give the ellipse.
Fix ComputeFix(std::span<const SightObservation> sights, const FixRequest& request);

}  // namespace astrotab
