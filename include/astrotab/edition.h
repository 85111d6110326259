#pragma once
// Editions: the window of 400 days, the twelve Chebyshev tables over it,
// the Delta T, the year an edition is made for and the JPL ephemeris it was
// fitted from. The 1990 edition (DE200) is built into the library; others
// are read from edition files. An edition never changes once made, so any
// number of engines and threads may share one; an EditionSet chooses among
// several by the date.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "astrotab/types.h"

namespace astrotab {

// The window of the tables (TDB Julian dates); both ends are allowed.
struct EphemerisWindow {
  double last = 0.0;
  double first = 0.0;
  double middle = 0.0;
  double half = 0.0;  // days
};

// The twelve tables of an edition, in this order.
enum EditionTableIndex : int {
  kSunTableIndex,
  kMercuryTableIndex,
  kVenusTableIndex,
  kEarthTableIndex,
  kEarthVelocityTableIndex,
  kMarsTableIndex,
  kJupiterTableIndex,
  kSaturnTableIndex,
  kUranusTableIndex,
  kNeptuneTableIndex,
  kPlutoTableIndex,
  kMoonTableIndex,
  kEditionTableCount
};

// One table: X, Y and Z blocks of fullCount coefficients per series (five
// series per block for the Earth and the Moon), and the reduced count.
struct EditionTable {
  const double* coefficients = nullptr;
  int16_t fullCount = 0;
  int16_t reducedCount = 0;
};

// Spans, counts and sub-intervals are the same in every edition.
struct EditionTableShape {
  int16_t fullCount;
  int16_t reducedCount;
  int16_t subIntervals;  // 1: one series over the window; 5: five of 80 days
};
inline constexpr std::array<EditionTableShape, kEditionTableCount> kEditionTableShapes = {{
    {40, 16, 1},   // Sun
    {200, 120, 1}, // Mercury
    {40, 20, 1},   // Venus
    {50, 20, 5},   // Earth
    {120, 10, 1},  // Earth's velocity
    {24, 14, 1},   // Mars
    {10, 6, 1},    // Jupiter
    {6, 4, 1},     // Saturn
    {6, 4, 1},     // Uranus
    {6, 4, 1},     // Neptune
    {6, 4, 1},     // Pluto
    {80, 50, 5},   // Moon
}};

// Doubles of all twelve tables together (3324).
constexpr int EditionCoefficientCount() {
  int count = 0;
  for (const EditionTableShape& shape : kEditionTableShapes) count += 3 * shape.subIntervals * shape.fullCount;
  return count;
}
inline constexpr int kEditionCoefficientCount = EditionCoefficientCount();

// The years an edition can be made for: the window needs December 15 of the
// year before to January 19 of the year after inside the JPL ephemerides
// that Debian ships (1960 to 2060).
inline constexpr int16_t kFirstEditionYear = 1961;
inline constexpr int16_t kLastEditionYear = 2059;
inline constexpr int16_t kBuiltInEditionYear = 1990;
inline constexpr double kWindowDays = 400.0;

// Where the edition's Delta T comes from.
enum class DeltaTKind : int16_t {
  kFixed = 0,         // the built-in edition's own constant
  kObserved = 1,      // measured (an edition's: the value of July 1 of its year)
  kExtrapolated = 2,  // beyond the measurements; see deltaTUncertainty
  kGiven = 3,         // given on the command line
};

struct Edition {
  int16_t year = 0;
  std::array<char, 8> source{};  // "DE200" or "DE405", NUL-padded
  EphemerisWindow window;
  double deltaT = 0.0;             // TT - UT, seconds
  double deltaTUncertainty = 0.0;  // seconds; 0 unless extrapolated
  DeltaTKind deltaTKind = DeltaTKind::kFixed;
  std::array<EditionTable, kEditionTableCount> tables{};

