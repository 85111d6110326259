#pragma once
// The phases of the Moon: the Moon's apparent geocentric ecliptic longitude
// of date less the Sun's, and the instants at which that difference passes
// 0, 90, 180 and 270 degrees (new Moon, first quarter, full Moon, last
// quarter), found by root finding on the engine's places.
//
// A computation over the ephemeris engine at the engine's accuracy: nothing
// is read or written.

#include <cstdint>
#include <string_view>
#include <vector>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

enum class MoonPhase : int16_t { kNew = 0, kFirstQuarter = 1, kFull = 2, kLastQuarter = 3 };
inline constexpr int kMoonPhaseCount = 4;

// The longitude difference of a phase, degrees: 0, 90, 180 or 270.
double MoonPhaseLongitude(MoonPhase phase);

// "new Moon", "first quarter", "full Moon", "last quarter".
std::string_view MoonPhaseName(MoonPhase phase);
// The same as a key of data files and scripts: "new", "first_quarter",
// "full", "last_quarter".
std::string_view MoonPhaseKey(MoonPhase phase);

// The mean synodic month, days: the Moon gains a turn on the Sun in it.
inline constexpr double kSynodicMonthDays = 29.530589;

// The Moon's apparent ecliptic longitude of date less the Sun's.
//   Given:    engine  editions and accuracy
//             jdTdt   Julian date, TDT
//   Returned: degrees, [0, 360); the window status of a place outside the
//             tables
// Notes: both longitudes from the engine's apparent places (light time,
//   deflection, aberration, precession and nutation) on the ecliptic of the
//   true obliquity of date (IAU 1980 mean obliquity and nutation in
//   obliquity).
Result<double> MoonSunLongitudeDifference(Engine& engine, double jdTdt);

// The instant of a phase near a first guess.
//   Given:    phase       which of the four
//             jdTdtGuess  Julian date, TDT, within a few days of the instant
//   Returned: the instant (Julian date, TDT) at which the longitude
//             difference equals the phase's, the root nearest the guess;
//             the window status of a place outside the tables, or
//             kNotConverged
// Notes: a first step from the guess at the mean synodic rate, then the
//   secant method on the difference brought into [-180, 180), until a step
//   is below 1e-7 day.
Result<double> MoonPhaseInstant(Engine& engine, MoonPhase phase, double jdTdtGuess);

// One phase of the Moon.
struct MoonPhaseEvent {
  MoonPhase phase = MoonPhase::kNew;
  double jdTdt = 0.0;  // the instant, TDT
  double jdUt = 0.0;   // the same instant in UT, by the engine's Delta T
};

// Every phase within an interval of UT.
//   Given:    jdUtFrom, jdUtTo  Julian dates, UT: the phases with
//                               jdUtFrom <= jdUt < jdUtTo
//   Returned: events            in time order (replaced)
//             status            kOk, the window status of a place outside
//                               the tables (events then holds the phases
//                               found before it), or kNotConverged
// Notes: the difference is sampled every day and each crossing of a
//   multiple of 90 degrees refined by MoonPhaseInstant from the linear
//   interpolation between the two samples. Dates that are not finite give
//   the window status; an empty interval gives no event.
Status MoonPhases(Engine& engine, double jdUtFrom, double jdUtTo, std::vector<MoonPhaseEvent>& events);

}  // namespace astrotab
