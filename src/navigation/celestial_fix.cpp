#include "navigation/celestial_fix.h"

#include <algorithm>
#include <cmath>

#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr double kQuarterTurn = 90.0;
// An observed altitude comes from a sight above the horizon: at least the
// refraction at the horizon below it.
constexpr double kLowestObservedAltitude = -1.0;
// The step of the numerical derivatives of the run, nautical miles: the
// rhumb line bends so little over it that the central difference is exact
// to far below the convergence limit.
constexpr double kRunDerivativeStepNm = 1.0;

double Radians(double degrees) { return degrees * kRadiansPerDegree; }
double Degrees(double radians) { return radians / kRadiansPerDegree; }

// A longitude difference in (-180, 180].
double LongitudeDifference(double a, double b) {
  double d = std::fmod(a - b, kFullTurnDegrees);
  if (d > kHalfTurnDegrees) d -= kFullTurnDegrees;
  if (d <= -kHalfTurnDegrees) d += kFullTurnDegrees;
  return d;
}

bool NearPole(const GeoPosition& position) {
  return !(std::fabs(position.latitudeDeg) <= kQuarterTurn - kClosestToPoleDeg);
}

// The symmetric 2 x 2 matrix [nn ne; ne ee] of the normal equations (miles
// north and east) and its right side.
struct NormalEquations {
  double nn = 0.0, ne = 0.0, ee = 0.0;
  double bn = 0.0, be = 0.0;
};

struct Eigenvalues {
  double largest = 0.0;
  double smallest = 0.0;
  double smallestAxisDeg = 0.0;  // direction of the smallest one's eigenvector, [0, 180)
};

Eigenvalues SymmetricEigen(const NormalEquations& n) {
  const double mean = 0.5 * (n.nn + n.ee);
  const double half = 0.5 * (n.nn - n.ee);
  const double radius = std::hypot(half, n.ne);
  Eigenvalues e;
  e.largest = mean + radius;
  e.smallest = mean - radius;
  // The largest eigenvalue's vector makes the angle 0.5 atan2(2 ne, nn - ee)
  // with north; the smallest's is at right angles to it.
  double axis = Degrees(0.5 * std::atan2(2.0 * n.ne, n.nn - n.ee)) + kQuarterTurn;
  axis = std::fmod(axis, kHalfTurnDegrees);
  if (axis < 0.0) axis += kHalfTurnDegrees;
  e.smallestAxisDeg = axis >= kHalfTurnDegrees ? 0.0 : axis;
  return e;
}

double CrossingAngleDeg(const Eigenvalues& e) {
  if (!(e.largest > 0.0)) return 0.0;
  const double ratio = std::max(e.smallest, 0.0) / e.largest;
  return Degrees(2.0 * std::atan(std::sqrt(ratio)));
}

// The ellipse of the covariance sigma^2 N^-1: its axes are N's eigenvectors,
// the major one along N's smallest eigenvalue.
ErrorEllipse EllipseOf(const Eigenvalues& e, double sigma) {
  ErrorEllipse ellipse;
  ellipse.semiMajorNm = sigma / std::sqrt(e.smallest);
  ellipse.semiMinorNm = sigma / std::sqrt(e.largest);
  ellipse.majorAxisDeg = e.smallestAxisDeg;
  return ellipse;
}

// One sight's line seen from a trial position of the fix.
struct Line {
  double residualArcmin = 0.0;
  double gradientNorth = 0.0;  // d(Hc)/d(miles north of the fix), arcminutes per mile
  double gradientEast = 0.0;
  double azimuthDeg = 0.0;
  GeoPosition positionAtSight;
};

class FixModel {
 public:
  FixModel(std::span<const SightObservation> sights, const FixRequest& request, double fixJd)
      : sights_(sights), run_(request.run), fixJd_(fixJd) {}

  // Miles the ship ran from sight i to the fix's instant.
  double RunNm(const SightObservation& sight) const {
    if (!run_) return 0.0;
    return run_->speedKnots * (fixJd_ - sight.jd) * kHoursPerDay;
  }

  // Where the ship was at the sight's instant if it is at fix at the fix's.
  std::optional<GeoPosition> PositionAtSight(const GeoPosition& fix, const SightObservation& sight) const {
    const double run = RunNm(sight);
    if (run == 0.0) return fix;
    return RhumbLinePosition(fix, run_->courseDeg, -run);
  }

