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

// The ship's motion over the ground between the sights.
struct CourseAndSpeed {
  double courseDeg = 0.0;   // true course, from north through east
  double speedKnots = 0.0;  // nautical miles an hour, >= 0
};

struct FixRequest {
  GeoPosition start;                   // assumed or dead-reckoning position at fixJd
  std::optional<double> fixJd;         // the fix's instant; none: the latest sight's
  std::optional<CourseAndSpeed> run;   // none: the ship lay still (or the sights were simultaneous)
};

enum class FixStatus {
  kOk,
  kTooFewSights,         // fewer than two
  kInvalidInput,         // a sight, the start, the instant or the run not usable
  kRunTooLong,           // a run longer than kLongestRunNm between a sight and the fix
  kLinesNearlyParallel,  // crossing angle below kSmallestCrossingAngleDeg
  kTooNearPole,          // the fix or a sight's position within kClosestToPoleDeg of a pole
  kNotConverged,         // no step below kConvergedStepNm within kMostIterations
};

// The lines must cross at 15 degrees or more. The effective crossing angle
// of any number of lines is 2 atan(sqrt(lmin / lmax)), lmin and lmax the
// eigenvalues of the normal matrix of the lines' unit gradients
// (cos Zn, sin Zn); for two lines it is their acute crossing angle (azimuths
// 2 or 178 degrees apart both give 2), and it does not change with the number
// of lines. Along the lines the fix is uncertain by 1 / sqrt(1 - cos angle)
// times the error of one sight for two lines: 5.4 times at 15 degrees, a
// weak fix whose ellipse says so, and 40 times at 2 degrees, where a 1'
// error moves the fix 40' and the straight lines of the computation have
// left the circles of position they stand for.
inline constexpr double kSmallestCrossingAngleDeg = 15.0;
// Iteration stops when the position moves less than this (0.01').
inline constexpr double kConvergedStepNm = 0.01;
inline constexpr int kMostIterations = 30;
// A step longer than this (10 degrees) is shortened to it: the lines are
// straight only near the position they were drawn for.
inline constexpr double kLongestStepNm = 600.0;
// A running fix needs a dead-reckoning run that is still a good guess.
inline constexpr double kLongestRunNm = 1000.0;
// The least squares in latitude and longitude break down at the poles.
inline constexpr double kClosestToPoleDeg = 1.0;

// The error ellipse of a fix: the one-standard-deviation curve of its
// position in the local plane (north, east), nautical miles.
struct ErrorEllipse {
  double semiMajorNm = 0.0;
  double semiMinorNm = 0.0;
  double majorAxisDeg = 0.0;  // direction of the major axis, from north through east, [0, 180)
};

struct SightResidual {
  double residualArcmin = 0.0;  // Ho - Hc at the fix (advanced by the run): + towards the body
  double azimuthDeg = 0.0;      // Zn at the fix
  GeoPosition positionAtSight;  // where the run puts the ship at the sight's instant
};

struct Fix {
  FixStatus status = FixStatus::kOk;
  GeoPosition position;         // at fixJd; the last position tried when not kOk
  double fixJd = 0.0;           // the instant of the fix
  int iterations = 0;
  double lastStepNm = 0.0;
  // The effective crossing angle of the lines (see kSmallestCrossingAngleDeg).
  double crossingAngleDeg = 0.0;
  std::vector<SightResidual> residuals;  // in the order of the sights
  int degreesOfFreedom = 0;              // sights less two
  // The ellipse for a 1' standard error of every sight: the geometry alone.
  ErrorEllipse unitEllipse;
  // With more than two sights: the standard error of one sight from the
  // residuals, sqrt(sum r^2 / (n - 2)), and the unit ellipse scaled by it.
  // Two lines always cross exactly (no degree of freedom is left): their
  // residuals are 0 and say nothing of the sights' errors, so there is no
  // ellipse from residuals, only the unit ellipse.
  std::optional<double> sigmaArcmin;
  std::optional<ErrorEllipse> ellipse;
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
