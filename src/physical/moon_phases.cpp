#include "astrotab/moon_phases.h"

#include <array>
#include <cmath>

#include "physical/ecliptic_of_date.h"
#include "physical/root_search.h"

namespace astrotab {

namespace {

constexpr double kQuarterTurn = 90.0;
constexpr double kMeanLongitudeRate = kFullTurnDegrees / kSynodicMonthDays;  // degrees per day
// The difference is sampled at this step (days); the Moon gains 10 to 16
// degrees a day on the Sun, so no two phases fall within one step.
constexpr double kSampleStep = 1.0;
// A root farther than this from its guess (days) is another phase's.
constexpr double kFarthestFromGuess = 0.5 * kSynodicMonthDays;

constexpr std::array<std::string_view, kMoonPhaseCount> kPhaseNames = {"new Moon", "first quarter", "full Moon",
                                                                       "last quarter"};
constexpr std::array<std::string_view, kMoonPhaseCount> kPhaseKeys = {"new", "first_quarter", "full",
                                                                      "last_quarter"};

MoonPhase PhaseOfQuarter(double quarters) {
  const double index = std::fmod(quarters, static_cast<double>(kMoonPhaseCount));
  return static_cast<MoonPhase>(static_cast<int16_t>(index < 0.0 ? index + kMoonPhaseCount : index));
}

}  // namespace

double MoonPhaseLongitude(MoonPhase phase) { return kQuarterTurn * static_cast<int16_t>(phase); }

std::string_view MoonPhaseName(MoonPhase phase) {
  const auto index = static_cast<size_t>(static_cast<int16_t>(phase));
  return index < kPhaseNames.size() ? kPhaseNames[index] : std::string_view();
}

std::string_view MoonPhaseKey(MoonPhase phase) {
  const auto index = static_cast<size_t>(static_cast<int16_t>(phase));
  return index < kPhaseKeys.size() ? kPhaseKeys[index] : std::string_view();
}

Result<double> MoonSunLongitudeDifference(Engine& engine, double jdTdt) {
  const Result<Place> moon = engine.PlaceOf(Body::kMoon, jdTdt, PlaceKind::kApparent);
  if (!moon.Ok()) return {moon.status, 0.0};
  const Result<Place> sun = engine.PlaceOf(Body::kSun, jdTdt, PlaceKind::kApparent);
  if (!sun.Ok()) return {sun.status, 0.0};
  const double obliquity = TrueObliquityDegrees(jdTdt);
  return {Status::kOk, WrapTurn(EclipticLongitudeDegrees(moon.value.raHours, moon.value.decDeg, obliquity) -
                                EclipticLongitudeDegrees(sun.value.raHours, sun.value.decDeg, obliquity))};
}

Result<double> MoonPhaseInstant(Engine& engine, MoonPhase phase, double jdTdtGuess) {
  const double angle = MoonPhaseLongitude(phase);
  const auto offset = [&engine, angle](double jdTdt) -> Result<double> {
    const Result<double> difference = MoonSunLongitudeDifference(engine, jdTdt);
    if (!difference.Ok()) return difference;
    return {Status::kOk, WrapHalfTurn(difference.value - angle)};
  };
  const Result<double> atGuess = offset(jdTdtGuess);
  if (!atGuess.Ok()) return atGuess;
  // The mean rate puts the phase within a day of the truth; the secant
  // method then converges in a few steps.
  const double second = jdTdtGuess - atGuess.value / kMeanLongitudeRate;
  const Result<double> root = SecantRoot(offset, jdTdtGuess, second);
  if (root.Ok() && !(std::fabs(root.value - jdTdtGuess) <= kFarthestFromGuess)) return {Status::kNotConverged, root.value};
  return root;
}

Status MoonPhases(Engine& engine, double jdUtFrom, double jdUtTo, std::vector<MoonPhaseEvent>& events) {
  events.clear();
  if (std::isnan(jdUtFrom) || std::isnan(jdUtTo)) return Status::kAfterWindow;
  if (!(jdUtFrom < jdUtTo)) return Status::kOk;
  // From a step before the interval, so that a phase at its very start is
  // bracketed; the phases are kept by their UT.
  if (!std::isfinite(jdUtFrom)) return Status::kBeforeWindow;  // -infinity: +infinity is no start
  const double end = std::isfinite(jdUtTo) ? TdtOfUt(engine, jdUtTo) : jdUtTo;
  double t = TdtOfUt(engine, jdUtFrom) - kSampleStep;
  Result<double> before = MoonSunLongitudeDifference(engine, t);
  if (!before.Ok()) return before.status;
  while (t < end) {
    const double next = std::fmin(t + kSampleStep, end);
    const Result<double> after = MoonSunLongitudeDifference(engine, next);
    if (!after.Ok()) return after.status;
    const double gained = WrapTurn(after.value - before.value);
    // The multiples of 90 degrees from the first sample's difference on,
    // short of the second's.
    for (double quarter = std::ceil(before.value / kQuarterTurn); quarter * kQuarterTurn < before.value + gained;
         quarter += 1.0) {
      const MoonPhase phase = PhaseOfQuarter(quarter);
      const double guess = t + (quarter * kQuarterTurn - before.value) / gained * (next - t);
      const Result<double> instant = MoonPhaseInstant(engine, phase, guess);
      if (!instant.Ok()) return instant.status;
      const double jdUt = UtOfTdt(engine, instant.value);
      if (jdUt >= jdUtFrom && jdUt < jdUtTo) events.push_back({phase, instant.value, jdUt});
    }
    t = next;
    before = after;
  }
  return Status::kOk;
}

}  // namespace astrotab
