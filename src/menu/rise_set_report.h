#pragma once

#include "menu/session.h"

namespace astrotab {

// The F6 command "Rise & Set Times": day by day from the start date, the
// Greenwich transit of one object and its rise, local transit and set for
// the observer of the initial values, in zone time; for the Sun the table
// of civil, nautical and astronomical twilight on request.
void RiseSetReport(Session& session);

}  // namespace astrotab
