#pragma once
// The appearance of a planet or the Moon at one instant: light time,
// brightness, apparent size, phase and defect of illumination, and the
// planetographic points below the Earth and the Sun with the places of the
// sub-solar point and the north pole on the disk.
//
// A computation over the ephemeris engine: nothing is read or written. The
// menu's tables ask it at reduced accuracy.

#include <cstdint>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

// The value of the magnitude and the surface brightness where there is none
// (the Moon, and the surface brightness of a disk with no lit area).
inline constexpr double kNoMagnitude = 100000000.0;

struct PhysicalData {
  double lightTime = 0.0;               // minutes, body to the Earth
  double magnitude = 0.0;               // visual; kNoMagnitude for the Moon
  double surfaceBrightness = 0.0;       // magnitudes per square second of arc
  double equatorialDiameter = 0.0;      // seconds of arc
  double polarDiameter = 0.0;           // seconds of arc
  double illuminatedFraction = 0.0;     // k, 0 .. 1, of the disk's area
  double phaseAngle = 0.0;              // degrees, 0 .. 180, Sun - body - Earth
  double defect = 0.0;                  // seconds of arc, greatest defect of illumination
  double subEarthLongitude = 0.0;       // degrees, 0 .. 360 (see below)
  double subEarthLatitude = 0.0;        // degrees, planetographic
  double subSolarLongitude = 0.0;       // degrees, 0 .. 360
  double subSolarLatitude = 0.0;        // degrees, planetographic
  double subSolarDistance = 0.0;        // seconds of arc from the centre, negative on the far side
  double subSolarPositionAngle = 0.0;   // degrees, 0 .. 360
  double northPoleDistance = 0.0;       // seconds of arc from the centre, negative on the far side
  double northPolePositionAngle = 0.0;  // degrees, 0 .. 360
};

// Physical ephemeris of a body.
//   Given:    engine  editions and accuracy
//             jdTdb   Julian date, TDB (the table's instant, dynamical time)
//             body    Mercury, Venus, Mars .. Pluto or the Moon
//   Returned: the data, or the status
// Notes:
// - Light time in two passes: the body's heliocentric position is taken at
//   t1 = t - tau0 and tau formed again from the light's path, the body at t1
//   to the Earth at t. The direction of the body is taken from the Earth at
//   t1 as well: the Earth's own displacement during the light time turns the
//   geometric direction into the aberrated one (planetary aberration), and
//   |B(t1) - E(t1)| is the distance of the apparent size: the diameters, the
//   defect and the distances on the disk follow it (the magnitude and the
//   light time follow the light's path). Precession and nutation are those
//   of t; the rotation is that of t2 = t - lightTime.
// - Longitudes: west longitudes for the bodies whose rotation angle grows
//   (Mercury, Mars, Jupiter, Saturn, Neptune, the Moon), east longitudes for
//   Venus, Uranus and Pluto, so that the sub-Earth longitude grows with time.
// - Status: the window status of the tables (an instant whose retarded date
//   falls before the window, within a light time after the first allowed
//   date, fails as before the window); kNoPlace for the Sun and the Earth,
//   kUnknownTarget for a number that is no body.
Result<PhysicalData> PhysicalEphemeris(Engine& engine, double jdTdb, Body body);

// Visual magnitude and surface brightness of a planet.
//   Given:    body          1 .. 10; 3 takes the Mars row, others outside
//                           1 .. 9 the Mercury row; 10 the Moon (no magnitude)
//             r, delta      Sun - body and Earth - body distances, AU
//             phaseAngle    degrees
//             semidiameterEquatorial, semidiameterPolar  seconds of arc
//             illuminatedFraction  k
//             latitude      sub-Earth planetographic latitude, degrees (Saturn's
//                           rings)
//   Returned: magnitude, surfaceBrightness
// Notes: magnitude = 5 log10(r delta) + V0 + phase term; for Saturn the ring
//   term -2.60 sin B + 1.25 sin^2 B (B the Earth's planetocentric latitude)
//   is added after the surface brightness is formed. A disk with no lit area
//   (or a zero distance) gives kNoMagnitude for the quantity it cannot form.
void VisualMagnitude(int16_t body, double r, double delta, double phaseAngle, double semidiameterEquatorial,
                     double semidiameterPolar, double illuminatedFraction, double latitude, double& magnitude,
                     double& surfaceBrightness);

}  // namespace astrotab
