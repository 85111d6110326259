#include "riseset/sky_scan.h"

#include <cmath>
#include <limits>

#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr double kHalfDayHours = 12.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The search interval, days: a quarter of a day holds at most one turning
// point of the altitude (they stand near the transits), and two only where
// the object's motion in declination nearly cancels its diurnal turn, within
// a degree of the poles.
constexpr double kInterval = 0.25;
// A zero of a wrapped hour angle is a step of about 6 h through 0, never
// the jump of 24 h at 12 h.
constexpr double kMaxHourAngleStep = 12.0;
// Instants beyond this (days from JD 0) lie outside every table.
constexpr double kFarthestInstant = 1e8;

constexpr double kSettleDays = kEventSettleSeconds / kSecondsPerDay;
// A first estimate of a crossing from the hour angle is taken when it moves
// the cubic's by less than this (days); farther (near the poles, at a
// grazing) it is no better.
constexpr double kEstimateReach = 0.02;

constexpr double Radians(double degrees) { return degrees * kRadiansPerDegree; }

// Hours brought into [-12, 12).
double Wrap(double hours) { return hours - kHoursPerDay * std::floor((hours + kHalfDayHours) / kHoursPerDay); }

bool Negative(double value) { return value < 0.0; }

// A zero of f between l and r, where f changes from the sign of fl to that
// of fr: Newton's method from the estimate t until a step moves less than
// kSettleDays, kept inside the bracket; where a step would leave it or f
// has no derivative, the secant through the bracket (with the Illinois
// weighting) or its middle, until the bracket is narrower than kSettleDays.
// evaluate(t, f, df) gives f and its derivative (NaN: none) at t.
struct Root {
  double t = 0.0;
  bool converged = false;
};

template <class Evaluate>
Status Solve(double l, double fl, double r, double fr, double t, const Evaluate& evaluate, Root& root) {
  if (!(t > l && t < r)) t = l + (r - l) * (fl / (fl - fr));
  if (!(t > l && t < r)) t = 0.5 * (l + r);
  int kept = 0;  // the end kept by the last pass: -1 the left, +1 the right
  for (int pass = 0; pass < kEventPassLimit; ++pass) {
    double f = 0.0;
    double df = 0.0;
    const Status status = evaluate(t, f, df);
    if (status != Status::kOk) return status;
    root.t = t;
    if (f == 0.0) {
      root.converged = true;
      return Status::kOk;
    }
    if (Negative(f) == Negative(fl)) {
      l = t;
      fl = f;
      if (kept == 1) fr *= 0.5;
      kept = 1;
    } else {
      r = t;
      fr = f;
      if (kept == -1) fl *= 0.5;
      kept = -1;
    }
    double next = std::isfinite(df) && df != 0.0 ? t - f / df : kNaN;
    if (next >= l && next <= r && std::fabs(next - t) < kSettleDays) {
      root.t = next;
      root.converged = true;
      return Status::kOk;
    }
    if (!(next > l && next < r)) {
      if (!(r - l >= kSettleDays)) {
        root.t = 0.5 * (l + r);
        root.converged = true;
        return Status::kOk;
      }
      next = l + (r - l) * (fl / (fl - fr));
      if (!(next > l && next < r)) next = 0.5 * (l + r);
    }
    t = next;
  }
  root.converged = false;
  return Status::kOk;
}

// The zero in (0, 1) of the cubic with values fa, fb and slopes da, db (per
// unit of its argument) at 0 and 1: a first estimate of a crossing within
// seconds, from what the search has at the ends of an interval. Newton's
// method on the cubic from the secant's zero; the secant's zero where it
// strays.
double CubicZero(double fa, double fb, double da, double db) {
  const double secant = fa / (fa - fb);
  double s = secant;
  for (int pass = 0; pass < 4; ++pass) {
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double p = (2.0 * s3 - 3.0 * s2 + 1.0) * fa + (s3 - 2.0 * s2 + s) * da + (3.0 * s2 - 2.0 * s3) * fb +
                     (s3 - s2) * db;
    const double dp = (6.0 * s2 - 6.0 * s) * (fa - fb) + (3.0 * s2 - 4.0 * s + 1.0) * da + (3.0 * s2 - 2.0 * s) * db;
    const double next = s - p / dp;
    if (!(next > 0.0 && next < 1.0)) return secant;
    s = next;
  }
  return s;
}

