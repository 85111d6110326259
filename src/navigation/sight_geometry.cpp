#include "navigation/sight_geometry.h"

#include <algorithm>
#include <cmath>

#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr double kQuarterTurn = 90.0;
// A GHA is usable within two turns; the engine's lie in [0, 360).
constexpr double kLowestGha = -360.0;
constexpr double kHighestGha = 720.0;
// Below this difference of isometric latitudes (radians) the rhumb line is
// taken as an east-west line at its middle latitude: the quotient
// dlat / dpsi would lose its digits.
constexpr double kEastWestDpsi = 1e-9;

double Radians(double degrees) { return degrees * kRadiansPerDegree; }
double Degrees(double radians) { return radians / kRadiansPerDegree; }

// An angle in (-360, 720) into [0, 360) by at most one turn each way; a
// small negative angle whose sum with a turn rounds to 360 itself becomes 0.
double OneTurn(double degrees) {
  if (degrees < 0.0) degrees += kFullTurnDegrees;
  if (degrees >= kFullTurnDegrees) degrees -= kFullTurnDegrees;
  return degrees;
}

// A longitude beyond +-180 brought in by one turn.
double LongitudeWithinHalfTurn(double longitude) {
  if (longitude > kHalfTurnDegrees) return longitude - kFullTurnDegrees;
  if (longitude < -kHalfTurnDegrees) return longitude + kFullTurnDegrees;
  return longitude;
}

// Any finite longitude into [-180, 180).
double NormalLongitude(double longitude) {
  double l = std::fmod(longitude + kHalfTurnDegrees, kFullTurnDegrees);
  if (l < 0.0) l += kFullTurnDegrees;
  l -= kHalfTurnDegrees;
  return l >= kHalfTurnDegrees ? -kHalfTurnDegrees : l;
}

double IsometricLatitude(double latitudeRadians) { return std::atanh(std::sin(latitudeRadians)); }

}  // namespace

double GreenwichHourAngle(double gstHours, double raHours) { return OneTurn(kDegreesPerHour * (gstHours - raHours)); }

HorizonPosition ComputedAltitudeAzimuth(const BodyPosition& body, const GeoPosition& position) {
  const double sinLatitude = std::sin(Radians(position.latitudeDeg));
  const double cosLatitude = std::cos(Radians(position.latitudeDeg));
  // The local hour angle, west of the meridian; only its sine and cosine
  // are used, so it needs no reduction.
  const double t = Radians(body.ghaDeg + LongitudeWithinHalfTurn(position.longitudeDeg));
  const double sinT = std::sin(t);
  const double cosT = std::cos(t);
  const double sinDec = std::sin(Radians(body.decDeg));
  const double cosDec = std::cos(Radians(body.decDeg));

  HorizonPosition horizon;
  // The sum is kept within [-1, 1] against rounding at the zenith and the nadir.
  const double sinHc = cosLatitude * cosDec * cosT + sinLatitude * sinDec;
  horizon.altitudeDeg = Degrees(std::asin(std::clamp(sinHc, -1.0, 1.0)));
  horizon.azimuthDeg = OneTurn(Degrees(std::atan2(-cosDec * sinT, sinDec * cosLatitude - cosDec * cosT * sinLatitude)));
  return horizon;
}

Intercept ComputeIntercept(double hoDeg, const BodyPosition& body, const GeoPosition& assumed) {
  const HorizonPosition computed = ComputedAltitudeAzimuth(body, assumed);
  Intercept intercept;
  intercept.hoDeg = hoDeg;
  intercept.hcDeg = computed.altitudeDeg;
  intercept.znDeg = computed.azimuthDeg;
  intercept.interceptNm = (hoDeg - computed.altitudeDeg) * kArcminutesPerDegree;
  intercept.sense = intercept.interceptNm >= 0.0 ? InterceptSense::kToward : InterceptSense::kAway;
  return intercept;
}

bool IsUsablePosition(const GeoPosition& position) {
  return std::fabs(position.latitudeDeg) <= kQuarterTurn && std::fabs(position.longitudeDeg) <= kFullTurnDegrees;
}

bool IsUsableBodyPosition(const BodyPosition& body) {
  return body.ghaDeg >= kLowestGha && body.ghaDeg <= kHighestGha && std::fabs(body.decDeg) <= kQuarterTurn;
}

SightReduction ReduceSextantSight(const SextantReading& reading, const BodyAtSight& body, const GeoPosition& assumed) {
  SightReduction result;
  const BodyPosition place{body.ghaDeg, body.decDeg};
  if (!IsUsablePosition(assumed)) {
    result.status = SightStatus::kPositionInvalid;
    return result;
  }
  if (!IsUsableBodyPosition(place)) {
    result.status = SightStatus::kBodyDataInvalid;
    return result;
  }
  const HorizonPosition computed = ComputedAltitudeAzimuth(place, assumed);
  const AltitudeReduction reduction =
      CorrectSextantAltitude(reading, body, ParallaxObserver{assumed.latitudeDeg, computed.azimuthDeg});
  result.status = reduction.status;
  result.corrections = reduction.corrections;
  if (result.status == SightStatus::kOk) {
    result.intercept = ComputeIntercept(reduction.corrections.hoDeg, place, assumed);
  }
  return result;
}

std::optional<GeoPosition> RhumbLinePosition(const GeoPosition& start, double courseDeg, double distanceNm) {
  if (!(std::fabs(start.latitudeDeg) < kQuarterTurn) || !std::isfinite(start.longitudeDeg) ||
      !std::isfinite(courseDeg) || !std::isfinite(distanceNm)) {
    return std::nullopt;
  }
  const double distance = Radians(distanceNm / kArcminutesPerDegree);
  const double course = Radians(courseDeg);
  const double lat1 = Radians(start.latitudeDeg);
  const double dLat = distance * std::cos(course);
  const double lat2 = lat1 + dLat;
  if (!(std::fabs(lat2) < Radians(kQuarterTurn))) return std::nullopt;

  // The departure is shared out over the meridians by the stretch of the
  // Mercator chart between the two latitudes.
  const double dPsi = IsometricLatitude(lat2) - IsometricLatitude(lat1);
  const double q = std::fabs(dPsi) > kEastWestDpsi ? dLat / dPsi : std::cos(lat1 + dLat / 2.0);
  const double dLon = distance * std::sin(course) / q;
  if (!std::isfinite(dLon)) return std::nullopt;
  return GeoPosition{Degrees(lat2), NormalLongitude(start.longitudeDeg + Degrees(dLon))};
}

}  // namespace astrotab
