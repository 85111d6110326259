#pragma once

namespace astrotab {

// The F3 command: apparent, astrometric, heliocentric or barycentric
// coordinates of one object at the tabulation instants.
void PositionsReport();

}  // namespace astrotab
