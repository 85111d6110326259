#pragma once

#include "menu/session.h"

namespace astrotab {

// The F4 command: the illumination table (light time, magnitudes, diameter,
// illuminated fraction, phase angle, defect) or the rotation table (sub-Earth
// and sub-solar points, the sub-solar point and the north pole on the disk)
// of a planet or the Moon at the tabulation instants.
void PhysicalEphemerisReport(Session& session);

}  // namespace astrotab
