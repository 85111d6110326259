#include "menu/navigation_report.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "catalog/object_lookup.h"
#include "menu/object_question.h"
#include "catalog/star_catalog.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "ephemeris/ephemeris_position.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "astrotab/navigation.h"
#include "format/table_columns.h"
#include "menu/engine_messages.h"

namespace astrotab {

namespace {

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNameNotFound[] = " Name not found. Try again.";
constexpr char kAllNeedsCatalogOne[] = " 'ALL' option requires Catalog 1.";

constexpr char kTitle[] = "Celestial Navigation Data for ";
constexpr char kAt[] = " at ";
constexpr char kUniversalTime[] = " UT (GMT)";
constexpr char kLongitudeLabel[] = "For Assumed Location:  Longitude   ";
constexpr char kLatitudeLabel[] = "Latitude    ";
constexpr char kAlmanacData[] = "Almanac Data";
constexpr char kAltitudeCorrections[] = "Altitude Corrections";
constexpr char kRule[] = "│";
constexpr char kDegreeSign[] = "°";
constexpr char kMinuteSign[] = "'";
// In place of the four corrections of a body too far below the horizon.
constexpr char kNoCorrections[] = "    ───    ───    ───    ───";
constexpr char kAriesName[] = "ARIES   ";
// Under the title, for a date outside the built-in edition's window: the
// Delta T the places were computed with (1 s of it moves every GHA by 0.25').
constexpr char kDeltaTLabel[] = "Delta T (TT - UT) ";
constexpr char kSeconds[] = " s";
constexpr char kObserved[] = ", observed";
constexpr char kExtrapolated[] = ", extrapolated ± ";
constexpr char kGiven[] = ", given";
constexpr int kUncertaintyWidth = 5;  // up to 999.9 s

// The answers that ask for the whole list; any other spelling is a name.
constexpr Name8 kAllUpper = ToName8("ALL");
constexpr Name8 kAllLower = ToName8("all");
constexpr Name8 kSunName = ToName8("SUN");
// The list's stars are those of the built-in catalog 1 (or a file of it).
constexpr int16_t kNavigationCatalog = 1;
// The Sun is listed below the horizon down to the end of nautical twilight,
// while the sea horizon still shows for star sights.
constexpr double kLowestTwilightAltitude = -12.0;  // degrees

// Columns of a table line.
constexpr int kNameColumn = 2;
constexpr int kGhaColumn = 13;
constexpr int kDecColumn = 24;
constexpr int kHcColumn = 35;
constexpr int kZnColumn = 46;
constexpr int kRefrColumn = 52;
constexpr int kRuleColumn = 53;
constexpr int kSdColumn = 59;
constexpr int kPaColumn = 66;
constexpr int kSumColumn = 73;
constexpr int kCorrectionWidth = 7;
constexpr int kZnWidth = 5;

// FormatNavigationAngle modes: [ddd mm.m], a hemisphere letter, a sign.
constexpr int16_t kHourAngleMode = 1;
constexpr int16_t kDeclinationMode = 2;
constexpr int16_t kAltitudeMode = 3;
constexpr int16_t kAngleLength = 8;
// The time of day in the title, hh mm ss in eight characters.
constexpr SexagesimalLayout kTitleTimeField = WithLength(kTimeOfDayField, 8);

enum class Mode { kOneObject, kAll };

std::string NavigationAngle(double degrees, int16_t mode) {
  std::string text;
  FormatNavigationAngle(degrees, mode, kAngleLength, text);
  return text;
}

std::string NameText(const Name8& name) { return Cp437ToUtf8(std::string_view(name.data(), name.size())); }

// The object question: a name (looked up until found), "ALL" for the list,
// or a blank answer; false when the command ends here.
bool AskObjectOrAll(Session& session, Mode& mode, ObjectDescriptor& object) {
  for (;;) {
    const Name8 name = TypedName(AskLine(kNamePrompt, kLongestNameAnswer, LineKind::kObjectName));
    if (CountNonBlank(name) == 0) return false;
    if (name == kAllUpper || name == kAllLower) {
      if (session.catalog.page.catalogNumber != kNavigationCatalog) {
        WriteScreenRecord(kAllNeedsCatalogOne);
        Pause(session.outputFile);
        return false;
      }
      mode = Mode::kAll;
      return true;
    }
    LookupAndReport(session, name, object);
    if (object.objectCode != kObjectNotFound) {
      mode = Mode::kOneObject;
      return true;
    }
    WriteScreenRecord(kNameNotFound);
    Pause(session.outputFile);
  }
}

// The record under the title: empty for the built-in edition with its own
// Delta T, which the title has never shown; otherwise the Delta T in use.
// The uncertainty takes the digits it needs (10 s and more at the far end
// of the editions). Only far outside the editions, where the table has no
// line, does a value not fit: the record is then empty, not asterisks.
Record DeltaTRecord(const DeltaTValue& deltaT) {
  Record record;
  if (deltaT.kind == DeltaTKind::kFixed) return record;
  std::string text = kDeltaTLabel + FormatFixed(deltaT.seconds, 6, 2) + kSeconds;
  switch (deltaT.kind) {
    case DeltaTKind::kObserved: text += kObserved; break;
    case DeltaTKind::kExtrapolated: {
      std::string uncertainty = FormatFixed(deltaT.uncertaintySeconds, kUncertaintyWidth, 1);
      uncertainty.erase(0, std::min(uncertainty.find_first_not_of(' '), uncertainty.size()));
      text += kExtrapolated + uncertainty + kSeconds;
      break;
    }
    default: text += kGiven; break;
  }
  if (text.find('*') != std::string::npos) return record;
  return record.At(18, text);
}

// The nine heading records: the instant, the assumed position (with the
// Delta T above it), the column titles and their units.
void WriteHeadings(Session& session, double jdUt) {
  OutputFile& file = session.outputFile;
  const CalendarDate date = ShownCalendarDate(jdUt, kTitleTimeField);
  double longitude = session.initialValues.longitude;
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, session.initialValues.latitude, longitudeText, latitudeText);

