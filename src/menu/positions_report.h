#pragma once

#include "menu/session.h"

namespace astrotab {

// The F3 command: apparent, astrometric, heliocentric or barycentric
// coordinates of one object at the tabulation instants.
void PositionsReport(Session& session);

}  // namespace astrotab
