#pragma once
// Twilight of the Sun inside the day step: the instants at which its centre
// comes up to, or goes down to, 6, 12 and 18 degrees below the horizon.
// Internal to the day step.

#include <array>

#include "riseset/day_context.h"
#include "astrotab/riseset.h"

namespace astrotab {

// Working values of one day, by twilight kind.
struct TwilightWork {
  std::array<double, kTwilightKinds> rate{};      // revolutions of the hour angle per day
  std::array<double, kTwilightKinds> halfArc{};   // days, the first estimate
  std::array<double, kTwilightKinds> morningCosine{};
};

// First estimates from the declination at the local transit (degrees), at
// the day's hour-angle rate.
void TwilightFirstEstimates(const DayContext& context, double transitDec, double hourAngleRate,
                            TwilightWork& work);

// Morning of a day on which the Sun was up at the end of the previous day
// (no rise): the Sun stays up.
void MorningTwilightAfterPolarDay(RiseSetDay& day);

// Morning twilight when the rise was looked for; riseCrossing classifies the
// unclamped hour-angle cosine of the rise.
void MorningTwilight(DayContext& context, Crossing riseCrossing, TwilightWork& work, RiseSetDay& day);

// Evening twilight after a set was looked for (the Sun had risen or was up);
// setCrossing classifies the unclamped hour-angle cosine of the set.
void EveningTwilight(DayContext& context, Crossing setCrossing, TwilightWork& work, RiseSetDay& day);

// Evening twilight of a day on which the Sun did not rise: the morning's
// cosines mirrored about the transit.
void EveningTwilightWithoutRise(const DayContext& context, const TwilightWork& work, RiseSetDay& day);

}  // namespace astrotab
