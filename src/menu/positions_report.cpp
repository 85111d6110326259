#include "menu/positions_report.h"

#include <array>

#include "catalog/object_lookup.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/records.h"
#include "format/julian_date.h"
#include "format/record.h"
#include "menu/engine_messages.h"
#include "menu/menu_table_sink.h"
#include "menu/object_question.h"
#include "tables/positions_table.h"

namespace astrotab {

namespace {

constexpr int kChoiceBoxColumn = 19;
constexpr std::array<const char*, 11> kChoiceBox = {
    "╔════╤═════════════════════════════════════╗",
    "║ F1 │ Apparent geocentric coordinates     ║",
    "╟────┼─────────────────────────────────────╢",
    "║ F2 │ Astrometric geocentric coordinates  ║",
    "╟────┼─────────────────────────────────────╢",
    "║ F3 │ Heliocentric coordinates            ║",
    "╟────┼─────────────────────────────────────╢",
    "║ F4 │ Barycentric rectangular coordinates ║",
    "╟────┼─────────────────────────────────────╢",
    "║ F5 │ Leave Position calculation          ║",
    "╚════╧═════════════════════════════════════╝"};
// The kinds of the box, F1 to F4.
constexpr std::array<PositionsKind, 4> kChoices = {PositionsKind::kApparent, PositionsKind::kAstrometric,
                                                   PositionsKind::kHeliocentric, PositionsKind::kBarycentric};

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNameNotFound[] = " Name not found.  Try again.";
constexpr char kImpossible[] = " Impossible coordinate request!  Try again.";
constexpr char kSolarSystemOnly[] = " Choice is for solar system objects only.";

void WriteChoiceBox() {
  for (const char* line : kChoiceBox) WriteScreenRecord(Record().At(kChoiceBoxColumn, line));
}

// The choice box until F1..F4 (a choice) or F5 (leave: nothing).
bool AskChoice(PositionsKind& choice) {
  if (MenuKeyHeld()) return false;  // pressed at the pause: that command runs next
  WriteChoiceBox();
  const ResumeDrawing redraw(WriteChoiceBox);  // back from Ctrl+Z: the box again
  KeyStroke key;
  do {
    key = ReadKey();
  } while (key.scanCode < ScanF(1) || key.scanCode > ScanF(5));
  if (key.scanCode == ScanF(5)) return false;
  choice = kChoices[static_cast<size_t>(key.scanCode - ScanF(1))];
  return true;
}

// The message for a choice the object cannot have, or nothing.
const char* CombinationError(PositionsKind choice, int16_t objectCode) {
  switch (RefusalOf(choice, objectCode)) {
    case PositionsRefusal::kImpossible: return kImpossible;
    case PositionsRefusal::kSolarSystemOnly: return kSolarSystemOnly;
    case PositionsRefusal::kNone: break;
  }
  return nullptr;
}

}  // namespace

void PositionsReport(Session& session) {
  session.engine.SetAccuracy(kPositionsAccuracy);
  PositionsKind choice = PositionsKind::kApparent;
  ObjectDescriptor object;
  for (;;) {
    if (!AskChoice(choice)) return;
    if (!AskObjectName(session, kNamePrompt, kNameNotFound, object)) return;
    const char* error = CombinationError(choice, object.objectCode);
    if (error == nullptr) break;
    WriteScreenRecord(error);
    Pause(session.outputFile);
  }

  const InitialValues& values = session.initialValues;
  const TypedDate start = session.StartDate();
  const Tabulation dates{start.jd, IntervalInDays(values.interval, start.form), values.lineCount};
  MenuTableSink sink(session.outputFile);
  const Status status =
      PositionsTable(session.engine, choice, object, TargetOf(session.catalog.page, object.objectCode), dates, sink);
  if (status == Status::kNoPlace) WriteNoPlaceMessage(object);
  WriteWindowMessage(status);
  Pause(session.outputFile);
}

}  // namespace astrotab
