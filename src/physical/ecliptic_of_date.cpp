#include "physical/ecliptic_of_date.h"

#include "ephemeris/precession_nutation.h"
#include "ephemeris/time_scales.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

double Radians(double degrees) { return degrees * kRadiansPerDegree; }
double Degrees(double radians) { return radians / kRadiansPerDegree; }

}  // namespace

double TrueObliquityDegrees(double jdTdt) {
  double shifted = 0.0, tdbMinusTdt = 0.0;
  TdbMinusTdt(jdTdt, shifted, tdbMinusTdt);
  const double t = (jdTdt + tdbMinusTdt / kSecondsPerDay - kJ2000) / kDaysPerJulianCentury;
  double deltaPsi = 0.0, deltaEps = 0.0;
  NutationAngles(t, Accuracy::kFull, deltaPsi, deltaEps);
  return (MeanObliquity(t) + deltaEps) / kArcsecondsPerDegree;
}

double EclipticLongitudeDegrees(double raHours, double decDeg, double obliquityDeg) {
  const double ra = Radians(raHours * kDegreesPerHour);
  const double dec = Radians(decDeg);
  const double eps = Radians(obliquityDeg);
  return Degrees(std::atan2(std::sin(ra) * std::cos(eps) + std::tan(dec) * std::sin(eps), std::cos(ra)));
}

Result<EclipticPlace> ApparentEclipticPlace(Engine& engine, Body body, double jdTdt) {
  const Result<Place> place = engine.PlaceOf(body, jdTdt, PlaceKind::kApparent);
  if (!place.Ok()) return {place.status, {}};
  const double longitude =
      EclipticLongitudeDegrees(place.value.raHours, place.value.decDeg, TrueObliquityDegrees(jdTdt));
  return {Status::kOk, {longitude, place.value}};
}

double UtOfTdt(const Engine& engine, double jdTdt) {
  // Delta T belongs to the UT date; a first pass with the TDT date finds
  // the edition, the second the value of the UT date itself.
  const double first = jdTdt - engine.DeltaT(jdTdt).seconds / kSecondsPerDay;
  return jdTdt - engine.DeltaT(first).seconds / kSecondsPerDay;
}

double TdtOfUt(const Engine& engine, double jdUt) { return jdUt + engine.DeltaT(jdUt).seconds / kSecondsPerDay; }

}  // namespace astrotab
