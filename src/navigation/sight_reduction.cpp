// Sights and fixes with the engine: the body's place at the sight's instant,
// then the sextant's corrections, the intercept and the least squares of
// navigation/ on those numbers.

#include "astrotab/sight.h"

#include <algorithm>
#include <cmath>

#include "astrotab/navigation.h"
#include "format/astronomical_constants.h"
#include "navigation/celestial_fix.h"
#include "navigation/sight_geometry.h"

namespace astrotab {

namespace {

SightBodyKind KindOf(const Target& target) {
  const Body* body = std::get_if<Body>(&target);
  if (body == nullptr) return SightBodyKind::kStar;
  if (*body == Body::kSun) return SightBodyKind::kSun;
  if (*body == Body::kMoon) return SightBodyKind::kMoon;
  return SightBodyKind::kPlanet;
}

// Hours from an instant to a later one (negative for an earlier one).
double HoursBetween(double fromJd, double toJd) { return (toJd - fromJd) * kHoursPerDay; }

double LatestInstant(std::span<const Sight> sights) {
  double latest = sights.front().jdUt;
  for (const Sight& sight : sights) latest = std::max(latest, sight.jdUt);
  return latest;
}

// The dead-reckoning position at a sight's instant: the start (at the
// fix's instant) carried back along the run.
std::optional<GeoPosition> DeadReckoningAt(const SightFixRequest& request, double fixJd, double sightJd) {
  if (!request.run) return request.start;
  const double run = request.run->speedKnots * HoursBetween(sightJd, fixJd);
  if (run == 0.0) return request.start;
  return RhumbLinePosition(request.start, request.run->courseDeg, -run);
}

// What can be checked before any sight is reduced, as ComputeFix checks it.
FixStatus CheckFixRequest(std::span<const Sight> sights, const SightFixRequest& request, double fixJd) {
  if (sights.size() < 2) return FixStatus::kTooFewSights;
  if (!IsUsablePosition(request.start) || !std::isfinite(fixJd)) return FixStatus::kInvalidInput;
  if (!std::all_of(sights.begin(), sights.end(), [](const Sight& s) { return std::isfinite(s.jdUt); })) {
    return FixStatus::kInvalidInput;
  }
  if (request.run) {
    if (!(std::isfinite(request.run->courseDeg) && std::isfinite(request.run->speedKnots) &&
          request.run->speedKnots >= 0.0)) {
      return FixStatus::kInvalidInput;
    }
    for (const Sight& sight : sights) {
      if (!(std::fabs(request.run->speedKnots * HoursBetween(sight.jdUt, fixJd)) <= kLongestRunNm)) {
        return FixStatus::kRunTooLong;
      }
    }
  }
  return FixStatus::kOk;
}

}  // namespace

std::string_view LimbName(Limb limb) {
  switch (limb) {
    case Limb::kLower: return "lower";
    case Limb::kUpper: return "upper";
    case Limb::kCenter: break;
  }
  return "center";
}

std::optional<Limb> LimbOfName(std::string_view name) {
  if (name == "lower") return Limb::kLower;
  if (name == "upper") return Limb::kUpper;
  if (name == "center" || name == "centre") return Limb::kCenter;
  return std::nullopt;
}

Limb SightedLimb(SightBodyKind kind, Limb limb) {
  return kind == SightBodyKind::kSun || kind == SightBodyKind::kMoon ? limb : Limb::kCenter;
}

std::string_view SightBodyKindName(SightBodyKind kind) {
  switch (kind) {
    case SightBodyKind::kStar: return "star";
    case SightBodyKind::kPlanet: return "planet";
    case SightBodyKind::kSun: return "sun";
    case SightBodyKind::kMoon: break;
  }
  return "moon";
}

std::string_view InterceptSenseName(InterceptSense sense) {
  return sense == InterceptSense::kToward ? "toward" : "away";
}

std::string_view SightStatusText(SightStatus status) {
  switch (status) {
    case SightStatus::kOk: return "done";
    case SightStatus::kSextantAltitudeOutOfRange: return "the sextant altitude must lie between 0 and 90 degrees";
    case SightStatus::kIndexErrorInvalid: return "the index error must lie within 60 minutes of arc";
    case SightStatus::kHeightOfEyeInvalid: return "the height of eye must lie between 0 and 1000 metres";
    case SightStatus::kTemperatureOutOfRange: return "the temperature must lie between -90 and 60 degrees Celsius";
    case SightStatus::kPressureOutOfRange: return "the pressure must lie between 850 and 1090 hPa";
    case SightStatus::kBodyDataInvalid: return "the body's place, semidiameter or parallax cannot be used";
    case SightStatus::kObserverInvalid: return "the observer's latitude or the azimuth cannot be used";
    case SightStatus::kPositionInvalid: return "the position cannot be used";
    case SightStatus::kBelowHorizon: return "the apparent altitude lies below the horizon after index error and dip";
    case SightStatus::kAboveZenith: return "the observed altitude lies beyond the zenith";
  }
  return "unknown status";
}

std::string_view FixStatusText(FixStatus status) {
  switch (status) {
    case FixStatus::kOk: return "done";
    case FixStatus::kTooFewSights: return "a fix needs two sights or more";
    case FixStatus::kInvalidInput: return "a sight, the position, the instant or the run cannot be used";
    case FixStatus::kRunTooLong: return "the run between a sight and the fix is longer than 1000 miles";
    case FixStatus::kLinesNearlyParallel: return "the lines of position are too nearly parallel to fix";
    case FixStatus::kTooNearPole: return "the fix lies too near a pole";
    case FixStatus::kNotConverged: return "the fix did not settle";
    case FixStatus::kSightNotReduced: return "a sight could not be reduced";
  }
  return "unknown status";
}

ReducedSight ReduceTargetSight(Engine& engine, const Sight& sight, const GeoPosition& assumed) {
  ReducedSight result;
  result.jdUt = sight.jdUt;
  result.assumed = assumed;
  result.corrections.hsDeg = sight.reading.sextantAltitudeDeg;
  result.body.kind = KindOf(sight.target);

  // The instant and the sidereal time as the navigation table forms them.
  NavigationInstant instant;
  PrepareNavigationInstant(engine, sight.jdUt, assumed.latitudeDeg, assumed.longitudeDeg, instant);
  result.deltaTSeconds = engine.DeltaT(sight.jdUt).seconds;
  result.jdTdt = instant.jdTdt;
  result.gstHours = instant.gst;

  const Result<Place> place = engine.PlaceOf(sight.target, instant.jdTdt, PlaceKind::kApparent);
  result.placeStatus = place.status;
  if (!place.Ok()) return result;
  result.place = place.value;
  result.body.ghaDeg = GreenwichHourAngle(instant.gst, place.value.raHours);
  result.body.decDeg = place.value.decDeg;
  result.body.semidiameterArcsec = place.value.semidiameterArcsec;
  result.body.horizontalParallaxArcsec = place.value.horizontalParallaxArcsec;

  const SightReduction reduction = ReduceSextantSight(sight.reading, result.body, assumed);
  result.status = reduction.status;
  result.corrections = reduction.corrections;
  result.intercept = reduction.intercept;
  return result;
}

SightFix FixFromSights(Engine& engine, std::span<const Sight> sights, const SightFixRequest& request) {
  SightFix result;
  Fix& fix = result.fix;
  fix.position = request.start;
  fix.fixJd = request.fixJdUt.value_or(sights.empty() ? 0.0 : LatestInstant(sights));
  fix.status = CheckFixRequest(sights, request, fix.fixJd);
  if (fix.status != FixStatus::kOk) return result;

  std::vector<SightObservation> observations;
  observations.reserve(sights.size());
  result.sights.reserve(sights.size());
  for (std::size_t k = 0; k < sights.size(); ++k) {
    const std::optional<GeoPosition> at = DeadReckoningAt(request, fix.fixJd, sights[k].jdUt);
    if (!at) {
      fix.status = FixStatus::kTooNearPole;
      return result;
    }
    result.sights.push_back(ReduceTargetSight(engine, sights[k], *at));
    const ReducedSight& reduced = result.sights.back();
    if (!reduced.Ok()) {
      result.failedSight = k;
      fix.status = FixStatus::kSightNotReduced;
      return result;
    }
    observations.push_back(
        SightObservation{reduced.jdUt, reduced.corrections.hoDeg, {reduced.body.ghaDeg, reduced.body.decDeg}});
  }
  fix = ComputeFix(observations, FixRequest{request.start, fix.fixJd, request.run});
  return result;
}

}  // namespace astrotab
