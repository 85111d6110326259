#pragma once
// Geocentric apparent and astrometric places of bodies and catalog stars:
// light time, gravitational deflection of light by the Sun, relativistic
// aberration, IAU 1976 precession and IAU 1980 nutation.
//
// Reduced accuracy (about an arcsecond): one light-time pass, no
// heliocentric Earth and no deflection, shorter series and reused matrices;
// the parallax and semidiameter use the arcsine forms in full accuracy only.
// No routine here allocates memory or writes anything.

#include <cstdint>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

// Semidiameters at 1 AU, seconds of arc, by body number 0 .. 10.
inline constexpr double BodyRadiusTable[11] = {
    959.6414, 3.3629, 8.3445, 8.7941, 4.6788, 98.4432, 82.7277, 35.0214, 33.5047, 2.0682, 2.39634584,
};

// The place of a target (Engine::PlaceOf, which calls this, says it all).
Result<Place> ObjectPlace(Engine& engine, double jdTdt, PlaceKind kind, const Target& target);

// Apparent place of a body (true equator and equinox of date) seen from the
// Earth.
//   Given:    jdTdt         Julian date, TDT
//             body          0 .. 10 (not 3, the observer)
//   Returned: ra, dec       hours [0, 24), degrees
//             distance      AU, geometric distance at the instant (TDB)
//   Status:   kOk, or the window status of EphemerisPosition, with ra, dec
//             and distance 0
// Light time: the body is taken at t1 = t - tau and tau formed again until two
// retarded dates agree to 1e-8 day (one pass in reduced accuracy; a guard
// stops after 50 passes, never reached by dates of the window), the Earth
// staying at the instant t (TDB).
// The Moon's geocentric vector at the retarded date t1 is formed as
// GeocentricMoon(t1) + E(t1) - E(t), both Earth positions E from the series of
// the sub-interval that holds the instant t, so that the truncation errors of
// the Earth's series cancel also across a sub-interval boundary (and no Earth
// position cached for another date or accuracy enters).
Status BodyApparentPlace(Engine& engine, double jdTdt, int16_t body, double& ra, double& dec, double& distance);

// Astrometric place of a body: light time only, mean equator and equinox of
// J2000.0. Arguments as BodyApparentPlace.
Status BodyAstrometricPlace(Engine& engine, double jdTdt, int16_t body, double& ra, double& dec, double& distance);

// Apparent place of a star (true equator and equinox of date).
//   Given:    jdTdt  Julian date, TDT; it serves unchanged as the date of the
//                    Earth's position and of the matrices
//             star   catalog values (a parallax <= 0 is taken as 1e-7")
//   Returned: ra, dec  hours [0, 24), degrees
//   Status:   kOk, or the window status of EphemerisPosition, ra and dec 0
Status StarApparentPlace(Engine& engine, double jdTdt, const Star& star, double& ra, double& dec);

// Astrometric place of a star: space motion to the date and the view from the
// Earth, J2000.0 frame. Arguments as StarApparentPlace.
Status StarAstrometricPlace(Engine& engine, double jdTdt, const Star& star, double& ra, double& dec);

// vectorOut = target - observer (AU); lightTime = |vectorOut| / c (days,
// c = 173.1446333 AU/day).
void GeocentricVector(const Vector3& target, const Vector3& observer, Vector3& vectorOut, double& lightTime);

// Gravitational deflection of light by the Sun (general relativity, the
// parametrised post-Newtonian gamma = 1).
//   Given:    vectorIn           geocentric vector of the target, AU
//             earthHeliocentric  the Earth about the Sun, AU
//   Returned: vectorOut          deflected vector, same length to first order
// Not applied (vectorOut = vectorIn) for the Sun itself (target within 1e-6
// AU of the Sun), for a target exactly behind the Sun and when either vector
// is zero.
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
