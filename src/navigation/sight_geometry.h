#pragma once
// The spherical triangle of a sight: the computed altitude Hc and azimuth
// Zn of a body at a position, the intercept Ho - Hc of a reduced sight, and
// the dead-reckoning run along a rhumb line that a running fix needs.
// Positions are geodetic latitude and longitude in degrees, north and east
// positive; distances on the Earth are nautical miles, one minute of arc of
// a great circle. Nothing here writes or keeps state.

#include <optional>

#include "navigation/altitude_corrections.h"

namespace astrotab {

// A body's geocentric apparent place at one instant, as the almanac gives it.
struct BodyPosition {
  double ghaDeg = 0.0;  // Greenwich hour angle, westward from Greenwich
  double decDeg = 0.0;  // declination, north positive
};

struct HorizonPosition {
  double altitudeDeg = 0.0;  // Hc, degrees
  double azimuthDeg = 0.0;   // Zn, from north through east, [0, 360)
};

// The Greenwich hour angle of a place, degrees, [0, 360).
//   Given:    gstHours  Greenwich apparent sidereal time, hours, [0, 24)
//             raHours   apparent right ascension, hours, [0, 24)
// Notes: 15 (gst - ra), brought into [0, 360) by one turn either way (as
//   the Navigation table does).
double GreenwichHourAngle(double gstHours, double raHours);

// The computed altitude and azimuth of a body seen from a position.
//   Given:    body      GHA and declination, degrees
//             position  latitude and longitude, degrees (a longitude beyond
//                       +-180 is brought in by one turn)
//   Returned: Hc and Zn
// Notes: the spherical triangle pole - zenith - body with the local hour
//   angle t = GHA + longitude:
//     sin Hc = cos lat cos dec cos t + sin lat sin dec
//     Zn = atan2(-cos dec sin t, sin dec cos lat - cos dec cos t sin lat)
//   (the azimuth from both arguments, so that no quadrant is lost and the
//   poles of the sky need no tangent). The arithmetic is the Navigation
//   table's, to the bit.
HorizonPosition ComputedAltitudeAzimuth(const BodyPosition& body, const GeoPosition& position);

// The intercept of an observed altitude at an assumed position: the line of
// position runs at right angles to Zn, |Ho - Hc| miles from the assumed
// position towards the body (Ho above Hc: the observer is nearer the body's
// geographical position) or away from it.
Intercept ComputeIntercept(double hoDeg, const BodyPosition& body, const GeoPosition& assumed);

// A sight reduced from the sextant to the intercept.
struct SightReduction {
  SightStatus status = SightStatus::kOk;
  AltitudeCorrections corrections;  // Hs -> Ho, step by step
  Intercept intercept;              // only when status is kOk
};

// The whole sight: Hc and Zn at the assumed position, Ho from the sextant
// altitude (the oblateness term of the parallax at the assumed latitude and
// Zn), and the intercept.
//   Given:    reading  the sextant altitude and the conditions
//             body     the body at the sight's instant: GHA, Dec, kind,
//                      semidiameter and horizontal parallax
//             assumed  the assumed (or dead-reckoning) position
// Notes: kPositionInvalid for a latitude outside [-90, 90] or a longitude
//   outside [-360, 360]; kBodyDataInvalid also for a GHA outside [-360, 720]
//   or a declination outside [-90, 90].
SightReduction ReduceSextantSight(const SextantReading& reading, const BodyAtSight& body, const GeoPosition& assumed);

// Whether a position can be computed with: finite, |latitude| <= 90,
// |longitude| <= 360.
bool IsUsablePosition(const GeoPosition& position);
// Whether a GHA and declination can be: finite, GHA in [-360, 720],
// |dec| <= 90.
bool IsUsableBodyPosition(const BodyPosition& body);

// The position reached by sailing distanceNm along a rhumb line (a constant
// course) from start; nothing when the line would reach a pole.
//   Given:    start        the position left, |latitude| < 90
//             courseDeg    true course, degrees from north through east
//             distanceNm   nautical miles (negative: the run backwards)
// Notes: Mercator sailing on the sphere: dlat = d cos C, and
//   dlon = d sin C / q with q = dlat / dpsi, dpsi the difference of the
//   isometric latitudes ln tan(45 + lat/2); q is cos lat on an east-west
//   course. The longitude is returned in [-180, 180).
std::optional<GeoPosition> RhumbLinePosition(const GeoPosition& start, double courseDeg, double distanceNm);

}  // namespace astrotab
