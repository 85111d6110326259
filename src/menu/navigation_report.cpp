#include "menu/navigation_report.h"

#include "catalog/object_lookup.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "format/julian_date.h"
#include "menu/engine_messages.h"
#include "menu/menu_table_sink.h"
#include "menu/object_question.h"
#include "tables/navigation_table.h"

namespace astrotab {

namespace {

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNameNotFound[] = " Name not found. Try again.";
constexpr char kAllNeedsCatalogOne[] = " 'ALL' option requires Catalog 1.";

// The answers that ask for the whole list; any other spelling is a name.
constexpr Name8 kAllUpper = ToName8("ALL");
constexpr Name8 kAllLower = ToName8("all");

// The object question: a name (looked up until found), "ALL" for the list,
// or a blank answer; false when the command ends here.
bool AskObjectOrAll(Session& session, NavigationChoice& choice) {
  for (;;) {
    const Name8 name = TypedName(AskLine(kNamePrompt, kLongestNameAnswer, LineKind::kObjectName));
    if (CountNonBlank(name) == 0) return false;
    if (name == kAllUpper || name == kAllLower) {
      if (session.catalog.page.catalogNumber != kNavigationCatalog) {
        WriteScreenRecord(kAllNeedsCatalogOne);
        Pause(session.outputFile);
        return false;
      }
      choice.all = true;
      return true;
    }
    LookupAndReport(session, name, choice.named);
    if (choice.named.objectCode != kObjectNotFound) {
      choice.all = false;
      return true;
    }
    WriteScreenRecord(kNameNotFound);
    Pause(session.outputFile);
  }
}

}  // namespace

void NavigationReport(Session& session) {
  session.engine.SetAccuracy(kNavigationAccuracy);
  NavigationChoice choice;
  if (!AskObjectOrAll(session, choice)) return;

  const InitialValues& values = session.initialValues;
  const double jdUt = session.StartDate().jd;
  MenuTableSink sink(session.outputFile);
  WriteWindowMessage(
      NavigationTable(session.engine, session.catalog, choice, jdUt, values.latitude, values.longitude, sink));
  Pause(session.outputFile);
}

}  // namespace astrotab
