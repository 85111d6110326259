#include "physical/sky_plane.h"

#include <algorithm>
#include <cmath>

#include "physical/physical_constants.h"
#include "physical/vector_operations.h"

namespace astrotab {

using namespace physical;

namespace {
// Below this ratio a range or a projected distance counts as nothing.
constexpr double kDegenerate = 1.0E-10;
}  // namespace

void SkyPlaneFrame(const Vector3& towardsBody, SkyPlane& frame) {
  frame.toObserver = VecScale(-1.0, towardsBody);
  const Vector3 eastward = VecCross(frame.toObserver, VecSet(0.0, 0.0, 1.0));
  const double length = VecNorm(eastward);
  frame.east = length > 0.0 ? VecScale(1.0 / length, eastward) : VecSet(0.0, 1.0, 0.0);
  frame.north = VecCross(frame.east, frame.toObserver);
}

void SkyPlanePosition(const SkyPlane& frame, double distance, const Vector3& point, double& positionAngle,
                      double& apparentDistance) {
  const double a = VecDot(point, frame.north);
  const double b = VecDot(point, frame.east);
  const double c = VecDot(point, frame.toObserver);
  positionAngle = 0.0;
  apparentDistance = 0.0;
  const double projected = std::sqrt(a * a + b * b);
  const double range = distance - c;  // observer to the point along the line of sight
  if (!(range >= kDegenerate)) return;
  if (!(projected / range >= kDegenerate)) return;
  positionAngle = std::atan2(b, a) * kRadiansToDegrees;
  if (positionAngle < 0.0) positionAngle += 360.0;
  // The angle itself, not its tangent: 0.007" apart at the Moon's limb.
  apparentDistance = std::atan(projected / range) * kRadiansToArcseconds;
  if (c < 0.0) apparentDistance = -apparentDistance;
}

void SubPointCoordinates(const Vector3& meridian, const Vector3& pole, const Vector3& towards, double flattening,
                         double& longitude, double& latitude) {
  const Vector3 east90 = VecCross(pole, meridian);  // the equator 90 degrees east of the prime meridian
  const double a = VecDot(towards, meridian);
  const double b = VecDot(towards, east90);
  const double c = VecDot(towards, pole);
  longitude = std::atan2(b, a) * kRadiansToDegrees;
  const double length = VecNorm(VecSet(a, b, c));
  const double planetocentric = length > 0.0 ? std::asin(std::clamp(c / length, -1.0, 1.0)) : 0.0;
  const double squash = (1.0 - flattening) * (1.0 - flattening);
  latitude = std::atan(std::tan(planetocentric) / squash) * kRadiansToDegrees;
}

}  // namespace astrotab
