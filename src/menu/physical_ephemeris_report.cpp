#include "menu/physical_ephemeris_report.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/object_lookup.h"
#include "menu/object_question.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "ephemeris/ephemeris_position.h"
#include "format/julian_date.h"
#include "format/record.h"
#include "menu/engine_messages.h"
#include "menu/menu_table_sink.h"
#include "tables/physical_table.h"

namespace astrotab {

namespace {

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNotAPlanet[] = " Object must be a planet.";
constexpr char kNotTheEarth[] = " Cannot compute Physical Ephemeris of Earth.";
constexpr char kNameNotFound[] = " Name not found.  Try again.";
constexpr char kChoicePrompt[] = " Choose: Illumination or Rotation: ";
constexpr size_t kLongestChoiceAnswer = 128;  // only its first character counts

using Table = PhysicalTableKind;

// The body named by the user; false for a blank answer (back to the menu).
// The Sun, stars, the Earth and unknown names are answered and asked again.
bool AskBody(Session& session, ObjectDescriptor& object) {
  for (;;) {
    const Name8 name = TypedName(AskLine(kNamePrompt, kLongestNameAnswer, LineKind::kObjectName));
    if (CountNonBlank(name) == 0) return false;
    LookupAndReport(session, name, object);
    const char* message = nullptr;
    if (object.objectCode <= kSun) {
      message = kNotAPlanet;
    } else if (object.objectCode == kEarth) {
      message = kNotTheEarth;
    } else if (object.objectCode == kObjectNotFound) {
      message = kNameNotFound;
    }
    if (message == nullptr) return true;
    WriteScreenRecord(message);
    Pause(session.outputFile);
  }
}

// The table asked for: "I" or "i" first on the line for illumination, any
// other answer (a blank line too) for rotation.
Table AskTable() {
  WriteScreenRecord(kChoicePrompt);
  ShowCursor();
  const std::string answer = ReadTypedLine(kLongestChoiceAnswer);
  HideCursor();
  const char first = answer.empty() ? ' ' : answer[0];
  return first == 'I' || first == 'i' ? Table::kIllumination : Table::kRotation;
}

}  // namespace

// The dialogue (name, then table), the title and headings, one line per
// instant from the start date at the interval (dynamical time), the pause.
void PhysicalEphemerisReport(Session& session) {
  session.engine.SetAccuracy(kPhysicalAccuracy);
  ObjectDescriptor object;
  if (!AskBody(session, object)) return;
  const Body body = static_cast<Body>(object.objectCode);

  const InitialValues& values = session.initialValues;
  const TypedDate start = session.StartDate();
  const double step = IntervalInDays(values.interval, start.form);
  const Table table = AskTable();

  MenuTableSink sink(session.outputFile);
  const Tabulation dates{start.jd, step, values.lineCount};
  WriteWindowMessage(PhysicalTable(session.engine, body, object, table, dates, sink));
  Pause(session.outputFile);
}

}  // namespace astrotab
