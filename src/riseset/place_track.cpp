#include "riseset/place_track.h"

#include <cmath>

#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// Revolutions of the equinox's hour angle per day: mean solar day over mean
// sidereal day (IAU 1982 sidereal time).
constexpr double kSiderealRate = 1.002737909350795;

// Node spacings, days: a polynomial of degree five through six nodes is
// then within 0.1" of the Moon's place and 0.05" of Mercury's, 0.01" of the
// Sun's, Venus's and the stars' (1990). A node costs a place and a
// sidereal time from the engine, most of a day's work for a slow object.
constexpr double kMoonSpacing = 0.5;
constexpr double kMercurySpacing = 1.0;
constexpr double kSpacing = 2.0;

// Instants beyond this (days from JD 0) lie outside every table; gridding
// them would overflow the node index.
constexpr double kFarthestInstant = 1e8;

constexpr std::array<double, 6> kFactorials = {1.0, 1.0, 2.0, 6.0, 24.0, 120.0};

double WrapBetween(double hours, double centre) {
  return hours - kHoursPerDay * std::round((hours - centre) / kHoursPerDay);
}

// The coefficients in powers of u of the polynomial with Newton's forward
// differences d (divided by the factorials) through nodes at u = first,
// first + 1, ..., first + 5.
std::array<double, 6> PowerForm(const std::array<double, 6>& d, double first) {
  // In powers of x = u - first: Newton's nested form multiplied out.
  std::array<double, 6> a{};
  a[0] = d[5];
  for (int k = 4; k >= 0; --k) {
    // a(x) (x - k) + d[k]
    for (int i = 5; i >= 1; --i) a[static_cast<size_t>(i)] = a[static_cast<size_t>(i - 1)] - k * a[static_cast<size_t>(i)];
    a[0] = d[static_cast<size_t>(k)] - k * a[0];
  }
  // Then in powers of u = x + first: P(x) = P(u - first).
  const double shift = -first;
  for (int i = 0; i < 5; ++i) {
    for (int j = 4; j >= i; --j) a[static_cast<size_t>(j)] += shift * a[static_cast<size_t>(j + 1)];
  }
  return a;
}

double ValueAt(const std::array<double, 6>& a, double u) {
  return ((((a[5] * u + a[4]) * u + a[3]) * u + a[2]) * u + a[1]) * u + a[0];
}

double RateAt(const std::array<double, 6>& a, double u) {
  return (((5.0 * a[5] * u + 4.0 * a[4]) * u + 3.0 * a[3]) * u + 2.0 * a[2]) * u + a[1];
}

}  // namespace

PlaceTrack::PlaceTrack(const Target& target, TimeConvention convention)
    : target_(target), convention_(convention) {
  const Body* body = std::get_if<Body>(&target);
  spacing_ = kSpacing;
  if (body != nullptr && *body == Body::kMoon) spacing_ = kMoonSpacing;
  if (body != nullptr && *body == Body::kMercury) spacing_ = kMercurySpacing;
  disk_ = body != nullptr;
  inverseSpacing_ = 1.0 / spacing_;
}

const PlaceTrack::Node& PlaceTrack::NodeAt(Engine& engine, int64_t index) {
  Node& node = nodes_[static_cast<size_t>(((index % kNodeSlots) + kNodeSlots) % kNodeSlots)];
  if (node.index == index) return node;
  node.index = index;
  const double t = static_cast<double>(index) * spacing_;
  double placeInstant = t;
  if (convention_ == TimeConvention::kUt) placeInstant += engine.DeltaT(t).seconds / kSecondsPerDay;
  const Result<Place> place = engine.PlaceOf(target_, placeInstant, PlaceKind::kApparent);
  node.status = place.status;
  node.ra = place.value.raHours;
  node.dec = place.value.decDeg;
  node.horizParallax = place.value.horizontalParallaxArcsec;
  node.semidiameter = place.value.semidiameterArcsec;
  node.gast = engine.SiderealTime(t, 0.0, SiderealKind::kApparent);
  return node;
}

