#pragma once
// The search for the events of one target seen by one observer: the sky is
// sampled at the ends of fixed intervals of a quarter of a day (whole
// multiples of it), and in each interval the Greenwich transit, the upper
// and lower transits (zeros of the hour angle and of the hour angle plus
// 12 h), the turning points of the altitude and its crossings of each
// event altitude are found; every instant is refined by Newton's method,
// kept inside its bracket, until it moves less than a second. Between two
// turning points the altitude is monotonic, so a crossing is found wherever
// the altitude's side of the event altitude changes, and a pair of them
// where a turning point reaches across it. The events go to rings, one per
// kind, that keep the last few days. Internal to the rise and set search.

#include <array>
#include <cstddef>
#include <cstdint>

#include "astrotab/engine.h"
#include "astrotab/riseset.h"
#include "riseset/place_track.h"

namespace astrotab {

// The altitudes of the search: the standard altitude of rise and set, then
// the twilights (the Sun only).
inline constexpr int kHorizon = 0;
inline constexpr int kMaxAltitudes = 1 + kTwilightKinds;

// The sky at one instant, for one observer.
struct SkySample {
  double t = 0.0;
  double hourAngle = 0.0;           // local, hours, [-12, 12)
  double lowerHourAngle = 0.0;      // from the lower meridian, hours, [-12, 12)
  double greenwichHourAngle = 0.0;  // hours, [-12, 12)
  double hourAngleRate = 0.0;       // hours per day
  double sinAltitude = 0.0;         // of the geocentric altitude of the centre
  double sinAltitudeRate = 0.0;     // per day
  double dec = 0.0;                 // degrees
  double horizParallax = 0.0;       // seconds of arc
  double sinStandardAltitude = 0.0;  // of hp - sd - 34'
  double sinDec = 0.0, cosDec = 1.0, sinHourAngle = 0.0, cosHourAngle = 1.0;
};

enum class SkyEventType : int16_t {
  kGreenwichTransit,
  kUpperTransit,
  kLowerTransit,
  kUp,    // the altitude comes up to an event altitude
  kDown,  // ... goes down to it
};

struct SkyEvent {
  double t = 0.0;
  bool converged = true;
  double azimuth = 0.0;        // degrees (crossings)
  double dec = 0.0;            // degrees (upper transits)
  double horizParallax = 0.0;  // seconds of arc (upper transits)
  uint8_t above = 0;           // lower transits: bit a set when above event altitude a
};

// The events of one kind in time order; the oldest are dropped.
class EventRing {
 public:
  static constexpr int kCapacity = 64;  // a power of two
  static constexpr size_t kMask = kCapacity - 1;
  void Clear() { count_ = 0; }
  void Add(const SkyEvent& event);
  int Size() const { return count_ < kCapacity ? count_ : kCapacity; }
  // The k-th kept event, 0 the oldest kept.
  const SkyEvent& At(int k) const;
  // Whether events before t may have been dropped.
  bool LostBefore(double t) const;

 private:
  std::array<SkyEvent, kCapacity> events_{};
  int count_ = 0;  // events added since the last Clear
};

class SkyScan {
 public:
  SkyScan(const Observer& observer, bool twilight);

  // A search from the interval that holds instant t, the rings emptied.
  Status Begin(Engine& engine, PlaceTrack& track, double t);
  // Searches every interval that begins before t.
  Status ScanUntil(Engine& engine, PlaceTrack& track, double t);
  // The start of the first interval not searched yet.
  double Position() const { return position_; }
  double Start() const { return start_; }

  // The sky at instant t.
  Status Sample(Engine& engine, PlaceTrack& track, double t, SkySample& sample) const;
  // Whether the object stands above event altitude a in a sample.
  bool Above(const SkySample& sample, int a) const { return Excess(sample, a) > 0.0; }

  const EventRing& Ring(SkyEventType type, int altitude = kHorizon) const {
    return rings_[RingIndex(type, altitude)];
  }
  int Altitudes() const { return altitudes_; }
  const Observer& GetObserver() const { return observer_; }
  bool Twilight() const { return altitudes_ > 1; }

 private:
  // The sine of the altitude minus that of event altitude a.
  double Excess(const SkySample& sample, int a) const;
  Status ScanInterval(Engine& engine, PlaceTrack& track, const SkySample& a, const SkySample& b);
  Status Transits(Engine& engine, PlaceTrack& track, const SkySample& a, const SkySample& b);
  Status Crossings(Engine& engine, PlaceTrack& track, const SkySample& a, const SkySample& b);
  Status AddCrossing(Engine& engine, PlaceTrack& track, int altitude, const SkySample& a, const SkySample& b);
  double Azimuth(const SkySample& sample) const;
  // The instant near t (between the samples a and b, whose side of event
  // altitude k says rising or setting) at which an object of the
  // declination of t stands at that altitude, at the hour-angle rate of t;
  // NaN where it does not reach it.
  double HourAngleEstimate(const SkySample& a, const SkySample& b, int k, double t) const;
  static size_t RingIndex(SkyEventType type, int altitude);

  static constexpr int kTransitRings = 3;

  Observer observer_;
  double sinLatitude_ = 0.0;
  double cosLatitude_ = 1.0;
  double longitudeHours_ = 0.0;
  int altitudes_ = 1;
  std::array<double, kMaxAltitudes> sinAltitudes_{};  // twilights; the horizon's follows the place
  double start_ = 0.0;
  double position_ = 0.0;
  int64_t positionIndex_ = 0;  // position_ in intervals
  SkySample last_;  // the sample at position_
  std::array<EventRing, kTransitRings + 2 * kMaxAltitudes> rings_{};  // transits, then up and down by altitude
};

}  // namespace astrotab
