#include "astrotab/configuration.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "physical/ecliptic_of_date.h"
#include "physical/root_search.h"
#include "physical/sun_relation.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// Mean obliquity of the ecliptic at J2000.0, 84381.448" (IAU 1976).
constexpr double kObliquityJ2000 = 0.40909280420293637;
// Within this elongation (degrees) a body mainly north or south of the Sun
// is marked so rather than east or west.
constexpr double kNearSun = 10.0;

// Conjunctions and oppositions: the longitude difference is sampled at this
// step (days); a planet's difference from the Sun changes by at most a few
// degrees a day, so a change of more than this between samples (degrees) is
// the difference wrapping round, not a crossing.
constexpr double kEventSampleStep = 1.0;
constexpr double kMostChangePerStep = 90.0;
constexpr double kOppositionLongitude = 180.0;

bool IsPlanet(Body body) {
  return body == Body::kMercury || body == Body::kVenus || body == Body::kMars || body == Body::kJupiter ||
         body == Body::kSaturn || body == Body::kUranus || body == Body::kNeptune || body == Body::kPluto;
}

bool IsInner(Body body) { return body == Body::kMercury || body == Body::kVenus; }

// The planet's apparent ecliptic longitude less the Sun's, [-180, 180), with
// both distances.
struct LongitudeDifference {
  double degrees = 0.0;
  double bodyDistanceAu = 0.0;
  double sunDistanceAu = 0.0;
};

Result<LongitudeDifference> DifferenceFromSun(Engine& engine, Body body, double jdTdt) {
  const Result<EclipticPlace> planet = ApparentEclipticPlace(engine, body, jdTdt);
  if (!planet.Ok()) return {planet.status, {}};
  const Result<EclipticPlace> sun = ApparentEclipticPlace(engine, Body::kSun, jdTdt);
  if (!sun.Ok()) return {sun.status, {}};
  return {Status::kOk,
          {WrapHalfTurn(planet.value.longitudeDeg - sun.value.longitudeDeg), planet.value.place.distanceAu,
           sun.value.place.distanceAu}};
}

// Whether a sampled function passes zero between two samples, rather than
// wrapping from +180 to -180.
bool Crosses(double before, double after) {
  return (before < 0.0) != (after < 0.0) && std::fabs(after - before) < kMostChangePerStep;
}

}  // namespace

SunRelation RelativeToSunRadians(double sunRa, double sunDec, double ra, double dec, bool moon) {
  const double cosSunDec = std::cos(sunDec);
  const double sinSunDec = std::sin(sunDec);
  const double cosDec = std::cos(dec);
  const double sinDec = std::sin(dec);
  const double dDec = sunDec - dec;
  double dRa = sunRa - ra;  // positive: west of the Sun
  if (dRa > kPi) dRa -= kTwoPi;
  if (dRa < -kPi) dRa += kTwoPi;

  // The angular distance from the Sun; rounding may carry the cosine just
  // past 1 for a body at the Sun's place.
  const double cosE = std::fmin(1.0, std::fmax(-1.0, std::cos(dRa) * cosDec * cosSunDec + sinDec * sinSunDec));
  const double e = std::acos(cosE) * kDegreesPerRadian;

  SunRelation relation;
  relation.side = dRa < 0.0 ? SunSide::kEast : SunSide::kWest;
  // Near the Sun, a body standing mainly above or below it.
  if (e < kNearSun && std::fabs(dDec) > std::fabs(dRa) * cosSunDec) relation.side = dDec < 0.0 ? SunSide::kNorth : SunSide::kSouth;
  relation.elongationDeg = dRa < 0.0 ? -e : e;
  relation.hourAngleDifferenceHours = dRa * kDegreesPerRadian / kDegreesPerHour;

  if (!moon) return relation;
  // The Moon's ecliptic latitude; with the Sun on the ecliptic the angular
  // distance splits into cos E = cos beta cos dLambda.
  const double sinBeta = sinDec * std::cos(kObliquityJ2000) - cosDec * std::sin(ra) * std::sin(kObliquityJ2000);
  const double cosBeta = std::sqrt(std::fmax(0.0, 1.0 - sinBeta * sinBeta));
  const double c = std::fmin(1.0, std::fmax(-1.0, cosE / cosBeta));
  const double dLambda = std::acos(c) * kDegreesPerRadian;
  relation.moonLongitudeDifferenceDeg = dRa < 0.0 ? -dLambda : dLambda;
  return relation;
}

