#pragma once
// Astrotabulator as a library: an engine over the editions of the Chebyshev
// tables (built in: 1990, fitted to JPL DE200), with places, sidereal time,
// the physical ephemeris of the planets and the Moon, refraction, the
// navigation quantities, the sextant sight and the fix, and transits,
// rises, sets and twilights. Link
// Astrotabulator::astrotab (find_package).
//
//   #include "astrotab/astrotab.h"
//   astrotab::Engine engine;                       // the built-in editions
//   const auto mars = engine.PlaceOf(astrotab::Body::kMars, 2447892.5);
//   if (mars.Ok()) std::printf("%.6f h %.5f deg\n", mars.value.raHours, mars.value.decDeg);

#include "astrotab/almanac.h"
#include "astrotab/configuration.h"
#include "astrotab/edition.h"
#include "astrotab/engine.h"
#include "astrotab/horizon.h"
#include "astrotab/moon_phases.h"
#include "astrotab/navigation.h"
#include "astrotab/physical.h"
#include "astrotab/refraction.h"
#include "astrotab/riseset.h"
#include "astrotab/sight.h"
#include "astrotab/types.h"
