#include "menu/positions_report.h"

#include <array>
#include <cmath>
#include <string>

#include "catalog/object_lookup.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/records.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/precession_nutation.h"
#include "format/angle_format.h"
#include "format/astronomical_constants.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "menu/engine_messages.h"
#include "menu/object_question.h"

namespace astrotab {

namespace {

enum class Choice { kApparent = 1, kAstrometric = 2, kHeliocentric = 3, kBarycentric = 4 };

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

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNameNotFound[] = " Name not found.  Try again.";
constexpr char kImpossible[] = " Impossible coordinate request!  Try again.";
constexpr char kSolarSystemOnly[] = " Choice is for solar system objects only.";

constexpr char kApparentTitle[] = "Apparent Places of ";
constexpr char kAstrometricTitle[] = "Astrometric Places of ";
constexpr char kHeliocentricTitle[] = "Heliocentric Coordinates of ";
constexpr char kBarycentricTitle[] = "Barycentric Coordinates of ";
constexpr char kUnitMarks[] = "°  '  \"";
constexpr char kPlaceColumns[] = "Julian Date   Year Mon Da  h  m  s    h  m  s";
constexpr char kHeliocentricColumns[] = "Julian Date    Year Mon Da  h  m  s";
constexpr char kBarycentricColumns[] = "Julian Date   Year Mon Da  h  m  s";

void WriteChoiceBox() {
  for (const char* line : kChoiceBox) WriteScreenRecord(Record().At(kChoiceBoxColumn, line));
}

// The choice box until F1..F4 (a choice) or F5 (leave: nothing).
bool AskChoice(Choice& choice) {
  if (MenuKeyHeld()) return false;  // pressed at the pause: that command runs next
  WriteChoiceBox();
  const ResumeDrawing redraw(WriteChoiceBox);  // back from Ctrl+Z: the box again
  KeyStroke key;
  do {
    key = ReadKey();
  } while (key.scanCode < ScanF(1) || key.scanCode > ScanF(5));
  if (key.scanCode == ScanF(5)) return false;
  choice = static_cast<Choice>(key.scanCode - ScanF(1) + 1);
  return true;
}

// The message for a choice the object cannot have, or nothing.
const char* CombinationError(Choice choice, int16_t objectCode) {
  const bool geocentric = choice == Choice::kApparent || choice == Choice::kAstrometric;
  if ((objectCode == kEarth && geocentric) || (objectCode == kSun && choice == Choice::kHeliocentric)) {
    return kImpossible;
  }
  if (objectCode < 0 && !geocentric) return kSolarSystemOnly;
  return nullptr;
}

std::string ObjectName(const ObjectDescriptor& object) {
  return Cp437ToUtf8(std::string_view(object.objectName.data(), object.objectName.size()));
}

void WriteHeadings(OutputFile& file, Choice choice, const ObjectDescriptor& object) {
  const bool body = object.objectCode >= 0;
  Record title;
  Record first;
  Record second;
  first.At(13, "Date").At(31, "Time");
  switch (choice) {
    case Choice::kApparent:
    case Choice::kAstrometric:
      title.At(choice == Choice::kApparent ? 28 : 26,
               std::string(choice == Choice::kApparent ? kApparentTitle : kAstrometricTitle) + ObjectName(object));
      first.At(43, "RA").At(59, "Dec");
      second.At(3, kPlaceColumns).At(56, kUnitMarks);
      if (body) {
        first.At(71, "Dist");
        second.Append("        AU");
      }
      break;
    case Choice::kHeliocentric:
      title.At(23, std::string(kHeliocentricTitle) + ObjectName(object));
      first.At(43, "Long").At(59, "Lat").At(71, "Dist");
      second.At(3, kHeliocentricColumns).At(43, kUnitMarks).At(58, kUnitMarks).At(72, "AU");
      break;
    case Choice::kBarycentric:
      title.At(23, std::string(kBarycentricTitle) + ObjectName(object));
      first.At(46, "X").At(60, "Y").At(74, "Z");
      second.At(3, kBarycentricColumns).At(46, "au").At(60, "au").At(74, "au");
      break;
  }
  WriteTableRecord(file, title);
  WriteTableRecord(file, first);
  WriteTableRecord(file, second);
  RepeatAsColumnHeadings(2);
}

// The geocentric place of the object at jd (TDT): right ascension,
// declination and, for a body, the distance.
Status PlaceColumns(Session& session, Choice choice, const Target& target, double jd, Record& line) {
  const PlaceKind kind = choice == Choice::kApparent ? PlaceKind::kApparent : PlaceKind::kAstrometric;
  const Result<Place> place = session.engine.PlaceOf(target, jd, kind);
  if (!place.Ok()) return place.status;
  line.At(38, FormatSexagesimal(place.value.raHours, kRightAscensionField))
      .At(53, FormatSexagesimal(place.value.decDeg, kDeclinationField));
  if (std::holds_alternative<Body>(target)) line.At(67, FormatFixed(place.value.distanceAu, 12, 7));
  return Status::kOk;
}

// Heliocentric ecliptic longitude, latitude and radius vector of date at jd (TDB).
Status HeliocentricColumns(Session& session, Body body, double jd, Record& line) {
  const Result<StateVector> state = session.engine.Position(body, jd, Origin::kSun);
  if (!state.Ok()) return state.status;
  // From the mean equator and equinox of J2000.0 to those of the date, then
  // about the equinox onto the mean ecliptic of the date.
  const Vector3 ofDate = session.engine.Precess(kJ2000, state.value.position, jd);
  const double t = (jd - kJ2000) / kDaysPerJulianCentury;
  const double obliquity = MeanObliquity(t) / 3600.0 * kRadiansPerDegree;
  const double x = ofDate[0];
  const double y = ofDate[1] * std::cos(obliquity) + ofDate[2] * std::sin(obliquity);
  const double z = -ofDate[1] * std::sin(obliquity) + ofDate[2] * std::cos(obliquity);
  const double r = std::sqrt(x * x + y * y + z * z);
  const double latitude = r > 0.0 ? std::asin(z / r) : 0.0;
  const double longitude = std::atan2(y, x);
  line.At(38, FormatSexagesimal(longitude, kEclipticLongitudeField))
      .At(53, FormatSexagesimal(latitude, kEclipticLatitudeField));
  line.At(67, FormatFixed(r, 12, 7));
  return Status::kOk;
}

// Barycentric rectangular coordinates at jd (TDB), J2000.0 equator and equinox.
Status BarycentricColumns(Session& session, Body body, double jd, Record& line) {
  const Result<StateVector> state = session.engine.Position(body, jd, Origin::kBarycentre);
  if (!state.Ok()) return state.status;
  const Vector3& position = state.value.position;
  line.At(37, FormatFixed(position[0], 14, 7)).At(51, FormatFixed(position[1], 14, 7));
  line.At(65, FormatFixed(position[2], 14, 7));
  return Status::kOk;
}

// One data line. Returns kOk when it was written; otherwise no line: the
// date lies outside the tables or the object has no place, for the caller
// to say.
Status WriteDataLine(Session& session, Choice choice, const Target& target, double jd) {
  Record line;
  Status status = Status::kOk;
  switch (choice) {
    case Choice::kApparent:
    case Choice::kAstrometric:
      status = PlaceColumns(session, choice, target, jd, line);
      break;
    case Choice::kHeliocentric:
      status = HeliocentricColumns(session, std::get<Body>(target), jd, line);
      break;
    case Choice::kBarycentric:
      status = BarycentricColumns(session, std::get<Body>(target), jd, line);
      break;
  }
  if (status != Status::kOk) return status;
  std::string dateColumns;
  DateTimeColumns(jd, dateColumns);
  line.At(2, dateColumns);
  WriteTableRecord(session.outputFile, line);
  return Status::kOk;
}

}  // namespace

void PositionsReport(Session& session) {
  session.engine.SetAccuracy(Accuracy::kFull);
  Choice choice = Choice::kApparent;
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
  const double step = IntervalInDays(values.interval, start.form);
  const Result<Target> target = TargetOf(session.catalog.page, object.objectCode);
  WriteHeadings(session.outputFile, choice, object);
  double jd = start.jd;
  for (int line = 1; line <= values.lineCount; ++line) {
    const Status status = target.Ok() ? WriteDataLine(session, choice, target.value, jd) : target.status;
    if (status == Status::kNoPlace) WriteNoPlaceMessage(object);
    WriteWindowMessage(status);
    if (status != Status::kOk) break;
    jd += step;
  }
  Pause(session.outputFile);
}

}  // namespace astrotab
