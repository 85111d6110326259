#include "menu/rise_set_report.h"

#include "catalog/object_lookup.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/records.h"
#include "menu/engine_messages.h"
#include "menu/menu_table_sink.h"
#include "menu/object_question.h"
#include "tables/rise_set_table.h"

namespace astrotab {

namespace {

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNameNotFound[] = " Name not found.  Try again.";
// The search's failures that the engine has not told the user about.
constexpr char kNoPlace[] = " No place can be formed for this object.";
constexpr char kNotSettled[] = " An event's iteration did not settle; the table ends here.";

constexpr char kTwilightQuestion[] = " Would you like to see the times of twilight?";
constexpr char kTwilightKeys[] = " If so, press F1.  If not, press F2...";

// F1 shows the table (and copies it to the output file); F2 declines.
bool WantsTwilight() {
  WriteScreenRecord(kTwilightQuestion);
  WriteScreenRecord(kTwilightKeys);
  for (;;) {
    const KeyStroke key = ReadKey();
    if (key.scanCode == ScanF(1)) return true;
    if (key.scanCode == ScanF(2)) return false;
  }
}

// The message for a failure of the search.
void ReportDayFailure(Status status) {
  WriteWindowMessage(status);
  if (status == Status::kNoPlace || status == Status::kUnknownTarget) WriteScreenRecord(kNoPlace);
  if (status == Status::kNotConverged) WriteScreenRecord(kNotSettled);
}

}  // namespace

void RiseSetReport(Session& session) {
  session.engine.SetAccuracy(kRiseSetAccuracy);
  ObjectDescriptor object;
  if (!AskObjectName(session, kNamePrompt, kNameNotFound, object)) return;

  const InitialValues& values = session.initialValues;
  OutputFile& file = session.outputFile;
  const Result<Target> target = TargetOf(session.catalog.page, object.objectCode);
  const RiseSetSite site{values.latitude, values.longitude, static_cast<double>(values.timeZone)};
  MenuTableSink sink(file);
  TwilightDays days;
  const bool twilight = HasTwilight(target);
  const Status status = RiseSetTable(session.engine, object, target, session.StartDate().jd, values.lineCount, site,
                                     twilight, sink, days);
  if (status != Status::kOk) {
    ReportDayFailure(status);
    Pause(file);
    return;
  }
  if (twilight) {
    if (!WantsTwilight()) return;
    MenuTableSink screen(file, MenuTableSink::Copy::kScreenOnly);
    TwilightTable(days, screen);
    if (file.IsOpen()) {
      MenuTableSink copy(file, MenuTableSink::Copy::kFileOnly);
      TwilightTable(days, copy);
    }
  }
  Pause(file);
}

}  // namespace astrotab