// sin x for the small angles of the standard altitude (below 2 degrees:
// the next term is below 1e-15).
double SmallAngleSine(double x) {
  const double x2 = x * x;
  return x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0));
}

// Whether the cubic through the altitude's values and rates at the ends of
// an interval, whose rates share their sign, turns twice inside it; if so,
// where its rate is farthest from that sign (fraction of the interval).
bool TurnsTwice(const SkySample& a, const SkySample& b, double& between) {
  const double width = b.t - a.t;
  const double fa = a.sinAltitude, fb = b.sinAltitude;
  const double da = width * a.sinAltitudeRate, db = width * b.sinAltitudeRate;
  // Its rate in the fraction s: A s^2 + B s + C.
  const double qa = 6.0 * fa + 3.0 * da - 6.0 * fb + 3.0 * db;
  const double qb = -6.0 * fa - 4.0 * da + 6.0 * fb - 2.0 * db;
  const double qc = da;
  if (!(qa != 0.0)) return false;
  between = -qb / (2.0 * qa);
  if (!(between > 0.0 && between < 1.0)) return false;
  const double extreme = qc - qb * qb / (4.0 * qa);
  return Negative(extreme) != Negative(qc);
}

}  // namespace

void EventRing::Add(const SkyEvent& event) {
  events_[static_cast<size_t>(count_) & kMask] = event;
  // Past the capacity the count stays within two of it, so that it never overflows.
  count_ = count_ < 2 * kCapacity ? count_ + 1 : count_ + 1 - kCapacity;
}

const SkyEvent& EventRing::At(int k) const {
  const size_t oldest = count_ < kCapacity ? 0 : static_cast<size_t>(count_);
  return events_[(oldest + static_cast<size_t>(k)) & kMask];
}

bool EventRing::LostBefore(double t) const { return count_ > kCapacity && At(0).t >= t; }

SkyScan::SkyScan(const Observer& observer, bool twilight) : observer_(observer) {
  sinLatitude_ = std::sin(Radians(observer.latitudeDeg));
  cosLatitude_ = std::cos(Radians(observer.latitudeDeg));
  longitudeHours_ = std::remainder(observer.longitudeDeg, kFullTurnDegrees) / kDegreesPerHour;
  altitudes_ = twilight ? kMaxAltitudes : 1;
  for (int k = 0; k < kTwilightKinds; ++k) {
    sinAltitudes_[static_cast<size_t>(1 + k)] = std::sin(Radians(kTwilightAltitudes[static_cast<size_t>(k)]));
  }
}

Status SkyScan::Sample(Engine& engine, PlaceTrack& track, double t, SkySample& sample) const {
  TrackPoint point;
  const Status status = track.At(engine, t, point);
  if (status != Status::kOk) return status;
  sample.t = t;
  sample.hourAngle = Wrap(point.greenwichHourAngle + longitudeHours_);
  sample.lowerHourAngle = sample.hourAngle + (Negative(sample.hourAngle) ? kHalfDayHours : -kHalfDayHours);
  sample.greenwichHourAngle = Wrap(point.greenwichHourAngle);
  sample.hourAngleRate = point.greenwichHourAngleRate;
  const double h = Radians(sample.hourAngle * kDegreesPerHour);
  sample.sinHourAngle = std::sin(h);
  sample.cosHourAngle = std::cos(h);
  sample.sinDec = point.sinDec;
  sample.cosDec = point.cosDec;
  sample.dec = point.dec;
  sample.horizParallax = point.horizParallax;
  sample.sinAltitude = sinLatitude_ * sample.sinDec + cosLatitude_ * sample.cosDec * sample.cosHourAngle;
  const double hourAngleRate = Radians(point.greenwichHourAngleRate * kDegreesPerHour);
  sample.sinAltitudeRate = sinLatitude_ * point.sinDecRate +
                           cosLatitude_ * (point.cosDecRate * sample.cosHourAngle -
                                           sample.cosDec * sample.sinHourAngle * hourAngleRate);
  const double standard =
      (point.horizParallax - point.semidiameter - kHorizonRefractionArcsec) / kArcsecondsPerDegree;
  sample.sinStandardAltitude = SmallAngleSine(Radians(standard));
  return Status::kOk;
}

