#include "astrotab/edition.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "ephemeris/coefficient_tables.h"
#include "ephemeris/edition_files.h"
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

// A yearly edition: given, or read from its file on first use.
struct EditionSet::YearSlot {
  EphemerisWindow window;
  int16_t year = 0;
  std::string path;  // empty for an edition given
  mutable std::once_flag read;
  mutable std::shared_ptr<const Edition> edition;

  const Edition* Get() const {
    if (!path.empty()) {
      std::call_once(read, [this] {
        const LoadedEdition loaded = LoadEditionFile(path.c_str(), year);
        if (loaded.status == EditionFileStatus::kDone) edition = loaded.edition;
      });
    }
    return edition.get();
  }
};

EditionSet::EditionSet(std::vector<std::shared_ptr<const Edition>> preferred,
                       std::vector<std::shared_ptr<const Edition>> yearly)
    : preferred_(std::move(preferred)) {
  std::erase(preferred_, nullptr);
  for (auto& edition : yearly) {
    if (edition == nullptr) continue;
    auto slot = std::make_unique<YearSlot>();
    slot->window = edition->window;
    slot->year = edition->year;
    slot->edition = std::move(edition);
    yearly_.push_back(std::move(slot));
  }
  FindSpan();
}

EditionSet::~EditionSet() = default;

void EditionSet::FindSpan() {
  std::sort(yearly_.begin(), yearly_.end(),
            [](const auto& a, const auto& b) { return a->window.middle < b->window.middle; });
  bool any = false;
  const auto extend = [&](const EphemerisWindow& window) {
    first_ = any ? std::min(first_, window.first) : window.first;
    last_ = any ? std::max(last_, window.last) : window.last;
    any = true;
  };
  for (const auto& edition : preferred_) extend(edition->window);
  for (const auto& slot : yearly_) extend(slot->window);
}

std::shared_ptr<const EditionSet> EditionSet::BuiltIn() { return Of(SharedBuiltInEdition()); }

std::shared_ptr<const EditionSet> EditionSet::Of(std::shared_ptr<const Edition> edition) {
  return std::make_shared<const EditionSet>(std::vector<std::shared_ptr<const Edition>>{std::move(edition)});
}

namespace {
// Which years' files a folder holds, as regular files: one reading of the
// folder rather than a look at every year's name (a program starts with
// this, and a hundred lookups cost more than the rest of its start).
std::vector<bool> EditionFilesIn(const std::string& folder) {
  std::vector<bool> present(static_cast<std::size_t>(kLastEditionYear - kFirstEditionYear + 1), false);
  if (folder.empty()) return present;
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return present;
  while (const dirent* entry = ::readdir(directory)) {
    const int year = EditionYearOfFileName(entry->d_name);
    if (year < kFirstEditionYear || year > kLastEditionYear) continue;
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info {};
      regular = ::stat(EditionFilePath(folder, year).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
    present[static_cast<std::size_t>(year - kFirstEditionYear)] = regular;
  }
  ::closedir(directory);
  return present;
}
}  // namespace

std::shared_ptr<const EditionSet> EditionSet::WithFolder(std::vector<std::shared_ptr<const Edition>> preferred,
                                                         const std::string& folder) {
  std::shared_ptr<EditionSet> set(new EditionSet());
  set->preferred_ = std::move(preferred);
  std::erase(set->preferred_, nullptr);
  const std::vector<bool> present = EditionFilesIn(folder);
  for (int year = kFirstEditionYear; year <= kLastEditionYear; ++year) {
    if (!present[static_cast<std::size_t>(year - kFirstEditionYear)]) continue;
    auto slot = std::make_unique<YearSlot>();
    slot->year = static_cast<int16_t>(year);
    slot->window = EditionWindow(slot->year);
    slot->path = EditionFilePath(folder, year);
    set->yearly_.push_back(std::move(slot));
  }
  set->FindSpan();
  return set;
}

namespace {
bool Holds(const EphemerisWindow& window, double jdTdb) { return window.first <= jdTdb && jdTdb <= window.last; }
}  // namespace

const Edition* EditionSet::For(double jdTdb) const {
  for (const auto& edition : preferred_) {
    if (Holds(edition->window, jdTdb)) return edition.get();
  }
  if (yearly_.empty() || !(jdTdb >= first_ && jdTdb <= last_)) return nullptr;
  // The nearest middle first: the first window after the date or the one
  // before it; the other when the nearer one's file did not read.
  const auto after = std::lower_bound(yearly_.begin(), yearly_.end(), jdTdb,
                                      [](const auto& slot, double jd) { return slot->window.middle < jd; });
  const YearSlot* candidates[2] = {nullptr, nullptr};
  if (after != yearly_.end() && Holds((*after)->window, jdTdb)) candidates[0] = after->get();
  if (after != yearly_.begin() && Holds((*(after - 1))->window, jdTdb)) candidates[1] = (after - 1)->get();
  if (candidates[0] != nullptr && candidates[1] != nullptr &&
      std::fabs(jdTdb - candidates[1]->window.middle) <= std::fabs(jdTdb - candidates[0]->window.middle)) {
    std::swap(candidates[0], candidates[1]);
  }
  for (const YearSlot* slot : candidates) {
    if (slot == nullptr) continue;
    if (const Edition* edition = slot->Get()) return edition;
  }
  return nullptr;
}

const Edition* EditionSet::ForSpan(double first, double last, double at) const {
  const auto holdsSpan = [first, last](const EphemerisWindow& window) {
    return Holds(window, first) && Holds(window, last);
  };
  for (const auto& edition : preferred_) {
    if (holdsSpan(edition->window)) return edition.get();
  }
  // Rarely needed (near the ends of windows): the slots that hold the span,
  // nearest middle first (earlier on a tie), until one reads; without
  // allocating, as every call of the engine.
  using Rank = std::pair<double, std::size_t>;  // distance of the middle, index
  std::optional<Rank> tried;
  for (;;) {
    std::optional<Rank> next;
    for (std::size_t i = 0; i < yearly_.size(); ++i) {
      if (!holdsSpan(yearly_[i]->window)) continue;
      const Rank rank{std::fabs(at - yearly_[i]->window.middle), i};
      if ((!tried || rank > *tried) && (!next || rank < *next)) next = rank;
    }
    if (!next) return nullptr;
    if (const Edition* edition = yearly_[next->second]->Get()) return edition;
    tried = next;
  }
}

Status EditionSet::Check(double jdTdb) const {
  if (For(jdTdb) != nullptr) return Status::kOk;
  // NaN compares false both ways and is taken as after the tables, as is
  // +infinity; -infinity is before them. A date in a gap between windows
  // counts as after the window before it.
  return first_ > jdTdb ? Status::kBeforeWindow : Status::kAfterWindow;
}

std::shared_ptr<const EditionSet> LoadShippedEditions(const std::string& folder) {
  return EditionSet::WithFolder({SharedBuiltInEdition()}, folder);
}

std::shared_ptr<const EditionSet> ShippedEditions() {
  // Made once, thread-safely; its editions are read on first use.
  static const std::shared_ptr<const EditionSet> shipped = LoadShippedEditions(FindEditionFolder());
  return shipped;
}

const Edition& EditionSet::Primary() const {
  if (!preferred_.empty()) return *preferred_.front();
  for (const auto& slot : yearly_) {
    if (const Edition* edition = slot->Get()) return *edition;
  }
  return kBuiltInEdition;
}

}  // namespace astrotab
