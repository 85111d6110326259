#pragma once
// Transits, rises, sets and the Sun's twilights of a target seen from a
// place on the Earth, as exact events: every instant is the crossing itself
// (of the meridian, or of the event's altitude by the object's place at that
// instant), found by iteration until the estimate moves less than a second.
//
//   Rise and set:  the geocentric altitude of the centre crosses the
//                  standard altitude hp - sd - 34' (horizontal parallax,
//                  semidiameter, and 34' of refraction at the horizon): the
//                  upper limb on the apparent horizon. Stars: -34'.
//   Twilight:      the centre of the Sun crosses -6 (civil), -12 (nautical)
//                  or -18 degrees (astronomical).
//   Transit:       the local hour angle is 0 (upper) or 12 h (lower); the
//                  altitude at the upper transit is the topocentric one.
//
// Two ways of asking:
//   - the lines of the rise and set table (RiseSetRun::StartTable, NextLine):
//     one line per Greenwich transit from the first on or after 0 h of the
//     start date; each line reports the diurnal cycle of the local transit
//     its Greenwich transit leads to, from the lower transit before it to
//     the one after it, with its date that of the Greenwich transit;
//   - local dates (RiseSetRun::EventsOfDate, EventsOfDates, and for many
//     latitudes at one longitude EventsForLatitudes): the events from 0 h to
//     24 h zone time of a date.
// Both find the same events the same way (the same instants to the bit for
// the same engine history), and differ only in the span they report.
//
// Time: one Julian-date number names each instant (see TimeConvention); the
// table's convention, kOneNumber, takes it as the TDT of the places and, as
// it is, as the UT of sidereal time. Zone times are that number plus the
// zone; local dates begin at 0 h zone time.
//
// Places: from the engine on a grid (every half day for the Moon, every day
// for Mercury, every two days for the others) and between the grid's nodes
// from the polynomial of degree five through the six nearest nodes, within
// 0.1" of the engine's for the Moon and 0.05" for the others (1990). A day
// of the Sun with its twilights costs half a place from the engine and
// about a dozen evaluations of the polynomials with their sines. A run
// allocates once, when it is made; the days never do. Nothing here writes
// anything.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string_view>

#include "astrotab/engine.h"
#include "astrotab/types.h"