double SkyScan::HourAngleEstimate(const SkySample& a, const SkySample& b, int altitude, double t) const {
  // The declination's sine and cosine, the event altitude and the hour
  // angle at t, along the straight lines between the interval's ends.
  const double s = (t - a.t) / (b.t - a.t);
  const double sinDec = a.sinDec + s * (b.sinDec - a.sinDec);
  const double cosDec = a.cosDec + s * (b.cosDec - a.cosDec);
  const double sinEventAltitude =
      altitude == kHorizon ? a.sinStandardAltitude + s * (b.sinStandardAltitude - a.sinStandardAltitude)
                           : sinAltitudes_[static_cast<size_t>(altitude)];
  const double step = b.hourAngle - a.hourAngle;
  const double now = Wrap(a.hourAngle + s * (step + (Negative(step) ? kHoursPerDay : 0.0)));
  const double rate = a.hourAngleRate + s * (b.hourAngleRate - a.hourAngleRate);
  const double cosine = (sinEventAltitude - sinLatitude_ * sinDec) / (cosLatitude_ * cosDec);
  if (!(std::fabs(cosine) < 1.0) || !(rate > 0.0)) return kNaN;
  const double arc = std::acos(cosine) / kRadiansPerDegree / kDegreesPerHour;  // hours
  const bool rising = Excess(a, altitude) < 0.0;
  return t + Wrap((rising ? -arc : arc) - now) / rate;
}

double SkyScan::Excess(const SkySample& sample, int a) const {
  const double sinEventAltitude = a == kHorizon ? sample.sinStandardAltitude : sinAltitudes_[static_cast<size_t>(a)];
  return sample.sinAltitude - sinEventAltitude;
}

double SkyScan::Azimuth(const SkySample& s) const {
  double azimuth = std::atan2(-s.cosDec * s.sinHourAngle,
                              s.sinDec * cosLatitude_ - s.cosDec * s.cosHourAngle * sinLatitude_) /
                   kRadiansPerDegree;
  if (azimuth < 0.0) azimuth += kFullTurnDegrees;
  return azimuth;
}

size_t SkyScan::RingIndex(SkyEventType type, int altitude) {
  switch (type) {
    case SkyEventType::kGreenwichTransit: return 0;
    case SkyEventType::kUpperTransit: return 1;
    case SkyEventType::kLowerTransit: return 2;
    case SkyEventType::kUp: return static_cast<size_t>(kTransitRings + 2 * altitude);
    case SkyEventType::kDown: break;
  }
  return static_cast<size_t>(kTransitRings + 2 * altitude + 1);
}

Status SkyScan::Begin(Engine& engine, PlaceTrack& track, double t) {
  for (EventRing& ring : rings_) ring.Clear();
  if (!(std::fabs(t) < kFarthestInstant)) return t < 0.0 ? Status::kBeforeWindow : Status::kAfterWindow;
  positionIndex_ = static_cast<int64_t>(std::floor(t / kInterval));
  position_ = static_cast<double>(positionIndex_) * kInterval;
  start_ = position_;
  return Sample(engine, track, position_, last_);
}

