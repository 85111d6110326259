#include "menu/daily_configuration_report.h"

#include "console/pause.h"
#include "format/julian_date.h"
#include "menu/engine_messages.h"
#include "menu/menu_table_sink.h"

namespace astrotab {

void DailyConfigurationReport(Session& session) {
  session.engine.SetAccuracy(kDailyConfigurationAccuracy);
  const double t = session.StartDate().jd;
  MenuTableSink sink(session.outputFile);
  WriteWindowMessage(DailyConfigurationTable(session.engine, session.catalog, t, sink));
  Pause(session.outputFile);
}

}  // namespace astrotab