namespace astrotab {

// The twilights, by the Sun's altitude.
inline constexpr int kTwilightKinds = 3;  // civil, nautical, astronomical
inline constexpr std::array<double, kTwilightKinds> kTwilightAltitudes = {-6.0, -12.0, -18.0};  // degrees

// Refraction at the horizon (arc seconds) in the standard altitude.
inline constexpr double kHorizonRefractionArcsec = 2040.0;

// An event's iteration stops when the estimate moves less than this
// (seconds), and gives EventKind::kNotConverged after this many passes.
inline constexpr double kEventSettleSeconds = 1.0;
inline constexpr int kEventPassLimit = 60;

// How one Julian-date number is read.
enum class TimeConvention : int16_t {
  kUt,         // UT: sidereal time at the number, places at the number plus the engine's Delta T
  kOneNumber,  // the table's: the number is the TDT of the places and the UT of sidereal time
};

// Where the events are seen from.
struct Observer {
  double latitudeDeg = 0.0;   // north positive, -90 .. 90
  double longitudeDeg = 0.0;  // east positive (beyond +-180 brought in by one turn)
  double zoneHours = 0.0;     // zone time minus UT
};

// How an event happens, or why it does not.
enum class EventKind : int16_t {
  kOccurs,           // at its instant
  kAlwaysUp,         // rise, set: above the horizon all along; twilight: the Sun stays up
  kNeverUp,          // rise, set: below the horizon all along
  kAllNight,         // twilight: the Sun rises or sets but does not go down to the depression
  kAboveDepression,  // twilight: the Sun neither rises nor sets and stays above the depression
  kBelowDepression,  // twilight: the Sun stays below the depression all along
  kNoneOnDate,       // local dates: not on this date, though the object does cross on the dates around it
  kNotConverged,     // the iteration did not settle: jd holds its last estimate
  kNotComputed,      // twilight of a target that is not the Sun
};

// A rise, a set or a twilight.
// The kind as a word of the tables' CSV and the Python module: "occurs",
// "always_up", "never_up", "all_night", "above_depression",
// "below_depression", "none_on_date", "not_converged", "not_computed".
std::string_view EventKindName(EventKind kind);

struct CrossingEvent {
  EventKind kind = EventKind::kNotComputed;
  double jd = std::numeric_limits<double>::quiet_NaN();          // the instant (kOccurs, kNotConverged)
  double azimuthDeg = std::numeric_limits<double>::quiet_NaN();  // from north through east, [0, 360)
  int16_t count = 0;  // crossings of this direction in the span reported (2 or more: the object grazes the altitude)
};

// The upper transit over the observer's meridian.
struct TransitEvent {
  EventKind kind = EventKind::kNotComputed;  // kOccurs, kNoneOnDate (a local date of the Moon), kNotConverged
  double jd = std::numeric_limits<double>::quiet_NaN();
  // Seen from the observer on a spherical Earth of the equatorial radius
  // (the parallax in altitude taken off), on the side of the zenith the
  // object culminates on, degrees: without the air, and with the
  // refraction added at 30 degrees and below (as the table shows it).
  double altitudeDeg = std::numeric_limits<double>::quiet_NaN();
  double apparentAltitudeDeg = std::numeric_limits<double>::quiet_NaN();
  bool northOfZenith = false;
};

// The events of one line of the table, or of one local date.
struct DayEvents {
  double greenwichTransit = std::numeric_limits<double>::quiet_NaN();  // the line's; dates: the first on the date
  double localMidnight = 0.0;  // 0 h zone time of the date
  TransitEvent transit;
  CrossingEvent rise;
  CrossingEvent set;
  // Civil, nautical, astronomical: the Sun coming up to the depression in
  // the morning, going down to it in the evening.
  std::array<CrossingEvent, kTwilightKinds> morning{};
  std::array<CrossingEvent, kTwilightKinds> evening{};
};

struct RiseSetScan;

// The events of one target seen by one observer, worked forwards in time.
// Statuses: kOk; kBeforeWindow / kAfterWindow when a place the search needs
// lies outside the engine's tables (the table looks up to two days before
// its start date, a date up to a quarter day before its midnight, and both a
// day or two ahead); kNoPlace for the Earth, for star values that give no
// place and for an observer whose latitude, longitude or zone is not a
// finite number; kUnknownTarget.
class RiseSetRun {
 public:
  RiseSetRun(const Target& target, const Observer& observer, TimeConvention convention);
  RiseSetRun(RiseSetRun&&) noexcept;
  RiseSetRun& operator=(RiseSetRun&&) noexcept;
  ~RiseSetRun();

  // The table: its first line is the first Greenwich transit on or after
  // 0 h of the date of startJd (that number in the run's convention).
  Status StartTable(Engine& engine, double startJd);
  // The next line (each call one Greenwich transit later). On a failure the
  // table ends there; then, before StartTable and after EventsOfDate, the
  // status is kNotConverged.
  Status NextLine(Engine& engine, DayEvents& line);
  // The Greenwich transit before the last line's (the line the table opens
  // with east of Greenwich).
  double TransitBeforeLine() const;

  // The events of the local date that contains the instant date (0 h to
  // 24 h zone time of that date, the date taken at UT). Dates asked in
  // increasing order reuse what the previous ones found.
  Status EventsOfDate(Engine& engine, double date, DayEvents& day);

  const Observer& GetObserver() const;

 private:
  std::unique_ptr<RiseSetScan> scan_;
};

// The events of dateCount consecutive local dates from the date of firstDate.
//   Returned: days  days[k] the k-th date (it must hold dateCount)
//   Status:   that of the first date that failed (the dates before it are
//             filled), or kOk.
Status EventsOfDates(Engine& engine, const Target& target, const Observer& observer, TimeConvention convention,
                     double firstDate, std::span<DayEvents> days);

// The same for many latitudes at one longitude and zone, each latitude
// exactly as EventsOfDates would give it, the places shared.
//   Given:    latitudesDeg  the observers' latitudes
//   Returned: days          date by date, latitude by latitude:
//                           days[date * latitudes + latitude] (as many dates
//                           as it holds, at most dateCount)
//   Status:   as EventsOfDates (the dates before a failure are filled for
//             every latitude).
Status EventsForLatitudes(Engine& engine, const Target& target, double longitudeDeg, double zoneHours,
                          std::span<const double> latitudesDeg, TimeConvention convention, double firstDate,
                          int dateCount, std::span<DayEvents> days);

}  // namespace astrotab