void PlaceTrack::FillCell(Engine& engine, Cell& cell) {
  const int64_t j = cell.index;
  // The stencil j - 2 .. j + 3, moved inside the tables near their ends
  // (never so far that it leaves out the interval's own nodes).
  int64_t first = j - 2;
  std::array<const Node*, kStencil> stencil{};
  cell.status = Status::kOk;
  for (int attempt = 0; attempt <= kStencil; ++attempt) {
    cell.status = Status::kOk;
    int64_t failed = 0;
    for (int k = 0; k < kStencil; ++k) {
      stencil[static_cast<size_t>(k)] = &NodeAt(engine, first + k);
      if (stencil[static_cast<size_t>(k)]->status != Status::kOk) {
        cell.status = stencil[static_cast<size_t>(k)]->status;
        failed = first + k;
        break;
      }
    }
    if (cell.status == Status::kOk) break;
    if (cell.status == Status::kBeforeWindow && failed < j) {
      first = failed + 1;
    } else if (cell.status == Status::kAfterWindow && failed > j + 1) {
      first = failed - kStencil;
    } else {
      return;
    }
    if (first > j || first + kStencil - 1 < j + 1) return;
  }
  if (cell.status != Status::kOk) return;

  std::array<std::array<double, kStencil>, 6> values{};
  double ra = stencil[0]->ra;
  for (size_t k = 0; k < kStencil; ++k) {
    ra = WrapBetween(stencil[k]->ra, ra);  // right ascension without its jumps at 24 h
    values[0][k] = ra;
    values[1][k] = stencil[k]->dec;
    values[2][k] = stencil[k]->horizParallax;
    values[3][k] = stencil[k]->semidiameter;
    // The declination's sine and cosine too, which every altitude wants.
    values[4][k] = std::sin(stencil[k]->dec * kRadiansPerDegree);
    values[5][k] = std::cos(stencil[k]->dec * kRadiansPerDegree);
  }
  for (size_t q = 0; q < values.size(); ++q) {
    std::array<double, kStencil> d = values[q];
    for (size_t order = 1; order < kStencil; ++order) {
      for (size_t k = kStencil - 1; k >= order; --k) d[k] -= d[k - 1];
    }
    for (size_t k = 0; k < kStencil; ++k) d[k] /= kFactorials[k];
    cell.powers[q] = PowerForm(d, static_cast<double>(first - j));
  }
  const size_t at = static_cast<size_t>(j - first);
  cell.gast = stencil[at]->gast;
  const double expected = kHoursPerDay * spacing_ * kSiderealRate;
  cell.gastStep = WrapBetween(stencil[at + 1]->gast - stencil[at]->gast, expected);
}

const PlaceTrack::Cell& PlaceTrack::CellAt(Engine& engine, int64_t index) {
  if (cells_[static_cast<size_t>(lastCell_)].index == index) return cells_[static_cast<size_t>(lastCell_)];
  for (int k = 0; k < kCellSlots; ++k) {
    if (cells_[static_cast<size_t>(k)].index == index) {
      lastCell_ = k;
      return cells_[static_cast<size_t>(k)];
    }
  }
  lastCell_ = nextCell_;
  Cell& cell = cells_[static_cast<size_t>(nextCell_)];
  nextCell_ = (nextCell_ + 1) % kCellSlots;
  cell.index = index;
  FillCell(engine, cell);
  return cell;
}

Status PlaceTrack::At(Engine& engine, double t, TrackPoint& point) {
  if (!(std::fabs(t) < kFarthestInstant)) return t < 0.0 ? Status::kBeforeWindow : Status::kAfterWindow;
  const double cellStart = std::floor(t * inverseSpacing_);
  const Cell& cell = CellAt(engine, static_cast<int64_t>(cellStart));
  if (cell.status != Status::kOk) return cell.status;
  const double u = (t - cellStart * spacing_) * inverseSpacing_;
  const double ra = ValueAt(cell.powers[0], u);
  point.greenwichHourAngle = cell.gast + cell.gastStep * u - ra;
  point.greenwichHourAngleRate = (cell.gastStep - RateAt(cell.powers[0], u)) * inverseSpacing_;
  point.dec = ValueAt(cell.powers[1], u);
  point.decRate = RateAt(cell.powers[1], u) * inverseSpacing_;
  point.sinDec = ValueAt(cell.powers[4], u);
  point.cosDec = ValueAt(cell.powers[5], u);
  point.sinDecRate = RateAt(cell.powers[4], u) * inverseSpacing_;
  point.cosDecRate = RateAt(cell.powers[5], u) * inverseSpacing_;
  point.horizParallax = disk_ ? ValueAt(cell.powers[2], u) : 0.0;
  point.semidiameter = disk_ ? ValueAt(cell.powers[3], u) : 0.0;
  return Status::kOk;
}

}  // namespace astrotab
