#include "ephemeris/sidereal_time.h"

#include <cmath>

#include "ephemeris/precession_nutation.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {
constexpr double kArcsecondsPerTimeSecond = 15.0;
// IAU 1982 GMST (Aoki et al. 1982), seconds of time, with the epoch at noon:
// 24110.54841 s + 12 h.
constexpr double kGmstAtJ2000 = 67310.54841;
constexpr double kGmstRate = 8640184.812866;  // s per century beyond whole rotations
constexpr double kWholeRotations = 3155760000.0;  // 36525 * 86400 s per century
constexpr double kGmstT2 = 0.093104;
constexpr double kGmstT3 = 6.2e-6;
}  // namespace

double SiderealTime(double jdHigh, double jdLow, SiderealKind kind, Accuracy accuracy) {
  const double th = (jdHigh - kJ2000) / kDaysPerJulianCentury;
  const double tl = jdLow / kDaysPerJulianCentury;
  const double t = th + tl;

  // Equation of the equinoxes: the true equinox runs ahead of the mean one by
  // the nutation in longitude projected on the equator.
  double equation = 0.0;
  if (kind == SiderealKind::kApparent) {
    const double eps0 = MeanObliquity(t) / kArcsecondsPerRadian;
    double deltaPsi = 0.0;
    double deltaEps = 0.0;
    NutationAngles(t, accuracy, deltaPsi, deltaEps);
    const double eps = eps0 + deltaEps / kArcsecondsPerRadian;
    equation = deltaPsi * std::cos(eps) / kArcsecondsPerTimeSecond;
  }

  // Smallest terms first, in extended precision, so that the whole rotations
  // (about 3e8 s near 1990) do not swallow the fraction of the day.
  long double s = equation;
  s -= static_cast<long double>(kGmstT3) * t * t * t;
  s += static_cast<long double>(kGmstT2) * t * t;
  s += static_cast<long double>(kGmstRate) * tl;
  s += static_cast<long double>(kWholeRotations) * tl;
  s += static_cast<long double>(kGmstRate) * th;
  s += static_cast<long double>(kWholeRotations) * th;
  s += kGmstAtJ2000;

  long double hours = std::fmod(s / kSecondsPerHour, kHoursPerDay);
  if (hours < 0.0L) hours += kHoursPerDay;
  const double gstHours = static_cast<double>(hours);
  // Rounding to double may carry a value just below 24 up to 24 itself.
  return gstHours >= 24.0 ? 0.0 : gstHours;
}

}  // namespace astrotab
