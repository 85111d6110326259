#pragma once
// A body or star on the observer's sky at one UT instant: its topocentric
// place, altitude with and without refraction, azimuth, hour angle, air mass
// and parallactic angle. Nothing here writes to the screen or keeps state.

#include "astrotab/engine.h"
#include "astrotab/refraction.h"
#include "astrotab/types.h"

namespace astrotab {

struct HorizonPlace {
  double jdUt = 0.0;                // the instant, UT
  double jdTdt = 0.0;               // jdUt + Delta T: the instant of the place
  double raHours = 0.0;             // topocentric apparent right ascension, [0, 24)
  double decDeg = 0.0;              // topocentric apparent declination
  double distanceAu = 0.0;          // from the observer; 0 for a star
  double hourAngleHours = 0.0;      // local hour angle, west of the meridian, [-12, 12)
  double altitudeDeg = 0.0;         // true (airless) altitude above the horizon
  double refractionDeg = 0.0;       // lift by the air; 0 below kLowestRefractedAltitude
  double apparentAltitudeDeg = 0.0;  // altitudeDeg + refractionDeg
  double azimuthDeg = 0.0;          // from north through east, [0, 360)
  double airMass = 0.0;             // at the apparent altitude; NaN below the horizon
  double parallacticAngleDeg = 0.0;  // (-180, 180], positive west of the meridian
};

// The horizon coordinates of a target for an observer at sea level on the
// Earth's ellipsoid (IAU 1976: equatorial radius 6378.140 km, flattening
// 1/298.257).
//   Given:    target      a body (not the Earth) or a star
//             jdUt        Julian date, UT
//             latitude    geodetic, degrees, north positive, [-90, 90]
//             longitude   degrees, east positive
//             atmosphere  the air for the refraction
//   Returned: the place; the status of the engine's place (a window status,
//             kNoPlace, kUnknownTarget)
// Notes:
// - The geocentric apparent place at jdUt + Delta T (the engine's accuracy)
//   is moved to the observer: a body by its distance in equatorial Earth
//   radii, less the observer's geocentric vector rho (cos phi' cos LAST,
//   cos phi' sin LAST, sin phi') on the ellipsoid (J. Meeus, Astronomical
//   Algorithms, 2nd ed., ch. 11 and 40); a star lies too far for it to matter.
//   The local apparent sidereal time is that of the navigation table
//   (Greenwich apparent sidereal time at jdUt plus the longitude).
// - Altitude and azimuth are those of the navigation table's spherical
//   triangle, with the topocentric hour angle and declination and the
//   geodetic latitude.
// - Refraction: RefractionAtTrueAltitude (Bennett with the temperature and
//   pressure factor).
// - Air mass: Pickering's X = 1 / sin(h + 244 / (165 + 47 h^1.1)), h the
//   apparent altitude in degrees (K. Pickering, DIO 12 (2002) 1); it is 1 at
//   the zenith and about 38 at the horizon.
// - Parallactic angle: q = atan2(sin H, tan phi cos dec - sin dec cos H),
//   written with cos phi so that the poles need no tangent (Meeus ch. 14).
Result<HorizonPlace> HorizonPlaceOf(Engine& engine, const Target& target, double jdUt, double latitude,
                                    double longitude, const Atmosphere& atmosphere = {});

// Pickering's air mass at an apparent altitude (degrees); NaN below 0.
double AirMass(double apparentAltitudeDeg);

}  // namespace astrotab
