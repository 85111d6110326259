#include "riseset/twilight.h"

#include <cstddef>
#include <string_view>

namespace astrotab {

namespace {

constexpr double kHoursPerDay = 24.0;

// Marks in place of a twilight time.
// No rise (morning) or no set of its own (evening): the Sun stays up.
constexpr std::string_view kSunUpMark = "** **";
// The Sun does not go down to the depression: twilight lasts all night.
constexpr std::string_view kAllNightMark = "// //";
// The Sun stays above the depression (it neither rises nor sets, or did not set).
constexpr std::string_view kAboveDepressionMark = "-- --";
// The Sun stays below the depression all day.
constexpr std::string_view kBelowDepressionMark = "## ##";

constexpr size_t kEvening = kTwilightKinds;

void SetText(std::string_view text, TwilightText& field) {
  field.fill(' ');
  for (size_t i = 0; i < text.size() && i + 1 < field.size(); ++i) field[i] = text[i];
}

// The clock time (hours modulo 24, no day mark) of a twilight instant.
void SetTime(double instant, double localMidnight, TwilightText& field) {
  SetText(HoursMinutesText((instant - localMidnight) * kHoursPerDay), field);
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
  for (size_t i = 0; i < kTwilightKinds; ++i) SetText(kSunUpMark, day.twilight[i]);
}

void MorningTwilight(DayContext& context, Crossing riseCrossing, TwilightWork& work, RiseSetDay& day) {
  for (size_t i = 0; i < kTwilightKinds; ++i) {
    double dec = 0.0;
    DeclinationAt(context, context.localTransit - work.halfArc[i], dec, work.rate[i]);
    const double cosine = HourAngleCosine(context.constants.depressionSines[i], dec, context.constants);
    work.morningCosine[i] = cosine;
    TwilightText& text = day.twilight[i];
    switch (ClassifyCosine(cosine)) {
      case Crossing::kCrosses:
        SetTime(context.localTransit - HalfArc(cosine, work.rate[i]), context.localMidnight, text);
        break;
      case Crossing::kStaysAbove:
        SetText(riseCrossing == Crossing::kCrosses ? kAllNightMark : kAboveDepressionMark, text);
        break;
      case Crossing::kStaysBelow:
        SetText(riseCrossing == Crossing::kCrosses ? kAllNightMark : kBelowDepressionMark, text);
        break;
    }
  }
}

void EveningTwilight(DayContext& context, Crossing setCrossing, TwilightWork& work, RiseSetDay& day) {
  for (size_t i = 0; i < kTwilightKinds; ++i) {
    double dec = 0.0;
    DeclinationAt(context, context.localTransit + work.halfArc[i], dec, work.rate[i]);
    const double cosine = HourAngleCosine(context.constants.depressionSines[i], dec, context.constants);
    TwilightText& text = day.twilight[kEvening + i];
    if (setCrossing != Crossing::kCrosses) {
      SetText(kSunUpMark, text);
      continue;
    }
    switch (ClassifyCosine(cosine)) {
      case Crossing::kCrosses:
        SetTime(context.localTransit + HalfArc(cosine, work.rate[i]), context.localMidnight, text);
        break;
      case Crossing::kStaysAbove:
        SetText(kAllNightMark, text);
        break;
      case Crossing::kStaysBelow:
        SetText(kAboveDepressionMark, text);
        break;
    }
  }
}

void EveningTwilightWithoutRise(const DayContext& context, const TwilightWork& work, RiseSetDay& day) {
  for (size_t i = 0; i < kTwilightKinds; ++i) {
    const double cosine = work.morningCosine[i];
    TwilightText& text = day.twilight[kEvening + i];
    switch (ClassifyCosine(cosine)) {
      case Crossing::kCrosses:
        SetTime(context.localTransit + HalfArc(cosine, work.rate[i]), context.localMidnight, text);
        break;
      case Crossing::kStaysAbove:
        SetText(kAboveDepressionMark, text);
        break;
      case Crossing::kStaysBelow:
        SetText(kBelowDepressionMark, text);
        break;
    }
  }
}

}  // namespace astrotab
