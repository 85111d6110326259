#pragma once
// Positions of the Sun, the Moon and the planets from the built-in Chebyshev
// tables (a fit of JPL DE200), mean equator and equinox of J2000.0, TDB.

#include <cstdint>

#include "ephemeris/vector3.h"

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

// The window of the tables (TDB Julian dates); both ends are allowed.
struct EphemerisWindow {
  double last = 2448275.5;    // 1991 January 19.0
  double first = 2447875.5;   // 1989 December 15.0
  double middle = 2448075.5;  // 1990 July 3.0
  double half = 200.0;        // days
};
inline constexpr EphemerisWindow kEphemerisWindow{};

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
// Reads runState.evaluationLevel: 2 or more cuts every series to its reduced
// length. Outside the window the message goes to the message sink and neither
// vector is touched.
void EphemerisPosition(double jdTdb, int16_t body, int16_t origin, Vector3& position, Vector3& velocity,
                       int16_t& status);

// Clenshaw sum of c1/2 + c2 T1(t) + ... + cn T(n-1)(t), n >= 2.
void ChebyshevSum(const double* coefficients, int16_t count, double t, double& result);
