#include "astrotab/engine.h"

#include <limits>
#include <utility>

#include "ephemeris/delta_t.h"
#include "ephemeris/engine_caches.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"
#include "ephemeris/precession_nutation.h"
#include "ephemeris/sidereal_time.h"

namespace astrotab {

Engine::Engine() : Engine(ShippedEditions()) {}

Engine::Engine(std::shared_ptr<const EditionSet> editions, Accuracy accuracy)
    : editions_(editions != nullptr ? std::move(editions) : EditionSet::BuiltIn()),
      accuracy_(accuracy),
      caches_(std::make_unique<EngineCaches>()) {}

Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;
Engine::~Engine() = default;

Result<Place> Engine::PlaceOf(const Target& target, double jdTdt, PlaceKind kind) {
  return ObjectPlace(*this, jdTdt, kind, target);
}

Result<StateVector> Engine::Position(Body body, double jdTdb, Origin origin) {
  Result<StateVector> result;
  if (!IsBodyNumber(BodyNumber(body))) {
    result.status = Status::kUnknownTarget;
    return result;
  }
  result.status = EphemerisPosition(*this, jdTdb, BodyNumber(body), origin, result.value.position,
                                    result.value.velocity);
  return result;
}

double Engine::SiderealTime(double jdUtHigh, double jdUtLow, SiderealKind kind) const {
  return astrotab::SiderealTime(jdUtHigh, jdUtLow, kind, accuracy_);
}

DeltaTValue Engine::DeltaT(double jdUt) const {
  if (givenDeltaT_.has_value()) return {*givenDeltaT_, DeltaTKind::kGiven, 0.0};
  // The built-in edition's tables and its constant go together inside its
  // window; every other date has the Delta T of its own instant.
  const Edition* edition = editions_->For(jdUt);
  if (edition != nullptr && edition->deltaTKind == DeltaTKind::kFixed) {
    return {edition->deltaT, DeltaTKind::kFixed, edition->deltaTUncertainty};
  }
  const std::optional<DeltaTEstimate> estimate = DeltaTAt(jdUt);
  if (!estimate) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    return {kNaN, DeltaTKind::kExtrapolated, kNaN};
  }
  return {estimate->seconds, estimate->kind, estimate->uncertainty};
}

Vector3 Engine::Precess(double epochFrom, const Vector3& vector, double epochTo) {
  Vector3 out{};
  Precession(*this, epochFrom, vector, epochTo, out);
  return out;
}

Vector3 Engine::Nutate(double jdTdb, const Vector3& vector) {
  Vector3 out{};
  Nutation(*this, jdTdb, vector, out);
  return out;
}

}  // namespace astrotab
