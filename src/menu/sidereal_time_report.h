#pragma once

#include "menu/session.h"

namespace astrotab {

// The F5 command: Greenwich apparent and mean and local apparent sidereal
// time at the tabulation instants, taken as UT.
void SiderealTimeReport(Session& session);

}  // namespace astrotab
