#pragma once
// The corrections that turn a sextant altitude Hs into the observed altitude
// Ho, the altitude of the body's centre seen from the Earth's centre above
// the observer's celestial horizon:
//
//   Hs  sextant reading, against the visible sea horizon
//   + index correction (the sextant's zero error)   -> Hs corrected
//   + dip (the sea horizon lies below the horizontal) -> Ha, apparent altitude
//   + refraction (the air lifts what it shows)
//   + semidiameter (limb to centre)
//   + parallax in altitude (observer to the Earth's centre)  -> Ho
//
// Every correction is a function of its own and every one is kept in the
// result with the sign in which it is added, so that a front end can print
// the reduction line by line. Nothing here writes or keeps state.
//
// Sign conventions:
// - The index error IE is what the sextant reads when it should read zero:
//   positive "on the arc" (it reads too high), negative "off the arc". The
//   index correction is -IE: on the arc subtracts, off the arc adds.
// - Dip and refraction are never positive; the semidiameter is added for
//   the lower limb, subtracted for the upper limb and 0 for the centre; the
//   parallax in altitude is never negative above the horizon.
// - Angles of the corrections are arcminutes; altitudes are degrees.

#include <cstdint>

#include "astrotab/refraction.h"

namespace astrotab {

enum class Limb { kLower, kCenter, kUpper };

// What decides the semidiameter and the parallax rules: stars are points at
// no distance that counts; planets are sighted at their centre (a sextant
// shows them as points); the Sun and the Moon by a limb or the centre.
enum class SightBodyKind { kStar, kPlanet, kSun, kMoon };

// What the navigator read and the conditions of the sight.
struct SextantReading {
  double sextantAltitudeDeg = 0.0;  // Hs, degrees, [0, 90]
  double indexErrorArcmin = 0.0;    // IE: + on the arc, - off the arc
  double heightOfEyeM = 0.0;        // above the sea surface, metres, >= 0
  double temperatureC = kStandardTemperatureC;
  double pressureHpa = kStandardPressureHpa;
  Limb limb = Limb::kLower;  // used for the Sun and the Moon only
};

// The body as the engine gives it for the sight's instant: its geocentric
// apparent place as a Greenwich hour angle and declination, and its size
// and nearness (both 0 for a star).
struct BodyAtSight {
  SightBodyKind kind = SightBodyKind::kStar;
  double ghaDeg = 0.0;                    // Greenwich hour angle, degrees (westward)
  double decDeg = 0.0;                    // declination, degrees
  double semidiameterArcsec = 0.0;        // geocentric semidiameter
  double horizontalParallaxArcsec = 0.0;  // equatorial horizontal parallax
};

// Where the Moon's parallax needs the observer: the Earth's oblateness
// changes it with the latitude and the body's azimuth. The assumed (or
// dead-reckoning) position serves: a few tens of miles change it by less
// than 0.005'.
struct ParallaxObserver {
  double latitudeDeg = 0.0;  // geodetic, north positive
  double azimuthDeg = 0.0;   // Zn of the body, from north through east
};

enum class SightStatus : int16_t {
  kOk,
  kSextantAltitudeOutOfRange,  // Hs not a number in [0, 90]
  kIndexErrorInvalid,          // IE not finite or beyond kLargestIndexErrorArcmin
  kHeightOfEyeInvalid,         // negative, not finite or beyond kHighestEyeM
  kTemperatureOutOfRange,      // outside kTemperatureRangeC
  kPressureOutOfRange,         // outside kPressureRangeHpa
  kBodyDataInvalid,            // semidiameter, parallax, GHA or Dec unusable
  kObserverInvalid,            // latitude or azimuth unusable
  kPositionInvalid,            // the assumed position unusable
  kBelowHorizon,               // Ha below 0: outside the refraction formula
  kAboveZenith,                // Ho above 90: the centre lies beyond the zenith
};

// Plausible values at the sea surface: the records of the weather
// (-89.2 C at Vostok, 56.7 C in Death Valley; 870 hPa in typhoon Tip,
// 1084 hPa in Siberia) with a little room.
inline constexpr double kTemperatureRangeC[2] = {-90.0, 60.0};
inline constexpr double kPressureRangeHpa[2] = {850.0, 1090.0};
// A sextant whose zero error is a degree needs adjusting, not correcting.
inline constexpr double kLargestIndexErrorArcmin = 60.0;
// The almanac's dip assumes a sea horizon seen through the lowest air:
// a ship's bridge or a cliff, not an aircraft.
inline constexpr double kHighestEyeM = 1000.0;

// The reduction Hs -> Ho, each step as it is added.
struct AltitudeCorrections {
  double hsDeg = 0.0;                  // Hs as read
  double indexCorrection = 0.0;        // -IE, arcminutes
  double dip = 0.0;                    // -Dip, arcminutes
  double haDeg = 0.0;                  // apparent altitude Hs + IC + dip, degrees
  double standardRefraction = 0.0;     // -R0, Bennett's refraction at 1010 hPa, 10 C, arcminutes
  double atmosphereFactor = 1.0;       // the temperature and pressure factor f
  double refraction = 0.0;             // -R0 f, arcminutes
  double semidiameter = 0.0;           // +-SD of the limb seen from the observer (0 centre), arcminutes
  double parallax = 0.0;               // parallax in altitude with the oblateness term, arcminutes
  double oblateness = 0.0;             // the oblateness part of parallax, arcminutes
  double hoDeg = 0.0;                  // observed altitude, degrees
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