  std::string_view Source() const;
};

// The window of a year's edition: 0h TDB of December 15 of the year before,
// for 400 days (to January 19 of the year after, or January 18 after a leap
// year). Years 1901 .. 2099.
EphemerisWindow EditionWindow(int16_t year);

// The 1990 edition: the generated tables of coefficient_tables.cpp, DE200,
// Delta T 57.1 s. It lives for the whole program.
const Edition& BuiltInEdition();

// The built-in edition as a shared pointer (that owns nothing).
std::shared_ptr<const Edition> SharedBuiltInEdition();

// Why an edition file was not taken.
enum class EditionFileStatus {
  kDone,
  kCannotOpen,      // missing or unreadable
  kNotRegular,      // a folder, device, pipe ...
  kWrongSize,       // truncated or too long
  kNotAnEdition,    // wrong magic
  kUnknownVersion,  // a format this program does not read
  kDamaged,         // the hash does not match
  kInconsistent,    // year, window, source, counts, Delta T or values impossible
  kWrongYear,       // the edition of another year than the one asked for
  kOutOfBounds,     // a table giving distances or speeds its body never has
  kDiscontinuous,   // series that do not meet at the sub-interval boundaries
};

// The expected year of an edition named by the user (--edition FILE): any.
inline constexpr int16_t kAnyEditionYear = 0;

// What a status means, for a message ("damaged: its checksum does not match").
std::string_view EditionFileStatusText(EditionFileStatus status);

// An edition file read into an edition that owns its coefficients: a regular
// file (opened without waiting), read with bounded reads and checked (the
// format is described in src/ephemeris/edition_file.h).
// An edition of another year than expectedYear (unless kAnyEditionYear) is
// refused.
struct LoadedEdition {
  EditionFileStatus status = EditionFileStatus::kCannotOpen;
  std::shared_ptr<const Edition> edition;  // set when status is kDone
};
LoadedEdition LoadEditionFile(const char* path, int16_t expectedYear = kAnyEditionYear);

// The editions an engine evaluates, chosen by the date.
//   preferred  served first wherever their windows reach, in this order (the
//              built-in 1990 edition, an edition file the user named);
//   yearly     the others: a date outside the preferred windows is served by
//              the one whose window's middle is nearest to it.
// Every window includes both its ends. Editions of a folder are read on
// first use (thread-safely); a file that does not read as its year's edition
// serves no date. Nothing else ever changes, so any number of engines and
// threads may share one set.
class EditionSet {
 public:
  explicit EditionSet(std::vector<std::shared_ptr<const Edition>> preferred,
                      std::vector<std::shared_ptr<const Edition>> yearly = {});
  ~EditionSet();
  EditionSet(const EditionSet&) = delete;
  EditionSet& operator=(const EditionSet&) = delete;

  // The built-in 1990 edition alone.
  static std::shared_ptr<const EditionSet> BuiltIn();
  // One edition alone.
  static std::shared_ptr<const EditionSet> Of(std::shared_ptr<const Edition> edition);
  // The preferred editions, and as yearly ones the edition files of `folder`
  // (edition-YYYY.ate, 1961 .. 2059) that are there.
  static std::shared_ptr<const EditionSet> WithFolder(std::vector<std::shared_ptr<const Edition>> preferred,
                                                      const std::string& folder);

  // The edition for a TDB date; nullptr outside every window (and for NaN).
  const Edition* For(double jdTdb) const;
  // The edition for a computation that needs every date from first to last
  // (TDB; a place and its retarded dates): the first preferred one whose
  // window holds them all, else of the yearly ones that hold them all the
  // one whose window's middle is nearest to `at`; nullptr when none does.
  const Edition* ForSpan(double first, double last, double at) const;
  // kOk inside a window; kBeforeWindow before the first, kAfterWindow after
  // the last (and for NaN, +infinity; -infinity is before).
  Status Check(double jdTdb) const;

  // The first edition (preferred, else the first yearly one): the year of the
  // title and the default start date.
  const Edition& Primary() const;
  double First() const { return first_; }  // TDB
  double Last() const { return last_; }    // TDB
  bool Empty() const { return preferred_.empty() && yearly_.empty(); }
  // How many editions the set holds (files of a folder counted unread).
  std::size_t Size() const { return preferred_.size() + yearly_.size(); }

 private:
  struct YearSlot;
  EditionSet() = default;
  void FindSpan();

  std::vector<std::shared_ptr<const Edition>> preferred_;
  std::vector<std::unique_ptr<YearSlot>> yearly_;  // by window, earliest first
  double first_ = 0.0;
  double last_ = 0.0;
};

// The editions that come with the library: the built-in 1990 edition,
// preferred inside its window, and the edition of every year 1961 .. 2059
// (JPL DE405) that `folder` holds as edition-YYYY.ate.
std::shared_ptr<const EditionSet> LoadShippedEditions(const std::string& folder);

// LoadShippedEditions of the folder the library finds: "editions" beside the
// program, else beside the library's own file (a Python module), else the
// installation's data folder; the built-in edition alone when there is none.
// Made once for the whole process (the set never changes).
std::shared_ptr<const EditionSet> ShippedEditions();

}  // namespace astrotab
