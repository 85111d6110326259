#include "astrotab/edition.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "ephemeris/coefficient_tables.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/time_scales.h"

namespace astrotab {

namespace {

template <std::size_t kDoubles>
constexpr EditionTable TableOf(const EphemerisTable<kDoubles>& table) {
  return {table.coefficients.data(), table.fullCount, table.reducedCount};
}

Edition MakeBuiltInEdition() {
  Edition edition;
  edition.year = kBuiltInEditionYear;
  std::memcpy(edition.source.data(), "DE200", 5);
  edition.window = kEphemerisWindow;
  edition.deltaT = DeltaT;
  edition.deltaTKind = DeltaTKind::kFixed;
  edition.tables = {TableOf(kSunTable),           TableOf(kMercuryTable), TableOf(kVenusTable),   TableOf(kEarthTable),
                    TableOf(kEarthVelocityTable), TableOf(kMarsTable),    TableOf(kJupiterTable), TableOf(kSaturnTable),
                    TableOf(kUranusTable),        TableOf(kNeptuneTable), TableOf(kPlutoTable),   TableOf(kMoonTable)};
  return edition;
}

const Edition kBuiltInEdition = MakeBuiltInEdition();

// Julian date of 0h of a Gregorian date, by the day count without a century
// rule (valid 1901 .. 2099).
double JulianDate0h(int year, int month, int day) {
  const int n = 367 * year - (7 * (year + (month + 9) / 12)) / 4 + (275 * month) / 9 + day + 1721013;
  return n + 0.5;
}

}  // namespace

std::string_view Edition::Source() const {
  const std::size_t length = strnlen(source.data(), source.size());
  return {source.data(), length};
}

EphemerisWindow EditionWindow(int16_t year) {
  EphemerisWindow window;
  window.first = JulianDate0h(year - 1, 12, 15);
  window.last = window.first + kWindowDays;
  window.half = kWindowDays / 2.0;
  window.middle = window.first + window.half;
  return window;
}

const Edition& BuiltInEdition() { return kBuiltInEdition; }

std::shared_ptr<const Edition> SharedBuiltInEdition() {
  // Static data: the pointer owns nothing.
  return std::shared_ptr<const Edition>(std::shared_ptr<const Edition>(), &kBuiltInEdition);
}

EditionSet::EditionSet(std::vector<std::shared_ptr<const Edition>> preferred,
                       std::vector<std::shared_ptr<const Edition>> yearly)
    : preferred_(std::move(preferred)), yearly_(std::move(yearly)) {
  std::erase(preferred_, nullptr);
  std::erase(yearly_, nullptr);
  std::sort(yearly_.begin(), yearly_.end(),
            [](const auto& a, const auto& b) { return a->window.middle < b->window.middle; });
  bool any = false;
  for (const auto* list : {&preferred_, &yearly_}) {
    for (const auto& edition : *list) {
      first_ = any ? std::min(first_, edition->window.first) : edition->window.first;
      last_ = any ? std::max(last_, edition->window.last) : edition->window.last;
      any = true;
    }
  }
}

std::shared_ptr<const EditionSet> EditionSet::BuiltIn() { return Of(SharedBuiltInEdition()); }

std::shared_ptr<const EditionSet> EditionSet::Of(std::shared_ptr<const Edition> edition) {
  return std::make_shared<const EditionSet>(std::vector<std::shared_ptr<const Edition>>{std::move(edition)});
}

namespace {
bool Holds(const Edition& edition, double jdTdb) {
  return edition.window.first <= jdTdb && jdTdb <= edition.window.last;
}
}  // namespace

const Edition* EditionSet::For(double jdTdb) const {
  for (const auto& edition : preferred_) {
    if (Holds(*edition, jdTdb)) return edition.get();
  }
  if (yearly_.empty() || !(jdTdb >= first_ && jdTdb <= last_)) return nullptr;
  // The nearest middle: the first one after the date or the one before it.
  const auto after = std::lower_bound(yearly_.begin(), yearly_.end(), jdTdb,
                                      [](const auto& e, double jd) { return e->window.middle < jd; });
  const Edition* best = nullptr;
  double bestDistance = 0.0;
  for (auto it = after == yearly_.begin() ? after : after - 1; it != yearly_.end() && it <= after; ++it) {
    const double distance = std::fabs(jdTdb - (*it)->window.middle);
    if (Holds(**it, jdTdb) && (best == nullptr || distance < bestDistance)) {
      best = it->get();
      bestDistance = distance;
    }
  }
  return best;
}

Status EditionSet::Check(double jdTdb) const {
  if (For(jdTdb) != nullptr) return Status::kOk;
  // NaN compares false both ways and is taken as after the tables, as is
  // +infinity; -infinity is before them. A date in a gap between windows
  // counts as after the window before it.
  return first_ > jdTdb ? Status::kBeforeWindow : Status::kAfterWindow;
}

const Edition& EditionSet::Primary() const {
  if (!preferred_.empty()) return *preferred_.front();
  if (!yearly_.empty()) return *yearly_.front();
  return kBuiltInEdition;
}

}  // namespace astrotab
