#pragma once
// The ephemeris engine: the object a caller creates and holds. It reads a
// set of editions (shared, read-only) and keeps its accuracy and its caches;
// every answer depends on the arguments and on the engine alone.
//
// Threads: one engine per thread. An engine is not safe to use from two
// threads at once; separate engines are, and they may share one EditionSet.
// Nothing is allocated per call once the engine is made.

#include <memory>
#include <optional>

#include "astrotab/edition.h"
#include "astrotab/types.h"

namespace astrotab {

struct EngineCaches;

// Delta T (TT - UT) at a date, and what it rests on.
struct DeltaTValue {
  double seconds = 0.0;
  DeltaTKind kind = DeltaTKind::kFixed;
  double uncertaintySeconds = 0.0;  // 0 unless extrapolated
};

class Engine {
 public:
  // The shipped editions (any date from 1960 December 15 to 2060 January
  // 19; the built-in 1990 edition inside its window), full accuracy.
  Engine();
  explicit Engine(std::shared_ptr<const EditionSet> editions, Accuracy accuracy = Accuracy::kFull);
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Accuracy GetAccuracy() const { return accuracy_; }
  // Reduced accuracy reuses what the engine computed before (see Accuracy);
  // switching keeps the caches, each entry knowing the accuracy it was made at.
  void SetAccuracy(Accuracy accuracy) { accuracy_ = accuracy; }

  const EditionSet& Editions() const { return *editions_; }
  const std::shared_ptr<const EditionSet>& SharedEditions() const { return editions_; }

  // The geocentric place of a body or a star.
  //   Given:    target  a body (not the Earth) or a star's catalog values
  //             jdTdt   Julian date, TDT
  //             kind    apparent (true equator and equinox of date) or
  //                     astrometric (J2000.0)
  //   Returned: the place; the status kBeforeWindow / kAfterWindow when the
  //             date or the light's retarded date lies outside the tables
  //             (NaN dates too), kNoPlace for the Earth and for star values
  //             that give no finite place, kUnknownTarget for a number that
  //             is no body.
  // Light time is iterated to 1e-8 day (one pass in reduced accuracy); the
  // deflection of light by the Sun and relativistic aberration follow, then
  // IAU 1976 precession and IAU 1980 nutation. Bodies: horizontal parallax
  // 8.794148" / distance and semidiameter R / distance (the arcsine forms in
  // full accuracy within 1.1 AU).
  Result<Place> PlaceOf(const Target& target, double jdTdt, PlaceKind kind = PlaceKind::kApparent);

  // A body's position from the tables (mean equator and equinox of J2000.0).
  //   Given:    body, jdTdb (TDB), origin (barycentre or the Sun's centre)
  //   Returned: position in AU; velocity in AU/day for the Earth about the
  //             barycentre only (zero otherwise); a window status outside
  //             the tables.
  Result<StateVector> Position(Body body, double jdTdb, Origin origin = Origin::kBarycentre);

  // Greenwich sidereal time, hours [0, 24), for a UT date given in two parts
  // (jdHigh + jdLow, so that the fraction of the day keeps its digits); NaN
  // for a date that is not finite.
  double SiderealTime(double jdUtHigh, double jdUtLow, SiderealKind kind) const;

  // Delta T at a UT date: the given value when one was set; inside the
  // window of the built-in 1990 edition (when the set serves the date from
  // it) its fixed 57.1 s; elsewhere the value of the instant from the table
  // of observations, interpolated between its months and extrapolated after
  // the last one with a growing uncertainty. NaN for a date that is not
  // finite.
  DeltaTValue DeltaT(double jdUt) const;
  // Delta T for every date from now on, in place of the dates' own (seconds).
  void SetGivenDeltaT(double seconds) { givenDeltaT_ = seconds; }

  // A vector from the mean equator and equinox of epochFrom to those of
  // epochTo (TDB; IAU 1976).
  Vector3 Precess(double epochFrom, const Vector3& vector, double epochTo);
  // A vector from the mean to the true equator and equinox of jdTdb (IAU 1980).
  Vector3 Nutate(double jdTdb, const Vector3& vector);

  // The engine's caches, for the library's own routines.
  EngineCaches& Caches() { return *caches_; }

 private:
  std::shared_ptr<const EditionSet> editions_;
  Accuracy accuracy_ = Accuracy::kFull;
  std::optional<double> givenDeltaT_;
  std::unique_ptr<EngineCaches> caches_;
};

}  // namespace astrotab
