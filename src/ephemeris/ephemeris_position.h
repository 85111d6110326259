#pragma once
// Positions of the Sun, the Moon and the planets from the Chebyshev tables of
// the engine's editions (built in: a fit of JPL DE200 for 1990), mean equator
// and equinox of J2000.0, TDB.

#include <cstdint>

#include "astrotab/edition.h"
#include "astrotab/engine.h"
#include "astrotab/types.h"
#include "ephemeris/engine_caches.h"

namespace astrotab {

// Body numbers.
inline constexpr int16_t kSun = 0;
inline constexpr int16_t kMercury = 1;
inline constexpr int16_t kVenus = 2;
inline constexpr int16_t kEarth = 3;
inline constexpr int16_t kMars = 4;
inline constexpr int16_t kJupiter = 5;
inline constexpr int16_t kSaturn = 6;
inline constexpr int16_t kUranus = 7;
inline constexpr int16_t kNeptune = 8;
inline constexpr int16_t kPluto = 9;
inline constexpr int16_t kMoon = 10;

// The window of the built-in 1990 edition.
inline constexpr EphemerisWindow kEphemerisWindow{
    2448275.5,  // last: 1991 January 19.0
    2447875.5,  // first: 1989 December 15.0
    2448075.5,  // middle: 1990 July 3.0
    200.0,      // half, days
};

// Runs one computation (a place, a physical ephemeris) with every position
// from one edition: the one that serves jdTdb, or, when a date it asks for
// (a retarded date) lies outside that edition's window, the edition whose
// window holds all of them (EditionSet::ForSpan); when none does, the
// computation's window status stands. The barycentres of DE200 and DE405
// lie about 860 km apart: the Earth of one with a planet of the other would
// turn a place by an arcsecond. A computation inside another keeps its edition.
template <class Computation>
auto InOneEdition(Engine& engine, double jdTdb, Computation&& computation) -> decltype(computation());

// Position (and, for the Earth about the barycentre, velocity) of a body.
//   Given:    engine  its editions (chosen by jdTdb) and accuracy
//             jdTdb   Julian date, TDB
//             body    0 .. 10 (any other number is evaluated as the Sun)
//             origin  the barycentre or the centre of the Sun
//   Returned: position  AU, J2000.0 equator and equinox
//             velocity  AU/day; zero except for the Earth about the barycentre
//   Status:   kOk, or kBeforeWindow / kAfterWindow with neither vector touched
// Reduced accuracy cuts every series to its reduced length.
Status EphemerisPosition(Engine& engine, double jdTdb, int16_t body, Origin origin, Vector3& position,
                         Vector3& velocity);

// The Earth at an instant as the place reduction wants it, and a body's table
// at the same instant, summed in as few passes over the series as it takes.
struct EarthAtInstant {
  Vector3 barycentric{};   // AU, J2000.0, as EphemerisPosition gives it (cache included)
  Vector3 velocity{};      // AU/day, about the barycentre
  Vector3 heliocentric{};  // AU, the Earth about the Sun (when asked for)
  Vector3 atInstant{};     // AU, summed from the series of the date, never a cached neighbour
};

// The Earth about the barycentre with its velocity (and about the Sun when
// heliocentric), and the table of `body` at jdTdb: the barycentric position
// of a planet or the Sun, the geocentric Moon (Moon minus Earth) for the
// Moon; no body for the Earth's number or one outside 0 .. 10. Every vector
// has the bits EphemerisPosition (and GeocentricMoon) would give it, the
// Earth's cache read and filled as there. Status as EphemerisPosition.
Status EarthAndBodyAt(Engine& engine, double jdTdb, bool heliocentric, int16_t body, EarthAtInstant& earth,
                      Vector3& bodyPosition);

// The geocentric Moon at jdTdb and the Earth at jdTdb from the series of the
// sub-interval of jdReference, in one pass: the bits of GeocentricMoon and
// EarthPositionInSubIntervalOf. Status as GeocentricMoon.
Status RetardedMoonAndEarth(Engine& engine, double jdTdb, double jdReference, Vector3& moonAboutEarth,
                            Vector3& earthPosition);

// Clenshaw sum of c1/2 + c2 T1(t) + ... + cn T(n-1)(t), n >= 2.
void ChebyshevSum(const double* coefficients, int16_t count, double t, double& result);

// Routines for the place reduction. They mend the jump of the
// reduced-accuracy Moon after a sub-interval boundary: the Earth added to the
// geocentric Moon at the retarded instant must come from the same
// sub-interval series as the Earth at the instant itself, so that the
// truncation errors of the shortened series cancel.

// The Moon table alone: the geocentric Moon (Moon minus Earth), AU, J2000.0.
// Same date check and count rule as EphemerisPosition; outside the window
// position is not touched.
Status GeocentricMoon(Engine& engine, double jdTdb, Vector3& position);

// The Earth about the barycentre at jdTdb, evaluated with the series of the
// sub-interval that contains jdReference, in the edition that serves
// jdReference (the caller has checked it against the window).
// The normalized time may lie slightly outside -1 .. +1 (fine for the lunar
// light time of about 1.3 s). Current count rule; the Earth cache is neither
// read nor filled. The sub-interval index is clamped to 0 .. 4.
void EarthPositionInSubIntervalOf(Engine& engine, double jdTdb, double jdReference, Vector3& position);

// The edition pinned for the computations inside its lifetime.
class EditionPinScope {
 public:
  EditionPinScope(Engine& engine, const Edition& edition, double jdTdb) : pin_(engine.Caches().pin) {
    pin_ = {&edition, jdTdb, jdTdb, false};
  }
  ~EditionPinScope() { pin_ = EditionPin{}; }
  EditionPinScope(const EditionPinScope&) = delete;
  EditionPinScope& operator=(const EditionPinScope&) = delete;
  const EditionPin& Pin() const { return pin_; }

 private:
  EditionPin& pin_;
};

template <class Computation>
auto InOneEdition(Engine& engine, double jdTdb, Computation&& computation) -> decltype(computation()) {
  const EditionSet& editions = engine.Editions();
  const Edition* edition = engine.Caches().pin.edition == nullptr ? editions.For(jdTdb) : nullptr;
  // Nested, or a date no edition serves: the positions meet the window
  // status on their own.
  if (edition == nullptr) return computation();
  // A second edition always holds the few hours of light time near a
  // window's end when any does; the third pass only guards the loop.
  constexpr int kPasses = 3;
  for (int pass = 1;; ++pass) {
    const EditionPinScope scope(engine, *edition, jdTdb);
    auto result = computation();
    if (!scope.Pin().missed || pass == kPasses) return result;
    const Edition* wider = editions.ForSpan(scope.Pin().first, scope.Pin().last, jdTdb);
    if (wider == nullptr || wider == edition) return result;
    edition = wider;
  }
}

}  // namespace astrotab