void RelateToSun(const Place& sun, const Place& body, bool moon, BodyConfiguration& into) {
  const SunRelation relation = RelativeToSunRadians(
      sun.raHours * kSunRelationRadiansPerHour, sun.decDeg * kRadiansPerDegree,
      body.raHours * kSunRelationRadiansPerHour, body.decDeg * kRadiansPerDegree, moon);
  into.elongationDeg = relation.elongationDeg;
  into.hourAngleDifferenceHours = relation.hourAngleDifferenceHours;
  into.side = relation.side;
  into.moonLongitudeDifferenceDeg = relation.moonLongitudeDifferenceDeg;
}

Result<BodyConfiguration> ConfigurationOf(Engine& engine, Body body, double jdTdt, const Place& sunPlace) {
  Result<BodyConfiguration> result;
  BodyConfiguration& configuration = result.value;
  configuration.body = body;
  const Result<Place> place = engine.PlaceOf(body, jdTdt, PlaceKind::kApparent);
  if (!place.Ok()) {
    result.status = place.status;
    return result;
  }
  configuration.place = place.value;
  if (body == Body::kSun) return result;
  RelateToSun(sunPlace, place.value, body == Body::kMoon, configuration);
  const Result<PhysicalData> data = PhysicalEphemeris(engine, jdTdt, body);
  configuration.illuminationStatus = data.status;
  configuration.magnitude = data.value.magnitude;
  configuration.diameterArcsec = data.value.equatorialDiameter;
  configuration.illuminatedFraction = data.value.illuminatedFraction;
  return result;
}

Result<BodyConfiguration> ConfigurationOf(Engine& engine, Body body, double jdTdt) {
  const Result<Place> sun = engine.PlaceOf(Body::kSun, jdTdt, PlaceKind::kApparent);
  if (!sun.Ok()) {
    Result<BodyConfiguration> result;
    result.status = sun.status;
    result.value.body = body;
    return result;
  }
  return ConfigurationOf(engine, body, jdTdt, sun.value);
}

void OrderByElongation(std::span<const double> elongations, std::span<int16_t> order) {
  const size_t count = std::min(elongations.size(), order.size());
  for (size_t k = 0; k < count; ++k) order[k] = static_cast<int16_t>(k);
  // Neighbours swap only when strictly out of order, so equal elongations
  // keep list order; each swap removes one inversion, so the passes end.
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t k = 0; k + 1 < count; ++k) {
      if (elongations[static_cast<size_t>(order[k])] < elongations[static_cast<size_t>(order[k + 1])]) {
        std::swap(order[k], order[k + 1]);
        swapped = true;
      }
    }
  }
}

Status ComputeDailyConfiguration(Engine& engine, double jdTdt, DailyConfiguration& configuration) {
  Place sun;
  std::array<double, kConfigurationBodyCount> elongations{};
  for (size_t k = 0; k < kConfigurationBodies.size(); ++k) {
    const Result<BodyConfiguration> body = ConfigurationOf(engine, kConfigurationBodies[k], jdTdt, sun);
    if (!body.Ok()) return body.status;
    if (k == 0) sun = body.value.place;
    configuration.bodies[k] = body.value;
    elongations[k] = body.value.elongationDeg;
  }
  OrderByElongation(elongations, configuration.order);
  return Status::kOk;
}

Result<double> ElongationOf(Engine& engine, Body body, double jdTdt) {
  const Result<Place> sun = engine.PlaceOf(Body::kSun, jdTdt, PlaceKind::kApparent);
  if (!sun.Ok()) return {sun.status, 0.0};
  const Result<Place> place = engine.PlaceOf(body, jdTdt, PlaceKind::kApparent);
  if (!place.Ok()) return {place.status, 0.0};
  if (body == Body::kSun) return {Status::kOk, 0.0};
  BodyConfiguration configuration;
  RelateToSun(sun.value, place.value, body == Body::kMoon, configuration);
  return {Status::kOk, configuration.elongationDeg};
}

char SunSideLetter(SunSide side) {
  switch (side) {
    case SunSide::kWest: return 'W';
    case SunSide::kEast: return 'E';
    case SunSide::kNorth: return 'N';
    case SunSide::kSouth: return 'S';
    case SunSide::kNone: break;
  }
  return ' ';
}

