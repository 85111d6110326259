#include "ephemeris/time_scales.h"
#include "format/astronomical_constants.h"

#include <cmath>

namespace astrotab {

namespace {
// Epoch of the formula: JD 2433282.5 = 1950 January 1.0.
constexpr double kEpoch1950 = 2433282.5;
// Earth's mean anomaly: rate (radians per Julian century) and value at 1950.
constexpr double kAnomalyRate = 628.3019415;
constexpr double kAnomalyAt1950 = 6.248291;
// Second argument (Jupiter minus Saturn term): rate and value at 1950.
constexpr double kSecondRate = 575.3380832;
constexpr double kSecondAt1950 = 5.652593;
// Orbital eccentricity of the Earth, used for the eccentric anomaly.
constexpr double kEccentricity = 0.01671;
// Amplitudes, seconds.
constexpr double kAmplitude1 = 0.001658;
constexpr double kAmplitude2 = 0.00002073;
}  // namespace

void TdbMinusTdt(double jd, double& jdShifted, double& deltaSeconds) {
  const double t = (jd - kEpoch1950) / kDaysPerJulianCentury;
  const double meanAnomaly = kAnomalyRate * t + kAnomalyAt1950;
  const double second = kSecondRate * t + kSecondAt1950;
  // The Earth runs faster near perihelion: the clock rate follows the
  // eccentric anomaly.
  const double eccentricAnomaly = meanAnomaly + kEccentricity * std::sin(meanAnomaly);
  deltaSeconds = kAmplitude1 * std::sin(eccentricAnomaly) + kAmplitude2 * std::sin(second);
  jdShifted = jd - deltaSeconds / kSecondsPerDay;
}

}  // namespace astrotab
