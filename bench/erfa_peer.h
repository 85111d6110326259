#pragma once
// The peer of the benchmarks: the full-accuracy apparent place with the
// reduction chain of ERFA (eraLd, eraAb, eraPmat76, eraNut80, eraObl80,
// eraNumat, eraC2s) on the engine's own tables (EphemerisPosition for every
// vector), following the same light-time rule. TDB from TDT by the engine's
// two-term formula (eraDtdb's full series would weigh the peer down unfairly).

#include <cstdint>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

// Apparent place of body 0 .. 10 (not 3) at a TDT date; ra hours, dec degrees.
// Returns the window status of the tables.
Status ErfaBodyApparentPlace(Engine& engine, double jdTdt, int16_t body, double& ra, double& dec, double& distance);

// Apparent place of a star at a TDT date.
Status ErfaStarApparentPlace(Engine& engine, double jdTdt, const Star& star, double& ra, double& dec);

// Greenwich apparent sidereal time (hours) with eraGmst82 + eraNut80/eraObl80.
double ErfaApparentSiderealTime(double jdHigh, double jdLow);

}  // namespace astrotab
