#include "astrotab/almanac.h"

namespace astrotab {

// The event columns wait for the exact rise and set search of the library;
// until it serves them every column says that nothing was computed.
Status ComputeAlmanacEvents(Engine& /*engine*/, double /*firstDayJdUt*/, AlmanacEvents& events) {
  for (size_t row = 0; row < kAlmanacLatitudes.size(); ++row) {
    events.latitudes[row] = AlmanacLatitudeEvents{};
    events.latitudes[row].latitude = kAlmanacLatitudes[row];
  }
  return Status::kOk;
}

}  // namespace astrotab