  // Every line at a trial position; nothing when a run reaches a pole.
  std::optional<std::vector<Line>> Lines(const GeoPosition& fix) const {
    std::vector<Line> lines;
    lines.reserve(sights_.size());
    for (const SightObservation& sight : sights_) {
      const std::optional<GeoPosition> at = PositionAtSight(fix, sight);
      if (!at || NearPole(*at)) return std::nullopt;
      const HorizonPosition computed = ComputedAltitudeAzimuth(sight.body, *at);
      Line line;
      line.positionAtSight = *at;
      line.azimuthDeg = computed.azimuthDeg;
      line.residualArcmin = (sight.hoDeg - computed.altitudeDeg) * kArcminutesPerDegree;
      // Moving a mile towards the body raises its altitude by a minute.
      const double gn = std::cos(Radians(computed.azimuthDeg));
      const double ge = std::sin(Radians(computed.azimuthDeg));
      if (RunNm(sight) == 0.0) {
        line.gradientNorth = gn;
        line.gradientEast = ge;
      } else {
        const std::optional<RunJacobian> j = RunDerivatives(fix, sight, *at);
        if (!j) return std::nullopt;
        line.gradientNorth = gn * j->northByNorth + ge * j->eastByNorth;
        line.gradientEast = gn * j->northByEast + ge * j->eastByEast;
      }
      lines.push_back(line);
    }
    return lines;
  }

 private:
  // How the position at the sight's instant moves, in miles north and east
  // there, per mile north and east of the fix.
  struct RunJacobian {
    double northByNorth = 1.0, eastByNorth = 0.0, northByEast = 0.0, eastByEast = 1.0;
  };

  std::optional<RunJacobian> RunDerivatives(const GeoPosition& fix, const SightObservation& sight,
                                            const GeoPosition& at) const {
    const double h = kRunDerivativeStepNm;
    const double dLat = h / kArcminutesPerDegree;
    const double dLon = h / (kArcminutesPerDegree * std::cos(Radians(fix.latitudeDeg)));
    const auto north = PositionAtSight({fix.latitudeDeg + dLat, fix.longitudeDeg}, sight);
    const auto south = PositionAtSight({fix.latitudeDeg - dLat, fix.longitudeDeg}, sight);
    const auto east = PositionAtSight({fix.latitudeDeg, fix.longitudeDeg + dLon}, sight);
    const auto west = PositionAtSight({fix.latitudeDeg, fix.longitudeDeg - dLon}, sight);
    if (!north || !south || !east || !west) return std::nullopt;
    const double milesPerDegreeEast = kArcminutesPerDegree * std::cos(Radians(at.latitudeDeg));
    RunJacobian j;
    j.northByNorth = (north->latitudeDeg - south->latitudeDeg) * kArcminutesPerDegree / (2.0 * h);
    j.eastByNorth = LongitudeDifference(north->longitudeDeg, south->longitudeDeg) * milesPerDegreeEast / (2.0 * h);
    j.northByEast = (east->latitudeDeg - west->latitudeDeg) * kArcminutesPerDegree / (2.0 * h);
    j.eastByEast = LongitudeDifference(east->longitudeDeg, west->longitudeDeg) * milesPerDegreeEast / (2.0 * h);
    return j;
  }

  std::span<const SightObservation> sights_;
  std::optional<CourseAndSpeed> run_;
  double fixJd_;
};

NormalEquations Normals(const std::vector<Line>& lines) {
  NormalEquations n;
  for (const Line& line : lines) {
    n.nn += line.gradientNorth * line.gradientNorth;
    n.ne += line.gradientNorth * line.gradientEast;
    n.ee += line.gradientEast * line.gradientEast;
    n.bn += line.gradientNorth * line.residualArcmin;
    n.be += line.gradientEast * line.residualArcmin;
  }
  return n;
}

bool IsUsableSight(const SightObservation& sight) {
  return std::isfinite(sight.jd) && sight.hoDeg >= kLowestObservedAltitude && sight.hoDeg <= kQuarterTurn &&
         IsUsableBodyPosition(sight.body);
}

// The checks before any computation; kOk when the request can be computed.
FixStatus CheckRequest(std::span<const SightObservation> sights, const FixRequest& request, double fixJd) {
  if (sights.size() < 2) return FixStatus::kTooFewSights;
  if (!std::all_of(sights.begin(), sights.end(), IsUsableSight)) return FixStatus::kInvalidInput;
  if (!IsUsablePosition(request.start) || !std::isfinite(fixJd)) return FixStatus::kInvalidInput;
  if (request.run && !(std::isfinite(request.run->courseDeg) && request.run->speedKnots >= 0.0 &&
                       std::isfinite(request.run->speedKnots))) {
    return FixStatus::kInvalidInput;
  }
  if (NearPole(request.start)) return FixStatus::kTooNearPole;
  if (request.run) {
    for (const SightObservation& sight : sights) {
      const double run = request.run->speedKnots * (fixJd - sight.jd) * kHoursPerDay;
      if (!(std::fabs(run) <= kLongestRunNm)) return FixStatus::kRunTooLong;
    }
  }
  return FixStatus::kOk;
}

