#pragma once
// The geometry of a body's disk as seen by the observer: where a point of the
// body stands on the sky relative to the centre of the disk, and the
// planetographic coordinates of the point below the Sun or the observer.

#include "astrotab/types.h"

namespace astrotab {

// Three unit vectors of the true equator and equinox of date: towards the
// north on the sky at the body (increasing declination), towards the east
// (increasing right ascension), and from the body towards the observer.
struct SkyPlane {
  Vector3 north{};
  Vector3 east{};
  Vector3 toObserver{};
};

// The sky-plane frame at a body.
//   Given:    towardsBody  unit vector from the observer to the body
//   Returned: frame
// Notes: for a body exactly at a celestial pole of date the east is not
//   defined; the frame then takes the east of a body at right ascension 0
//   (the y axis), so that it stays finite.
void SkyPlaneFrame(const Vector3& towardsBody, SkyPlane& frame);

// Position angle and apparent distance from the centre of the disk of a
// point of the body.
//   Given:    frame     from SkyPlaneFrame for this body
//             distance  observer to the centre of the body, km
//             point     the point relative to the centre of the body, km
//   Returned: positionAngle     degrees, 0 to 360, from the north through
//                               the east
//             apparentDistance  seconds of arc, the angle between the centre
//                               and the point seen from the observer;
//                               negative when the point lies beyond the plane
//                               of the sky through the centre (on the
//                               hemisphere turned away)
// Notes: a point on the line of sight through the centre (projected
//   distance below 1e-10 of its range) or at or behind the observer gives 0
//   for both results.
void SkyPlanePosition(const SkyPlane& frame, double distance, const Vector3& point, double& positionAngle,
                      double& apparentDistance);

// Planetographic longitude and latitude of the point of a body below a
// direction.
//   Given:    meridian    unit vector of the prime meridian (true of date)
//             pole        unit vector of the north pole (same frame)
//             towards     unit vector from the body towards the Sun or the
//                         observer
//             flattening  f of the body
//   Returned: longitude   degrees, -180 to 180, counted eastward from the
//                         prime meridian (counter-clockwise seen from the
//                         north pole)
//             latitude    degrees, planetographic: atan(tan psi / (1 - f)^2)
//                         of the planetocentric psi
// Notes: the arcsine argument is held within -1 .. 1; a zero direction gives
//   latitude 0.
void SubPointCoordinates(const Vector3& meridian, const Vector3& pole, const Vector3& towards, double flattening,
                         double& longitude, double& latitude);

}  // namespace astrotab