std::string_view PlanetEventName(PlanetEventKind kind) {
  switch (kind) {
    case PlanetEventKind::kConjunction: return "conjunction";
    case PlanetEventKind::kInferiorConjunction: return "inferior conjunction";
    case PlanetEventKind::kSuperiorConjunction: return "superior conjunction";
    case PlanetEventKind::kOpposition: return "opposition";
  }
  return "";
}

std::string_view PlanetEventKey(PlanetEventKind kind) {
  switch (kind) {
    case PlanetEventKind::kConjunction: return "conjunction";
    case PlanetEventKind::kInferiorConjunction: return "inferior_conjunction";
    case PlanetEventKind::kSuperiorConjunction: return "superior_conjunction";
    case PlanetEventKind::kOpposition: return "opposition";
  }
  return "";
}

Status PlanetEvents(Engine& engine, Body body, double jdUtFrom, double jdUtTo, std::vector<PlanetEvent>& events) {
  events.clear();
  if (!IsPlanet(body)) return Status::kUnknownTarget;
  if (std::isnan(jdUtFrom) || std::isnan(jdUtTo)) return Status::kAfterWindow;
  if (!(jdUtFrom < jdUtTo)) return Status::kOk;

  // The event at a crossing of `target` degrees between two samples.
  const auto refine = [&](double target, double t0, double f0, double t1, double f1) -> Status {
    const auto offset = [&engine, body, target](double jdTdt) -> Result<double> {
      const Result<LongitudeDifference> d = DifferenceFromSun(engine, body, jdTdt);
      return {d.status, WrapHalfTurn(d.value.degrees - target)};
    };
    const Result<double> root = BracketedRoot(offset, t0, f0, t1, f1);
    if (!root.Ok()) return root.status;
    const Result<LongitudeDifference> at = DifferenceFromSun(engine, body, root.value);
    if (!at.Ok()) return at.status;
    const Result<double> elongation = ElongationOf(engine, body, root.value);
    if (!elongation.Ok()) return elongation.status;
    PlanetEvent event;
    event.body = body;
    event.jdTdt = root.value;
    event.jdUt = UtOfTdt(engine, root.value);
    event.elongationDeg = elongation.value;
    if (target != 0.0) {
      event.kind = PlanetEventKind::kOpposition;
    } else if (!IsInner(body)) {
      event.kind = PlanetEventKind::kConjunction;
    } else {
      event.kind = at.value.bodyDistanceAu < at.value.sunDistanceAu ? PlanetEventKind::kInferiorConjunction
                                                                    : PlanetEventKind::kSuperiorConjunction;
    }
    if (event.jdUt >= jdUtFrom && event.jdUt < jdUtTo) events.push_back(event);
    return Status::kOk;
  };

  // From a step before the interval, so that an event at its very start is
  // bracketed; the events are kept by their UT.
  if (!std::isfinite(jdUtFrom)) return Status::kBeforeWindow;  // -infinity: +infinity is no start
  const double end = std::isfinite(jdUtTo) ? TdtOfUt(engine, jdUtTo) : jdUtTo;
  double t = TdtOfUt(engine, jdUtFrom) - kEventSampleStep;
  Result<LongitudeDifference> before = DifferenceFromSun(engine, body, t);
  if (!before.Ok()) return before.status;
  while (t < end) {
    const double next = std::fmin(t + kEventSampleStep, end);
    const Result<LongitudeDifference> after = DifferenceFromSun(engine, body, next);
    if (!after.Ok()) return after.status;
    const double d0 = before.value.degrees;
    const double d1 = after.value.degrees;
    if (Crosses(d0, d1)) {
      if (const Status status = refine(0.0, t, d0, next, d1); status != Status::kOk) return status;
    }
    const double o0 = WrapHalfTurn(d0 - kOppositionLongitude);
    const double o1 = WrapHalfTurn(d1 - kOppositionLongitude);
    if (Crosses(o0, o1)) {
      if (const Status status = refine(kOppositionLongitude, t, o0, next, o1); status != Status::kOk) return status;
    }
    t = next;
    before = after;
  }
  return Status::kOk;
}

}  // namespace astrotab