  WriteTableRecord(file, " ");
  WriteTableRecord(file, Record()
                       .At(10, kTitle)
                       .At(40, FormatInteger(date.year, 4))
                       .At(45, date.MonthName())
                       .At(49, FormatInteger(date.day, 2))
                       .At(51, kAt)
                       .At(55, FormatSexagesimal(date.hours, kTitleTimeField))
                       .At(63, kUniversalTime));
  WriteTableRecord(file, DeltaTRecord(session.engine.DeltaT(jdUt)));
  WriteTableRecord(file, Record().At(18, kLongitudeLabel).At(53, longitudeText));
  WriteTableRecord(file, Record().At(41, kLatitudeLabel).At(53, latitudeText));
  WriteTableRecord(file, " ");
  WriteTableRecord(file, Record().At(22, kAlmanacData).At(kRuleColumn, kRule).At(58, kAltitudeCorrections));
  WriteTableRecord(file, Record()
                       .At(2, "Object ")
                       .At(12, "   GHA  ")
                       .At(23, "   Dec  ")
                       .At(34, "    Hc  ")
                       .At(45, "  Zn ")
                       .At(52, " │ Refr")
                       .At(59, "    SD ")
                       .At(66, "    PA ")
                       .At(73, "    Sum"));
  Record units;
  for (int column : {15, 26, 37, 49}) units.At(column, kDegreeSign);
  for (int column : {19, 30, 41, 57, 64, 71, 78}) units.At(column, kMinuteSign);
  WriteTableRecord(file, units.At(kRuleColumn, kRule));
  RepeatAsColumnHeadings(3);
}

// One object's line: the almanac data, then the corrections or, for a body
// too far below the horizon to have them, dashes in their place.
void WriteObjectLine(OutputFile& file, const Name8& name, const NavigationData& data) {
  Record line;
  line.At(kNameColumn, NameText(name))
      .At(kGhaColumn, NavigationAngle(data.gha, kHourAngleMode))
      .At(kDecColumn, NavigationAngle(data.dec, kDeclinationMode))
      .At(kHcColumn, NavigationAngle(data.hc, kAltitudeMode))
      .At(kZnColumn, FormatFixed(data.zn, kZnWidth, 1));
  if (HasCorrections(data)) {
    line.At(kRefrColumn, FormatFixed(data.refr, kCorrectionWidth, 1))
        .At(kRuleColumn, kRule)
        .At(kSdColumn, FormatFixed(data.sd, kCorrectionWidth, 1))
        .At(kPaColumn, FormatFixed(data.pa, kCorrectionWidth, 1))
        .At(kSumColumn, FormatFixed(data.sum, kCorrectionWidth, 1));
  } else {
    line.At(kRefrColumn, kNoCorrections);
  }
  WriteTableRecord(file, line);
}

// Whether an entry has a line: above the horizon always; below it the object
// the user named, and the Sun in twilight.
bool IsListed(const NavigationData& data, int16_t objectCode, bool named) {
  if (HasCorrections(data) || named) return true;
  return objectCode == kSun && data.hc >= kLowestTwilightAltitude;
}

// Computes and writes the line of one entry; false when the instant lies
// outside the tables (the message is then on the screen). Something with no
// place to sight (the Earth, a star whose catalog values give none) has no
// line; a star the user named says why instead.
bool WriteEntry(Session& session, const NavigationInstant& instant, const ObjectDescriptor& object, bool named) {
  NavigationData data;
  const Result<Target> target = TargetOf(session.catalog.page, object.objectCode);
  const Status status =
      target.Ok() ? ComputeNavigationData(session.engine, instant, target.value, data) : target.status;
  if (status == Status::kNoPlace || status == Status::kUnknownTarget) {
    if (named && object.objectCode < 0) WriteNoPlaceMessage(object);
    return true;
  }
  if (status != Status::kOk) {
    WriteWindowMessage(status);
    return false;
  }
  if (IsListed(data, object.objectCode, named)) WriteObjectLine(session.outputFile, object.objectName, data);
  return true;
}

// The named object and the Sun (once, when the Sun is the one named).
bool WriteNamedObjectLines(Session& session, const NavigationInstant& instant, const ObjectDescriptor& named) {
  if (!WriteEntry(session, instant, named, true)) return false;
  if (named.objectCode == kSun) return true;
  ObjectDescriptor sun;
  LookupAndReport(session, kSunName, sun);
  return WriteEntry(session, instant, sun, false);
}

// Every entry of the navigation list in its order. A name the catalog in
// memory does not hold (catalog 1 read from a file of other stars) has no
// line: it would show the empty object.
bool WriteListLines(Session& session, const NavigationInstant& instant) {
  for (int16_t index = 1; index <= kNavigationListSize; ++index) {
    Name8 name;
    NavigationListName(index, name);
    ObjectDescriptor object;
    LookupAndReport(session, name, object);
    if (object.objectCode == kObjectNotFound) continue;
    if (!WriteEntry(session, instant, object, false)) return false;
  }
  return true;
}

void WriteAriesLine(OutputFile& file, const NavigationInstant& instant) {
  WriteTableRecord(
      file, Record().At(kNameColumn, kAriesName).At(kGhaColumn, NavigationAngle(instant.ghaAries, kHourAngleMode)));
}

}  // namespace

void NavigationReport(Session& session) {
  session.engine.SetAccuracy(Accuracy::kReduced);
  Mode mode = Mode::kOneObject;
  ObjectDescriptor named;
  if (!AskObjectOrAll(session, mode, named)) return;

  const InitialValues& values = session.initialValues;
  const double jdUt = session.StartDate().jd;
  NavigationInstant instant;
  PrepareNavigationInstant(session.engine, jdUt, values.latitude, values.longitude, instant);
  WriteHeadings(session, jdUt);
  const bool complete =
      mode == Mode::kAll ? WriteListLines(session, instant) : WriteNamedObjectLines(session, instant, named);
  if (complete) WriteAriesLine(session.outputFile, instant);
  Pause(session.outputFile);
}

}  // namespace astrotab