Status SkyScan::ScanUntil(Engine& engine, PlaceTrack& track, double t) {
  while (position_ < t) {
    SkySample next;
    const double end = static_cast<double>(positionIndex_ + 1) * kInterval;
    Status status = Sample(engine, track, end, next);
    if (status != Status::kOk) return status;
    status = ScanInterval(engine, track, last_, next);
    if (status != Status::kOk) return status;
    last_ = next;
    ++positionIndex_;
    position_ = end;
  }
  return Status::kOk;
}

Status SkyScan::ScanInterval(Engine& engine, PlaceTrack& track, const SkySample& a, const SkySample& b) {
  const Status status = Transits(engine, track, a, b);
  if (status != Status::kOk) return status;
  return Crossings(engine, track, a, b);
}

Status SkyScan::Transits(Engine& engine, PlaceTrack& track, const SkySample& a, const SkySample& b) {
  struct HourAngle {
    SkyEventType type;
    double SkySample::*member;
    double offset;  // hours added to the Greenwich hour angle
  };
  const HourAngle hourAngles[] = {
      {SkyEventType::kGreenwichTransit, &SkySample::greenwichHourAngle, 0.0},
      {SkyEventType::kUpperTransit, &SkySample::hourAngle, longitudeHours_},
      {SkyEventType::kLowerTransit, &SkySample::lowerHourAngle, longitudeHours_ + kHalfDayHours},
  };
  for (const HourAngle& angle : hourAngles) {
    const double fa = a.*angle.member;
    const double fb = b.*angle.member;
    if (!(Negative(fa) && !Negative(fb) && fb - fa < kMaxHourAngleStep)) continue;
    // The hour angle alone, from the place: no altitude needed.
    TrackPoint point;  // at the last instant evaluated, within kSettleDays of the transit
    const auto evaluate = [&](double t, double& f, double& df) {
      const Status status = track.At(engine, t, point);
      f = Wrap(point.greenwichHourAngle + angle.offset);
      df = point.greenwichHourAngleRate;
      return status;
    };
    Root root;
    const Status status = Solve(a.t, fa, b.t, fb, kNaN, evaluate, root);
    if (status != Status::kOk) return status;
    SkyEvent event;
    event.t = root.t;
    event.converged = root.converged;
    event.dec = point.dec;
    event.horizParallax = point.horizParallax;
    if (angle.type == SkyEventType::kLowerTransit) {
      // At the lower transit cos H = -1: sin h = sin phi sin dec - cos phi cos dec.
      SkySample lowest;
      lowest.sinAltitude = -std::cos(Radians(observer_.latitudeDeg + point.dec));
      const double standard =
          (point.horizParallax - point.semidiameter - kHorizonRefractionArcsec) / kArcsecondsPerDegree;
      lowest.sinStandardAltitude = SmallAngleSine(Radians(standard));
      for (int k = 0; k < altitudes_; ++k) {
        if (Above(lowest, k)) event.above = static_cast<uint8_t>(event.above | (1u << k));
      }
    }
    rings_[RingIndex(angle.type, kHorizon)].Add(event);
  }
  return Status::kOk;
}

Status SkyScan::AddCrossing(Engine& engine, PlaceTrack& track, int altitude, const SkySample& a,
                            const SkySample& b) {
  const double fa = Excess(a, altitude);
  const double fb = Excess(b, altitude);
  if (Negative(fa) == Negative(fb)) return Status::kOk;
  SkySample last;
  const auto evaluate = [&](double t, double& f, double& df) {
    const Status status = Sample(engine, track, t, last);
    f = Excess(last, altitude);
    df = last.sinAltitudeRate;
    return status;
  };
  const double width = b.t - a.t;
  double estimate = a.t + width * CubicZero(fa, fb, width * a.sinAltitudeRate, width * b.sinAltitudeRate);
  // Closer: the hour angle at which the declination of that moment meets
  // the event altitude, reached at the moment's rate of the hour angle.
  const double closer = HourAngleEstimate(a, b, altitude, estimate);
  if (closer > a.t && closer < b.t && std::fabs(closer - estimate) < kEstimateReach) estimate = closer;
  Root root;
  const Status status = Solve(a.t, fa, b.t, fb, estimate, evaluate, root);
  if (status != Status::kOk) return status;
  SkyEvent event;
  event.t = root.t;
  event.converged = root.converged;
  event.azimuth = Azimuth(last);  // within kSettleDays of the instant
  rings_[RingIndex(Negative(fa) ? SkyEventType::kUp : SkyEventType::kDown, altitude)].Add(event);
  return Status::kOk;
}

