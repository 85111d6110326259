#pragma once
// The corrections that turn a sextant altitude Hs into the observed altitude
// Ho, the altitude of the body's centre seen from the Earth's centre above
// the observer's celestial horizon (the steps and their signs:
// astrotab/sight.h). Every correction is a function of its own and every one
// is kept in the result with the sign in which it is added, so that a front
// end can print the reduction line by line. Nothing here writes or keeps
// state.

#include "astrotab/sight.h"

namespace astrotab {

// Where the Moon's parallax needs the observer: the Earth's oblateness
// changes it with the latitude and the body's azimuth. The assumed (or
// dead-reckoning) position serves: a few tens of miles change it by less
// than 0.005'.
struct ParallaxObserver {
  double latitudeDeg = 0.0;  // geodetic, north positive
  double azimuthDeg = 0.0;   // Zn of the body, from north through east
};

struct AltitudeReduction {
  SightStatus status = SightStatus::kOk;
  AltitudeCorrections corrections;  // filled as far as the reduction got
};

// Dip of the sea horizon, arcminutes (positive; the correction is -dip).
//   Given:    heightOfEyeM  metres above the sea, >= 0
// Notes: the Nautical Almanac's D = 1.76' sqrt(h), h in metres (the
//   Almanac's dip table; Bowditch, American Practical Navigator, NGA Pub. 9,
//   gives the same as 0.97' sqrt(h) with h in feet). It is the geometric dip
//   sqrt(2h/R) less the bending of the horizontal ray by terrestrial
//   refraction of a standard atmosphere.
double DipArcmin(double heightOfEyeM);

// Bennett's refraction at an apparent altitude, arcminutes (positive; the
// correction is its negative), for 1010 hPa and 10 degrees Celsius.
//   Given:    apparentAltitudeDeg  Ha, degrees, [0, 90]
// Notes: R0 = cot(Ha + 7.31 / (Ha + 4.4)) (G. G. Bennett, "The calculation
//   of astronomical refraction in marine navigation", Journal of Navigation
//   35 (1982) 255; J. Meeus, Astronomical Algorithms, 2nd ed. 1998, ch. 16:
//   within 0.07' of the refraction tables from 0 to 90 degrees). Above
//   89.92 degrees the formula gives a refraction below zero (-0.08" at 90);
//   it is taken as 0 there.
double BennettRefractionArcmin(double apparentAltitudeDeg);

// The temperature and pressure factor of the refraction:
//   f = (P / 1010) (283 / (273 + T)),  P in hPa (millibars), T in Celsius
// (Meeus, Astronomical Algorithms, ch. 16, for Bennett's formula): the air's
// refractivity goes with its density.
double AtmosphereFactor(double temperatureC, double pressureHpa);

// The semidiameter of a body's limb as the almanacs take it, arcminutes,
// before any augmentation: the engine's geocentric semidiameter, the Sun's
// 1.55" larger (the almanacs' 16' 01.18" at 1 AU against the 959.63" of the
// tables' radius: the limb as the eye sees it).
double LimbSemidiameterArcmin(SightBodyKind kind, double semidiameterArcsec);

// The Moon's augmentation: its semidiameter seen from the observer is larger
// than from the Earth's centre by the factor 1 + sin(h) / (d / a), as the
// observer stands nearer to it by sin(h) Earth radii (first order in a / d,
// good to 0.005' of the semidiameter).
//   Given:    altitudeDeg            the Moon's altitude, degrees
//             distanceInEarthRadii   d / a, its distance in equatorial radii
//                                    (1 / sin HP; 60.27 its mean)
double MoonAugmentation(double altitudeDeg, double distanceInEarthRadii);

// Parallax in altitude on a spherical Earth, arcminutes: PA = HP cos h, with
// h the altitude seen from the observer (the Nautical Almanac's sight
// reduction formula; the exact arcsin(sin HP cos h) differs by less than
// 0.002' for the Moon).
//   Given:    horizontalParallaxArcmin  HP, arcminutes
//             altitudeDeg               h, degrees, seen from the observer
double ParallaxInAltitude(double horizontalParallaxArcmin, double altitudeDeg);

// The Earth's oblateness in the parallax in altitude, arcminutes (added to
// ParallaxInAltitude):
//   OB = f HP (-sin^2(lat) cos h + sin(2 lat) cos(Zn) sin h)
// The observer stands (1 - f sin^2 lat) equatorial radii from the centre,
// and the line to the centre leans f sin(2 lat) from the vertical towards
// the equator. This is the Nautical Almanac's Moon correction
// OB = -0.0032 sin^2 lat cos H + 0.0032 sin 2lat cos Z sin H (degrees),
// with its 0.0032 degrees written as f HP (f = 1/298.257, HP = 0.955 deg);
// it reaches 0.2' for the Moon and a ten-thousandth of that for the Sun.
double OblatenessInParallax(double horizontalParallaxArcmin, double altitudeDeg, const ParallaxObserver& observer);

// The whole reduction Hs -> Ho.
//   Given:    reading   the sextant altitude and the conditions
//             body      kind, semidiameter and horizontal parallax (GHA and
//                       Dec are not used here)
//             observer  latitude and Zn for the oblateness term
//   Returned: the status and every step; on a refusal the steps before it
// Notes: the refraction is taken at the apparent altitude of the limb that
//   was brought to the horizon (the centre of a star, planet or a centre
//   sight), so that the refraction's change across the disk is no error.
//   The semidiameter is then added on the airless sky, augmented for the
//   Moon at the topocentric altitude of its centre; the parallax uses the
//   topocentric altitude h of the centre that results. So
//   Ho = Ha - R0 f +- SD + HP cos h + OB, with h = Ha - R0 f +- SD.
AltitudeReduction CorrectSextantAltitude(const SextantReading& reading, const BodyAtSight& body,
                                         const ParallaxObserver& observer);

}  // namespace astrotab
