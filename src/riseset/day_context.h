#pragma once
// What the events of one day share: the local transit and the way the
// object's declination is known at an event estimate. Internal to the day
// step and its twilight.

#include "astrotab/riseset.h"

namespace astrotab {

struct DayContext {
  Engine& engine;
  const RiseSetConstants& constants;
  const RiseSetRun& run;
  double localTransit = 0.0;   // JD
  double localMidnight = 0.0;  // JD
  double transitRa = 0.0;      // hours at the local transit (fast bodies only)
  Status status = Status::kOk;  // the first failure of a place at an event estimate
};

// Declination (degrees) at an event estimate t (JD). A fast body gets its
// place at t, and rate (revolutions per day) the hour-angle rate implied by
// the change of right ascension since the local transit; other objects
// follow the day's declination rate from the previous transit, and rate is
// left alone. A place outside the tables is recorded in context.status
// (the engine has said so), and the day cannot be reported.
void DeclinationAt(DayContext& context, double t, double& dec, double& rate);

// Cosine of the hour angle at which an object of declination dec (degrees)
// stands at the altitude whose sine is altitudeSine; outside -1 .. 1 when it
// never does.
double HourAngleCosine(double altitudeSine, double dec, const RiseSetConstants& constants);

// Half the arc between the two crossings of an hour-angle cosine, days.
double HalfArc(double cosine, double rate);

// Whether an hour-angle cosine gives a crossing, or the object stays above or
// below that altitude (a cosine that is not a number counts as below).
enum class Crossing { kCrosses, kStaysAbove, kStaysBelow };
Crossing ClassifyCosine(double cosine);

// The cosine of a first estimate, kept off the ends so that the arc stays
// finite for an object that does not cross at transit.
double ClampedCosine(double cosine);

}  // namespace astrotab
