#pragma once
// The F8 command: the daily configuration table at the start instant (TDT),
// each record to the screen and to the output file while it is open, then
// the pause. An instant outside the window of the tables gives the engine's
// message, the title and headings, no line, and the pause.

#include "menu/session.h"
#include "tables/daily_configuration_table.h"

namespace astrotab {

void DailyConfigurationReport(Session& session);

}  // namespace astrotab
