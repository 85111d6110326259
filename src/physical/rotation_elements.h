#pragma once
// Rotation models of the planets and the Moon (IAU working-group elements of
// the 1980s: pole, prime meridian, radii) and the orientation of a body's
// pole and prime meridian on the true equator and equinox of date.

#include <cstdint>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

struct BodyRotation {
  double equatorialRadius = 0.0;    // km
  double polarRadius = 0.0;         // km, (1 - f) equatorialRadius
  double flattening = 0.0;          // f
  double poleRightAscension = 0.0;  // degrees, J2000.0 equator
  double poleDeclination = 0.0;     // degrees, J2000.0 equator
  // Degrees, along the body's equator eastward (counter-clockwise seen from
  // the north pole) from the ascending node of that equator on the J2000.0
  // equator to the prime meridian. Not reduced to one turn.
  double primeMeridian = 0.0;
  // +1 when W grows with time, -1 for the retrograde rotators (Venus,
  // Uranus, Pluto).
  double rotationSense = 1.0;
};

// Rotation elements of a body at an instant.
//   Given:    jd    Julian date, TDB (the instant the light left the body)
//             body  body number; 3 takes the Mars row, and any number
//                   outside 1 .. 10 the Mercury row
//   Returned: rotation
// Notes: the Moon's pole and meridian carry the five periodic terms of its
//   physical librations (arguments E1 .. E5).
void RotationElements(double jd, int16_t body, BodyRotation& rotation);

// The body's north pole and prime meridian as unit vectors of the true
// equator and equinox of date.
//   Given:    rotation  elements from RotationElements (at the retarded date)
//             jdTdb     the instant of the table, date of precession and
//                       nutation
//   Returned: pole      unit vector towards the north pole
//             meridian  unit vector from the body's centre to the point of
//                       its equator on the prime meridian
// Notes: W is reduced to one turn by a truncating remainder (a negative W
//   stays negative); both vectors are precessed from J2000.0 and nutated at
//   jdTdb with the engine's matrices.
void OrientationOfDate(Engine& engine, const BodyRotation& rotation, double jdTdb, Vector3& pole, Vector3& meridian);

// A sub-point longitude as the tables give it.
//   Given:    eastLongitude  degrees, -180 .. 180, from SubPointCoordinates
//             rotationSense  of the body
//   Returns:  degrees, 0 .. 360: a west longitude for a body of sense +1
//             (360 - the east longitude, so exactly 0 shows as 360), the east
//             longitude itself for a body of sense -1. Either way the sub-Earth
//             longitude grows with time as the body turns.
double TableLongitude(double eastLongitude, double rotationSense);

}  // namespace astrotab
