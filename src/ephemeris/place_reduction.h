#pragma once
// Geocentric apparent and astrometric places of bodies and catalog stars.

#include <cstdint>

// Place of a body (0 .. 10) or of star k of the catalog page (objectNumber -k).
//   Given:    jdTdt        Julian date, TDT
//             placeKind    1 or less apparent (true equator and equinox of
//                          date), 2 or more astrometric (J2000.0)
//             objectNumber body number, -k for star k, above 10 nothing
//   Returned: ra           hours, 0 <= ra < 24
//             dec          degrees
//             distance     AU for a body (geometric, at the instant); the
//                          parallax in seconds of arc for a star
//             horizParallax, semidiameter  seconds of arc (0 for stars)
//             starExtra    the star's magnitude (0 for bodies)
//             status       0 done; 1 or 2 the date (or the retarded date)
//                          lies before or after the window of the tables
void ObjectPlace(double jdTdt, int16_t placeKind, int16_t objectNumber, double& ra, double& dec,
                 double& distance, double& horizParallax, double& semidiameter, double& starExtra,
                 int16_t& status);
