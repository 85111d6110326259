#pragma once
// Geocentric apparent and astrometric places of bodies and catalog stars:
// light time, gravitational deflection of light by the Sun, relativistic
// aberration, IAU 1976 precession and IAU 1980 nutation.
//
// engineState.evaluationLevel 2 or more (reduced accuracy, about an arcsecond):
// one light-time pass, no heliocentric Earth and no deflection, shorter
// series and cached matrices; the parallax and semidiameter use the arcsine
// forms only when evaluationLevel is 1. No routine here allocates memory; the
// window messages come from EphemerisPosition through the message sink, and
// nothing else is written.

#include <cstdint>

#include "ephemeris/vector3.h"

namespace astrotab {

// Semidiameters at 1 AU, seconds of arc, by body number 0 .. 10.
inline constexpr double BodyRadiusTable[11] = {
    959.6414, 3.3629, 8.3445, 8.7941, 4.6788, 98.4432, 82.7277, 35.0214, 33.5047, 2.0682, 2.39634584,
};

// Status of a place that cannot be formed for any date: the Earth as target,
// a star number outside 1 .. 200, a star whose catalog values give no finite
// place.
inline constexpr int16_t kStatusNoPlace = 99;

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
//                          lies before or after the window of the tables;
//                          99 no place (see below)
// Notes:
// - The window status is the one EphemerisPosition returned (it has written
//   its message, once); it is not inferred from ra and dec being 0, which a
//   genuine place may be. Stars report it as bodies do (the Earth's position
//   at the date is outside the tables). A NaN or infinite date is a window
//   failure too.
// - On a window failure ra, dec and distance are 0; for a body horizParallax,
//   semidiameter and starExtra are left as they were, for a star all outputs
//   are 0.
// - objectNumber above 10: all outputs 0, status 0. Status 99 with all outputs
//   0: the Earth (body 3, which has no geocentric place), objectNumber -k with
//   k outside 1 .. 200, or a star whose catalog values (NaN, infinities) give
//   no finite place.
// - Bodies: horizParallax = 8.794148"/d and semidiameter = R/d, R from
//   BodyRadiusTable; with evaluationLevel 1 and d < 1.1 AU the arcsine forms
//   asin(8.794148/D) and asin(R/D), D = d in arcseconds.
void ObjectPlace(double jdTdt, int16_t placeKind, int16_t objectNumber, double& ra, double& dec,
                 double& distance, double& horizParallax, double& semidiameter, double& starExtra,
                 int16_t& status);

// The outputs of ObjectPlace in one record, for callers that use them together.
struct ObjectPlaceResult {
  double ra = 0.0;
  double dec = 0.0;
  double distance = 0.0;
  double horizParallax = 0.0;
  double semidiameter = 0.0;
  double starExtra = 0.0;
};

// ObjectPlace into place; returns its status.
inline int16_t ObjectPlace(double jdTdt, int16_t placeKind, int16_t objectNumber, ObjectPlaceResult& place) {
  int16_t status = 0;
  ObjectPlace(jdTdt, placeKind, objectNumber, place.ra, place.dec, place.distance, place.horizParallax,
              place.semidiameter, place.starExtra, status);
  return status;
}

// Apparent place of a body (true equator and equinox of date).
//   Given:    jdTdt         Julian date, TDT
//             body          0 .. 10 (not 3, the observer)
//             observerBody  3 (the Earth)
//   Returned: ra, dec       hours [0, 24), degrees
//             distance      AU, geometric distance at the instant (TDB)
//             status        0 done; 1 or 2 from EphemerisPosition, with ra,
//                           dec and distance 0
// Light time: the body is taken at t1 = t - tau and tau formed again until two
// retarded dates agree to 1e-8 day (one pass in reduced accuracy; a guard
// stops after 50 passes, never reached by dates of the window), the Earth
// staying at the instant t (TDB).
// The Moon's geocentric vector at the retarded date t1 is formed as
// GeocentricMoon(t1) + E(t1) - E(t), both Earth positions E from the series of
// the sub-interval that holds the instant t, so that the truncation errors of
// the Earth's series cancel also across a sub-interval boundary (and no Earth
// position cached for another date or accuracy enters).
void BodyApparentPlace(double jdTdt, int16_t body, int16_t observerBody, double& ra, double& dec,
                       double& distance, int16_t& status);

// Astrometric place of a body: light time only, mean equator and equinox of
// J2000.0. Arguments as BodyApparentPlace.
void BodyAstrometricPlace(double jdTdt, int16_t body, int16_t observerBody, double& ra, double& dec,
                          double& distance, int16_t& status);

// Apparent place of a star (true equator and equinox of date).
//   Given:    jdTdt          Julian date, TDT; it serves unchanged as the date
//                            of the Earth's position and of the matrices
//             observerBody   3 (the Earth)
//             raJ2000        hours, J2000.0
//             decJ2000       degrees, J2000.0
//             pmRa           seconds of time per Julian century
//             pmDec          seconds of arc per Julian century
//             parallax       seconds of arc (<= 0: 1e-7")
//             radialVelocity km/s, positive receding
//   Returned: ra, dec        hours [0, 24), degrees
//             status         0 done; 1 or 2 from EphemerisPosition, ra and dec 0
void StarApparentPlace(double jdTdt, int16_t observerBody, double raJ2000, double decJ2000, double pmRa,
                       double pmDec, double parallax, double radialVelocity, double& ra, double& dec,
                       int16_t& status);

// Astrometric place of a star: space motion to the date and the view from the
// Earth, J2000.0 frame. Arguments as StarApparentPlace.
void StarAstrometricPlace(double jdTdt, int16_t observerBody, double raJ2000, double decJ2000, double pmRa,
                          double pmDec, double parallax, double radialVelocity, double& ra, double& dec,
                          int16_t& status);

// vectorOut = target - observer (AU); lightTime = |vectorOut| / c (days,
// c = 173.1446333 AU/day).
void GeocentricVector(const Vector3& target, const Vector3& observer, Vector3& vectorOut, double& lightTime);

// Gravitational deflection of light by the Sun (general relativity, the
// parametrised post-Newtonian gamma = 1).
//   Given:    vectorIn           geocentric vector of the target, AU
//             earthHeliocentric  the Earth about the Sun, AU
//   Returned: vectorOut          deflected vector, same length to first order
// Not applied (vectorOut = vectorIn) in reduced accuracy, for the Sun itself
// (target within 1e-6 AU of the Sun) and for a target exactly behind the Sun.
void SolarDeflection(const Vector3& vectorIn, const Vector3& earthHeliocentric, Vector3& vectorOut);

// Relativistic aberration of light by the Earth's motion.
//   Given:    vectorIn       geocentric vector of the target, AU
//             earthVelocity  barycentric velocity of the Earth, AU/day
//             lightTime      days; 0: taken from |vectorIn|
//   Returned: vectorOut      the apparent direction (its length is not
//                            normalised)
// A zero vectorIn or a zero velocity is returned unchanged.
void Aberration(const Vector3& vectorIn, const Vector3& earthVelocity, double lightTime, Vector3& vectorOut);

// Right ascension (hours, [0, 24)) and declination (degrees) of a vector;
// NaN for both when a component is not finite.
void VectorToRaDec(const Vector3& vectorIn, double& ra, double& dec);

// Barycentric position (AU) and space motion (AU/day) of a star at J2000.0
// from its catalog values (units as StarApparentPlace).
void StarVectors(double raJ2000, double decJ2000, double pmRa, double pmDec, double parallax,
                 double radialVelocity, Vector3& position, Vector3& velocity);

// Linear space motion: vectorOut = position + velocity (epochTo - epochFrom),
// epochs Julian dates, velocity per day.
void ApplySpaceMotion(double epochFrom, const Vector3& position, const Vector3& velocity, double epochTo,
                      Vector3& vectorOut);

}  // namespace astrotab
