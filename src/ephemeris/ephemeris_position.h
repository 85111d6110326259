#pragma once
// Positions of the Sun, the Moon and the planets from the Chebyshev tables of
// the edition in use (edition.h; built in: a fit of JPL DE200 for 1990), mean
// equator and equinox of J2000.0, TDB.

#include <cstdint>

#include "ephemeris/edition.h"
#include "ephemeris/vector3.h"

namespace astrotab {

// Body numbers.
inline constexpr int16_t kSun = 0;
inline constexpr int16_t kMercury = 1;
inline constexpr int16_t kVenus = 2;
inline constexpr int16_t kEarth = 3;
inline constexpr int16_t kMars = 4;
inline constexpr int16_t kJupiter = 5;
inline constexpr int16_t kSaturn = 6;
inline constexpr int16_t kUranus = 7;
inline constexpr int16_t kNeptune = 8;
inline constexpr int16_t kPluto = 9;
inline constexpr int16_t kMoon = 10;

// The window of the built-in 1990 edition; the engine checks dates against
// the window of the edition in use.
inline constexpr EphemerisWindow kEphemerisWindow{
    2448275.5,  // last: 1991 January 19.0
    2447875.5,  // first: 1989 December 15.0
    2448075.5,  // middle: 1990 July 3.0
    200.0,      // half, days
};

// Window statuses.
inline constexpr int16_t kStatusDone = 0;
inline constexpr int16_t kStatusBeforeWindow = 1;
inline constexpr int16_t kStatusAfterWindow = 2;

// Position (and, for the Earth about the barycentre, velocity) of a body.
//   Given:    jdTdb   Julian date, TDB
//             body    0 .. 10 (any other number is evaluated as the Sun)
//             origin  0 = solar-system barycentre, 1 = centre of the Sun
//   Returned: position  AU, J2000.0 equator and equinox
//             velocity  AU/day; zero except for body 3 with origin 0
//             status    0 done, 1 before the window, 2 after it
// Reads the edition in use and engineState.evaluationLevel: 2 or more cuts every series to its reduced
// length. Outside the window the message goes to the message sink and neither
// vector is touched.
void EphemerisPosition(double jdTdb, int16_t body, int16_t origin, Vector3& position, Vector3& velocity,
                       int16_t& status);

// Clenshaw sum of c1/2 + c2 T1(t) + ... + cn T(n-1)(t), n >= 2.
void ChebyshevSum(const double* coefficients, int16_t count, double t, double& result);

// Engine-internal routines for the place reduction. They mend the
// jump of the reduced-accuracy Moon after a sub-interval boundary: the Earth
// added to the geocentric Moon at the retarded instant must come from the same
// sub-interval series as the Earth at the instant itself, so that the
// truncation errors of the shortened series cancel.

// The Moon table alone: the geocentric Moon.
//   Given:    jdTdb   Julian date, TDB
//   Returned: position  AU, J2000.0 equator and equinox, Moon minus Earth
//             status    0 done, 1 before the window, 2 after it
// Same date check, window messages and count rule (engineState.evaluationLevel)
// as EphemerisPosition; outside the window position is not touched.
void GeocentricMoon(double jdTdb, Vector3& position, int16_t& status);

// The Earth about the barycentre at jdTdb, evaluated with the series of the
// sub-interval that contains jdReference.
//   Given:    jdTdb        Julian date, TDB, of the position wanted
//             jdReference  Julian date, TDB, that chooses the sub-interval
//                          (the caller has checked it against the window)
//   Returned: position     AU, J2000.0 equator and equinox
// The normalized time may lie slightly outside -1 .. +1 (fine for the lunar
// light time of about 1.3 s). Current count rule; the Earth cache is neither
// read nor filled; no message. The sub-interval index is clamped to 0 .. 4.
void EarthPositionInSubIntervalOf(double jdTdb, double jdReference, Vector3& position);

// Empties the one-entry cache of the Earth's position (when the edition
// changes: the cache is keyed on the date alone).
void ClearEarthPositionCache();

}  // namespace astrotab