double LatestInstant(std::span<const SightObservation> sights) {
  double latest = sights.front().jd;
  for (const SightObservation& sight : sights) latest = std::max(latest, sight.jd);
  return latest;
}

// The trial position moved by a step of miles north and east.
GeoPosition Moved(const GeoPosition& from, double north, double east) {
  GeoPosition to;
  to.latitudeDeg = from.latitudeDeg + north / kArcminutesPerDegree;
  double longitude = from.longitudeDeg + east / (kArcminutesPerDegree * std::cos(Radians(from.latitudeDeg)));
  longitude = std::fmod(longitude + kHalfTurnDegrees, kFullTurnDegrees);
  if (longitude < 0.0) longitude += kFullTurnDegrees;
  to.longitudeDeg = longitude - kHalfTurnDegrees;
  return to;
}

// The residuals, the crossing angle and the ellipses of a converged fix.
void Describe(const std::vector<Line>& lines, Fix& fix) {
  const NormalEquations n = Normals(lines);
  const Eigenvalues e = SymmetricEigen(n);
  fix.crossingAngleDeg = CrossingAngleDeg(e);
  fix.residuals.clear();
  double sumOfSquares = 0.0;
  for (const Line& line : lines) {
    fix.residuals.push_back(SightResidual{line.residualArcmin, line.azimuthDeg, line.positionAtSight});
    sumOfSquares += line.residualArcmin * line.residualArcmin;
  }
  fix.degreesOfFreedom = static_cast<int>(lines.size()) - 2;
  fix.unitEllipse = EllipseOf(e, 1.0);
  if (fix.degreesOfFreedom > 0) {
    const double sigma = std::sqrt(sumOfSquares / fix.degreesOfFreedom);
    fix.sigmaArcmin = sigma;
    fix.ellipse = EllipseOf(e, sigma);
  }
}

}  // namespace

Fix ComputeFix(std::span<const SightObservation> sights, const FixRequest& request) {
  Fix fix;
  fix.position = request.start;
  fix.fixJd = request.fixJd.value_or(sights.empty() ? 0.0 : LatestInstant(sights));
  fix.status = CheckRequest(sights, request, fix.fixJd);
  if (fix.status != FixStatus::kOk) return fix;

  const FixModel model(sights, request, fix.fixJd);
  GeoPosition position = request.start;
  position.longitudeDeg = Moved(position, 0.0, 0.0).longitudeDeg;
  bool converged = false;
  for (int iteration = 1; iteration <= kMostIterations && !converged; ++iteration) {
    const std::optional<std::vector<Line>> lines = model.Lines(position);
    if (!lines) {
      fix.status = FixStatus::kTooNearPole;
      return fix;
    }
    const NormalEquations n = Normals(*lines);
    const Eigenvalues e = SymmetricEigen(n);
    fix.crossingAngleDeg = CrossingAngleDeg(e);
    if (!(fix.crossingAngleDeg >= kSmallestCrossingAngleDeg)) {
      fix.status = FixStatus::kLinesNearlyParallel;
      return fix;
    }
    // The normal equations N d = b by Cramer's rule (N is well conditioned here).
    const double determinant = n.nn * n.ee - n.ne * n.ne;
    double north = (n.ee * n.bn - n.ne * n.be) / determinant;
    double east = (n.nn * n.be - n.ne * n.bn) / determinant;
    const double step = std::hypot(north, east);
    if (step > kLongestStepNm) {
      north *= kLongestStepNm / step;
      east *= kLongestStepNm / step;
    }
    position = Moved(position, north, east);
    fix.position = position;
    fix.iterations = iteration;
    fix.lastStepNm = std::min(step, kLongestStepNm);
    if (NearPole(position)) {
      fix.status = FixStatus::kTooNearPole;
      return fix;
    }
    converged = step < kConvergedStepNm;
  }
  if (!converged) {
    fix.status = FixStatus::kNotConverged;
    return fix;
  }

  const std::optional<std::vector<Line>> lines = model.Lines(position);
  if (!lines) {
    fix.status = FixStatus::kTooNearPole;
    return fix;
  }
  Describe(*lines, fix);
  if (!(fix.crossingAngleDeg >= kSmallestCrossingAngleDeg)) fix.status = FixStatus::kLinesNearlyParallel;
  return fix;
}

}  // namespace astrotab
