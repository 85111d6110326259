#include "navigation/altitude_corrections.h"

#include <cmath>

#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr double kZenith = 90.0;

// The Nautical Almanac's dip, arcminutes per square root of a metre.
constexpr double kDipPerRootMetre = 1.76;
// Bennett (1982): R0 = cot(Ha + 7.31 / (Ha + 4.4)) arcminutes, Ha in degrees.
constexpr double kBennettNumerator = 7.31;
constexpr double kBennettOffset = 4.4;
// The temperature of Bennett's atmosphere on the kelvin scale used by the
// factor, and the zero of that scale in Celsius as the factor writes it.
constexpr double kStandardTemperatureK = 283.0;
constexpr double kCelsiusZeroK = 273.0;
// The Sun's limb as the almanacs take it: 961.18" at 1 AU against the 959.63"
// of the tables' radius.
constexpr double kSunLimbExcessArcsec = 1.55;
// No body the engine knows comes nearer than the Moon (HP 61.5', SD 16.8').
constexpr double kLargestParallaxArcsec = 7200.0;
constexpr double kLargestSemidiameterArcsec = 3600.0;

double Radians(double degrees) { return degrees * kRadiansPerDegree; }

bool Within(double value, const double (&range)[2]) { return value >= range[0] && value <= range[1]; }

SightStatus CheckReading(const SextantReading& reading) {
  if (!(reading.sextantAltitudeDeg >= 0.0 && reading.sextantAltitudeDeg <= kZenith)) {
    return SightStatus::kSextantAltitudeOutOfRange;
  }
  if (!(std::fabs(reading.indexErrorArcmin) <= kLargestIndexErrorArcmin)) return SightStatus::kIndexErrorInvalid;
  if (!(reading.heightOfEyeM >= 0.0 && reading.heightOfEyeM <= kHighestEyeM)) {
    return SightStatus::kHeightOfEyeInvalid;
  }
  if (!Within(reading.temperatureC, kTemperatureRangeC)) return SightStatus::kTemperatureOutOfRange;
  if (!Within(reading.pressureHpa, kPressureRangeHpa)) return SightStatus::kPressureOutOfRange;
  return SightStatus::kOk;
}

SightStatus CheckBody(const BodyAtSight& body) {
  switch (body.kind) {
    case SightBodyKind::kStar:
    case SightBodyKind::kPlanet:
    case SightBodyKind::kSun:
    case SightBodyKind::kMoon: break;
    default: return SightStatus::kBodyDataInvalid;
  }
  if (!(body.semidiameterArcsec >= 0.0 && body.semidiameterArcsec <= kLargestSemidiameterArcsec)) {
    return SightStatus::kBodyDataInvalid;
  }
  if (!(body.horizontalParallaxArcsec >= 0.0 && body.horizontalParallaxArcsec <= kLargestParallaxArcsec)) {
    return SightStatus::kBodyDataInvalid;
  }
  return SightStatus::kOk;
}

SightStatus CheckObserver(const ParallaxObserver& observer) {
  if (!(std::fabs(observer.latitudeDeg) <= kZenith) || !std::isfinite(observer.azimuthDeg)) {
    return SightStatus::kObserverInvalid;
  }
  return SightStatus::kOk;
}

bool HasLimb(SightBodyKind kind) { return kind == SightBodyKind::kSun || kind == SightBodyKind::kMoon; }

// +1 for the lower limb (the centre lies above it), -1 for the upper, 0 for
// the centre and for bodies sighted as points.
double LimbSign(SightBodyKind kind, Limb limb) {
  if (!HasLimb(kind)) return 0.0;
  switch (limb) {
    case Limb::kLower: return 1.0;
    case Limb::kUpper: return -1.0;
    case Limb::kCenter: break;
  }
  return 0.0;
}

// The semidiameter seen from the observer, arcminutes, for the centre's
// topocentric altitude near centreAltitudeDeg.
double TopocentricSemidiameter(const BodyAtSight& body, double centreAltitudeDeg) {
  double sd = LimbSemidiameterArcmin(body.kind, body.semidiameterArcsec);
  if (body.kind == SightBodyKind::kMoon && body.horizontalParallaxArcsec > 0.0) {
    const double sinHp = std::sin(body.horizontalParallaxArcsec / kArcsecondsPerRadian);
    sd *= MoonAugmentation(centreAltitudeDeg, 1.0 / sinHp);
  }
  return sd;
}

}  // namespace

double DipArcmin(double heightOfEyeM) { return kDipPerRootMetre * std::sqrt(heightOfEyeM); }

