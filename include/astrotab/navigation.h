#pragma once
// Sight reduction for celestial navigation: for one UT instant and an assumed
// position, the Greenwich hour angle, declination, computed altitude Hc and
// azimuth Zn of a body or catalog star, and the corrections that turn a
// sextant altitude of the body's lower limb into the altitude of its centre
// seen from the Earth's centre (refraction, semidiameter, parallax in
// altitude). Nothing here writes to the screen.

#include <cstdint>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

// At or below this computed altitude (degrees) a body gets no corrections:
// its lower limb is too far below the horizon for the refraction formula.
inline constexpr double kLowestCorrectedAltitude = -0.5;

// What every object of one table shares: the instant and the assumed position.
struct NavigationInstant {
  double jdUt = 0.0;       // Julian date, UT
  double jdTdt = 0.0;      // jdUt + DeltaT: the instant of the places, TDT
  double gst = 0.0;        // Greenwich apparent sidereal time, hours, [0, 24)
  double ghaAries = 0.0;   // Greenwich hour angle of the equinox, degrees, [0, 360)
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive, brought once towards -180 .. 180
  double sinLatitude = 0.0;
  double cosLatitude = 1.0;
};

// The navigation quantities of one object. The four corrections are in
// arcminutes and exist only when hc > kLowestCorrectedAltitude (they are 0
// otherwise).
struct NavigationData {
  double gha = 0.0;   // Greenwich hour angle, degrees, [0, 360)
  double dec = 0.0;   // declination of the apparent place, degrees
  double hc = 0.0;    // computed altitude at the assumed position, degrees
  double zn = 0.0;    // azimuth from north through east, degrees, [0, 360)
  double refr = 0.0;  // refraction correction, zero or negative
  double sd = 0.0;    // semidiameter correction
  double pa = 0.0;    // parallax in altitude
  double sum = 0.0;   // refr + sd + pa
};

inline bool HasCorrections(const NavigationData& data) { return data.hc > kLowestCorrectedAltitude; }

// The values computed once per table.
//   Given:    jdUt       Julian date, UT
//             latitude   degrees, north positive
//             longitude  degrees, east positive
//   Returned: instant    all members (see NavigationInstant)
// Notes: the sidereal time is the apparent one at the UT date (nutation at the
//   engine's accuracy), Delta T the engine's at that date. A longitude beyond
//   +-180 is brought in by one turn, as the location texts show it; the
//   caller's value is not changed. A NaN or infinite date gives NaN times.
void PrepareNavigationInstant(const Engine& engine, double jdUt, double latitude, double longitude,
                              NavigationInstant& instant);

// The navigation quantities of an apparent place.
//   Given:    instant        from PrepareNavigationInstant
//             ra, dec        apparent place at instant.jdTdt, hours and degrees
//             horizParallax  equatorial horizontal parallax, arcseconds
//             semidiameter   arcseconds (both 0 for a star)
//             objectNumber   the body number (0 the Sun and 10 the Moon get
//                            their own semidiameter rules), negative for a star
//   Returned: data           all members
// Notes:
// - The parallax in altitude is HP cos h with h the altitude of the centre
//   seen from the observer, hc - pa: it is found by substitution, starting
//   from h = hc and substituting three times (each pass shrinks the error
//   about fifty-fold; the Moon's pa is then exact to 1e-5 arcminute).
// - The Sun's semidiameter is taken 1.55" larger than the tables' radius
//   gives it (the almanacs' 16' 01.18" at 1 AU, the limb as the eye sees it);
//   the Moon's grows with its altitude, as the observer comes nearer to it
//   (augmentation: 1 + sin hc / 60.27, its distance in Earth radii).
// - The refraction is that of the lower limb's altitude hc - pa - sd.
void ReduceSight(const NavigationInstant& instant, double ra, double dec, double horizParallax, double semidiameter,
                 int16_t objectNumber, NavigationData& data);

// The navigation quantities of one object at the instant of the table.
//   Given:    instant  from PrepareNavigationInstant
//             target   a body or a star
//   Returned: data     all members (unchanged when the status is not kOk)
//   Status:   kOk; a window status when the instant lies outside the
//             tables; kNoPlace (the Earth, a star whose catalog values give
//             none); kUnknownTarget
// Notes: the place is the apparent place at instant.jdTdt, at the engine's
//   accuracy.
Status ComputeNavigationData(Engine& engine, const NavigationInstant& instant, const Target& target,
                             NavigationData& data);

}  // namespace astrotab