Status SkyScan::Crossings(Engine& engine, PlaceTrack& track, const SkySample& a, const SkySample& b) {
  const double width = b.t - a.t;
  const bool turnsOnce = Negative(a.sinAltitudeRate) != Negative(b.sinAltitudeRate);
  double between = 0.5;
  const bool mayTurnTwice = !turnsOnce && TurnsTwice(a, b, between);
  // One turn: the parabola through the rates at the ends says how far the
  // turn carries the altitude's sine beyond its value at a; the turn is
  // looked for when that comes within half its size of an event altitude.
  // Two turns: when an event altitude lies within the larger rate times
  // the width of the ends' values.
  const double da = width * a.sinAltitudeRate;
  const double db = width * b.sinAltitudeRate;
  const double excursion = turnsOnce ? 0.5 * da * da / (da - db) : 0.0;
  const double reach = std::fmax(std::fabs(da), std::fabs(db));
  bool near = false;
  for (int k = 0; k < altitudes_; ++k) {
    const double fa = Excess(a, k);
    const double fb = Excess(b, k);
    const bool crosses = Negative(fa) != Negative(fb);
    if (turnsOnce && !crosses) {
      const double extreme = fa + excursion;
      near = near || Negative(extreme) != Negative(fa) || std::fabs(extreme) < 0.5 * std::fabs(excursion);
    } else if (mayTurnTwice) {
      near = near || crosses || std::fmin(std::fabs(fa), std::fabs(fb)) < reach;
    }
  }

  // The turning points, when an event altitude may lie among them.
  std::array<SkySample, 4> points{a};
  int count = 1;
  if (near) {
    SkySample last;
    const auto rate = [&](double t, double& f, double& df) {
      const Status status = Sample(engine, track, t, last);
      f = last.sinAltitudeRate;
      df = kNaN;
      return status;
    };
    // Two turns only if the rate between them has the other sign.
    SkySample middle = b;
    int segments = 1;
    if (mayTurnTwice) {
      const Status status = Sample(engine, track, a.t + between * width, middle);
      if (status != Status::kOk) return status;
      if (Negative(middle.sinAltitudeRate) != Negative(a.sinAltitudeRate)) segments = 2;
    }
    if (turnsOnce || segments == 2) {
      const std::array<const SkySample*, 3> bounds = {&a, segments == 2 ? &middle : &b, &b};
      for (size_t k = 0; k < static_cast<size_t>(segments); ++k) {
        const SkySample& l = *bounds[k];
        const SkySample& r = *bounds[k + 1];
        Root turn;
        const Status status = Solve(l.t, l.sinAltitudeRate, r.t, r.sinAltitudeRate, kNaN, rate, turn);
        if (status != Status::kOk) return status;
        points[static_cast<size_t>(count++)] = last;  // within kSettleDays of the turn
      }
    }
  }
  points[static_cast<size_t>(count++)] = b;

  for (int k = 0; k < altitudes_; ++k) {
    for (int piece = 0; piece + 1 < count; ++piece) {
      const Status status = AddCrossing(engine, track, k, points[static_cast<size_t>(piece)],
                                        points[static_cast<size_t>(piece + 1)]);
      if (status != Status::kOk) return status;
    }
  }
  return Status::kOk;
}

}  // namespace astrotab
