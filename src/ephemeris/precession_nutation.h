#pragma once
// IAU 1976 precession and the IAU 1980 nutation.

#include "ephemeris/vector3.h"

// Mean obliquity of the ecliptic (IAU 1980), seconds of arc, for t Julian
// centuries of TDB from J2000.0.
double MeanObliquity(double t);

// Rotates a vector from the mean equator and equinox of epochFrom to those of
// epochTo (TDB Julian dates). vectorOut must not be vectorIn. Keeps the last
// matrix; in reduced accuracy reuses it for epochs up to a day away.
void Precession(double epochFrom, const Vector3& vectorIn, double epochTo, Vector3& vectorOut);

// Rotates a vector from the mean to the true equator and equinox of jdTdb.
// vectorOut must not be vectorIn. In reduced accuracy reuses the last matrix
// for dates up to a day away.
void Nutation(double jdTdb, const Vector3& vectorIn, Vector3& vectorOut);

// Nutation in longitude and in obliquity, seconds of arc, for t Julian
// centuries from J2000.0 (106 terms; the 4 largest in reduced accuracy),
// summed in single precision.
void NutationAngles(double t, double& deltaPsi, double& deltaEps);
