#include "riseset/twilight.h"

#include <cstddef>

namespace astrotab {

namespace {

void SetKind(EventKind kind, TwilightEvent& event) {
  event.kind = kind;
  event.jd = 0.0;
}

void SetTime(double instant, TwilightEvent& event) {
  event.kind = EventKind::kOccurs;
  event.jd = instant;
}

}  // namespace

void TwilightFirstEstimates(const DayContext& context, double transitDec, double hourAngleRate,
                            TwilightWork& work) {
  for (size_t i = 0; i < kTwilightKinds; ++i) {
    work.rate[i] = hourAngleRate;
    const double cosine =
        ClampedCosine(HourAngleCosine(context.constants.depressionSines[i], transitDec, context.constants));
    work.halfArc[i] = HalfArc(cosine, work.rate[i]);
  }
}

void MorningTwilightAfterPolarDay(RiseSetDay& day) {
  for (TwilightEvent& event : day.morning) SetKind(EventKind::kAlwaysUp, event);
}

void MorningTwilight(DayContext& context, Crossing riseCrossing, TwilightWork& work, RiseSetDay& day) {
  for (size_t i = 0; i < kTwilightKinds; ++i) {
    double dec = 0.0;
    DeclinationAt(context, context.localTransit - work.halfArc[i], dec, work.rate[i]);
    const double cosine = HourAngleCosine(context.constants.depressionSines[i], dec, context.constants);
    work.morningCosine[i] = cosine;
    TwilightEvent& event = day.morning[i];
    switch (ClassifyCosine(cosine)) {
      case Crossing::kCrosses:
        SetTime(context.localTransit - HalfArc(cosine, work.rate[i]), event);
        break;
      case Crossing::kStaysAbove:
        SetKind(riseCrossing == Crossing::kCrosses ? EventKind::kAllNight : EventKind::kAboveDepression, event);
        break;
      case Crossing::kStaysBelow:
        SetKind(riseCrossing == Crossing::kCrosses ? EventKind::kAllNight : EventKind::kBelowDepression, event);
        break;
    }
  }
}

void EveningTwilight(DayContext& context, Crossing setCrossing, TwilightWork& work, RiseSetDay& day) {
  for (size_t i = 0; i < kTwilightKinds; ++i) {
    double dec = 0.0;
    DeclinationAt(context, context.localTransit + work.halfArc[i], dec, work.rate[i]);
    const double cosine = HourAngleCosine(context.constants.depressionSines[i], dec, context.constants);
    TwilightEvent& event = day.evening[i];
    if (setCrossing != Crossing::kCrosses) {
      SetKind(EventKind::kAlwaysUp, event);
      continue;
    }
    switch (ClassifyCosine(cosine)) {
      case Crossing::kCrosses:
        SetTime(context.localTransit + HalfArc(cosine, work.rate[i]), event);
        break;
      case Crossing::kStaysAbove:
        SetKind(EventKind::kAllNight, event);
        break;
      case Crossing::kStaysBelow:
        // At odds with the set just found; reported as the Sun staying
        // above the depression.
        SetKind(EventKind::kAboveDepression, event);
        break;
    }
  }
}

void EveningTwilightWithoutRise(const DayContext& context, const TwilightWork& work, RiseSetDay& day) {
  for (size_t i = 0; i < kTwilightKinds; ++i) {
    const double cosine = work.morningCosine[i];
    TwilightEvent& event = day.evening[i];
    switch (ClassifyCosine(cosine)) {
      case Crossing::kCrosses:
        SetTime(context.localTransit + HalfArc(cosine, work.rate[i]), event);
        break;
      case Crossing::kStaysAbove:
        SetKind(EventKind::kAboveDepression, event);
        break;
      case Crossing::kStaysBelow:
        SetKind(EventKind::kBelowDepression, event);
        break;
    }
  }
}

}  // namespace astrotab
