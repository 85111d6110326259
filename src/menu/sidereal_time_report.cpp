#include "menu/sidereal_time_report.h"

#include <string>

#include "console/pause.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "menu/menu_table_sink.h"
#include "tables/sidereal_time_table.h"

namespace astrotab {

void SiderealTimeReport(Session& session) {
  session.engine.SetAccuracy(kSiderealTimeAccuracy);
  InitialValues& values = session.initialValues;
  const TypedDate start = session.StartDate();
  MenuTableSink sink(session.outputFile);
  SiderealTimeTable(session.engine, values.longitude,
                    Tabulation{start.jd, IntervalInDays(values.interval, start.form), values.lineCount}, sink);
  // The longitude is kept as the heading showed it (brought within one turn).
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(values.longitude, 0.0, longitudeText, latitudeText);
  Pause(session.outputFile);
}

}  // namespace astrotab