double BennettRefractionArcmin(double apparentAltitudeDeg) {
  const double h = apparentAltitudeDeg;
  const double minutes = 1.0 / std::tan(Radians(h + kBennettNumerator / (h + kBennettOffset)));
  return minutes > 0.0 ? minutes : 0.0;
}

double AtmosphereFactor(double temperatureC, double pressureHpa) {
  return (pressureHpa / kStandardPressureHpa) * (kStandardTemperatureK / (kCelsiusZeroK + temperatureC));
}

double LimbSemidiameterArcmin(SightBodyKind kind, double semidiameterArcsec) {
  double sd = semidiameterArcsec;
  if (kind == SightBodyKind::kSun) sd += kSunLimbExcessArcsec;
  return sd / kArcsecondsPerArcminute;
}

double MoonAugmentation(double altitudeDeg, double distanceInEarthRadii) {
  return 1.0 + std::sin(Radians(altitudeDeg)) / distanceInEarthRadii;
}

double ParallaxInAltitude(double horizontalParallaxArcmin, double altitudeDeg) {
  return horizontalParallaxArcmin * std::cos(Radians(altitudeDeg));
}

double OblatenessInParallax(double horizontalParallaxArcmin, double altitudeDeg, const ParallaxObserver& observer) {
  // A star: nothing (and not the negative zero of the product).
  if (horizontalParallaxArcmin == 0.0) return 0.0;
  const double lat = Radians(observer.latitudeDeg);
  const double h = Radians(altitudeDeg);
  const double sinLat = std::sin(lat);
  // The observer nearer the centre than an equatorial radius...
  const double nearer = -sinLat * sinLat * std::cos(h);
  // ...and the centre seen off the vertical, towards the equator.
  const double leaning = std::sin(2.0 * lat) * std::cos(Radians(observer.azimuthDeg)) * std::sin(h);
  return kEarthFlattening * horizontalParallaxArcmin * (nearer + leaning);
}

AltitudeReduction CorrectSextantAltitude(const SextantReading& reading, const BodyAtSight& body,
                                         const ParallaxObserver& observer) {
  AltitudeReduction result;
  AltitudeCorrections& c = result.corrections;
  c.hsDeg = reading.sextantAltitudeDeg;
  result.status = CheckReading(reading);
  if (result.status == SightStatus::kOk) result.status = CheckBody(body);
  if (result.status == SightStatus::kOk) result.status = CheckObserver(observer);
  if (result.status != SightStatus::kOk) return result;

  // The sextant's zero error, then the sea horizon's depression below the
  // horizontal: the altitude the eye saw above the true horizontal.
  // (Subtracted from zero: no correction is +0, not -0.)
  c.indexCorrection = 0.0 - reading.indexErrorArcmin;
  c.dip = 0.0 - DipArcmin(reading.heightOfEyeM);
  c.haDeg = reading.sextantAltitudeDeg + (c.indexCorrection + c.dip) / kArcminutesPerDegree;
  if (!(c.haDeg >= 0.0)) {
    result.status = SightStatus::kBelowHorizon;
    return result;
  }

  // The air lifted the limb (or point) that touched the horizon.
  c.standardRefraction = -BennettRefractionArcmin(c.haDeg);
  c.atmosphereFactor = AtmosphereFactor(reading.temperatureC, reading.pressureHpa);
  c.refraction = c.standardRefraction * c.atmosphereFactor;
  const double limbAltitude = c.haDeg + c.refraction / kArcminutesPerDegree;

  // From the limb to the centre, on the airless sky seen from the observer.
  const double sign = LimbSign(body.kind, reading.limb);
  const double roughCentre =
      limbAltitude + sign * LimbSemidiameterArcmin(body.kind, body.semidiameterArcsec) / kArcminutesPerDegree;
  c.semidiameter = sign * TopocentricSemidiameter(body, roughCentre);
  const double topocentric = limbAltitude + c.semidiameter / kArcminutesPerDegree;

  // From the observer to the Earth's centre.
  const double hp = body.horizontalParallaxArcsec / kArcsecondsPerArcminute;
  c.oblateness = OblatenessInParallax(hp, topocentric, observer);
  c.parallax = ParallaxInAltitude(hp, topocentric) + c.oblateness;
  c.hoDeg = topocentric + c.parallax / kArcminutesPerDegree;
  if (c.hoDeg > kZenith) result.status = SightStatus::kAboveZenith;
  return result;
}

}  // namespace astrotab
