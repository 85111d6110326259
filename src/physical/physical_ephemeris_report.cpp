#include "physical/physical_ephemeris_report.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/object_lookup.h"
#include "catalog/object_question.h"
#include "console/console.h"
#include "console/initial_values.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "ephemeris/engine_state.h"
#include "ephemeris/ephemeris_position.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "physical/physical_ephemeris.h"

namespace {

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNotAPlanet[] = " Object must be a planet.";
constexpr char kNotTheEarth[] = " Cannot compute Physical Ephemeris of Earth.";
constexpr char kNameNotFound[] = " Name not found.  Try again.";
constexpr char kChoicePrompt[] = " Choose: Illumination or Rotation: ";
constexpr size_t kLongestChoiceAnswer = 128;  // only its first character counts
constexpr char kTitle[] = "Physical Ephemeris of ";
constexpr int kTitleColumn = 25;
constexpr char kDegree[] = "°";
constexpr char kArcsecond[] = "\"";
constexpr char kBar[] = "│";

enum class Table { kIllumination, kRotation };

// The body named by the user; false for a blank answer (back to the menu).
// The Sun, stars, the Earth and unknown names are answered and asked again.
bool AskBody(ObjectDescriptor& object) {
  for (;;) {
    const Name8 name = TypedName(AskLine(kNamePrompt, kLongestNameAnswer, LineKind::kObjectName));
    if (CountNonBlank(name) == 0) return false;
    LookupAndReport(name, object);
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
    Pause();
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

// The object table's 8-character name, as screen text.
std::string ObjectName(const ObjectDescriptor& object) {
  return Cp437ToUtf8(std::string_view(object.objectName.data(), object.objectName.size()));
}

// Headings, texts at their record columns above the fields they name.
void WritePlanetIlluminationHeadings() {
  WriteTableRecord(Record()
                       .At(13, "Date")
                       .At(31, "Time")
                       .At(39, "Light")
                       .At(46, "Vis Sq")
                       .At(52, kArcsecond)
                       .At(55, "Diam Phase Angle")
                       .At(72, "Dfect"));
  WriteTableRecord(Record()
                       .At(3, "Julian Date")
                       .At(17, "Year Mon Da")
                       .At(30, "h  m  s")
                       .At(40, "Min")
                       .At(46, "Mag Mag")
                       .At(56, kArcsecond)
                       .At(69, kDegree)
                       .At(74, kArcsecond));
}

void WriteMoonIlluminationHeadings() {
  WriteTableRecord(
      Record().At(13, "Date").At(32, "Time").At(42, "Diam").At(50, "Phase").At(57, "Angle").At(64, "Defect"));
  WriteTableRecord(Record()
                       .At(3, "Julian Date")
                       .At(17, "Year Mon Da")
                       .At(31, "h  m  s")
                       .At(45, kArcsecond)
                       .At(60, kDegree)
                       .At(68, kArcsecond));
}

void WriteRotationHeadings() {
  WriteTableRecord(Record());
  WriteTableRecord(
      Record().At(31, kBar).At(35, "Sub-Earth").At(45, kBar).At(52, "Sub-Solar").At(70, kBar).At(71, "North Pole"));
  WriteTableRecord(Record()
                       .At(13, "Date")
                       .At(25, "Time")
                       .At(31, kBar)
                       .At(33, "Long.")
                       .At(41, "Lat.")
                       .At(45, kBar)
                       .At(47, "Long.")
                       .At(55, "Lat.")
                       .At(61, "Dist.")
                       .At(68, "PA")
                       .At(70, kBar)
                       .At(72, "Dist.")
                       .At(79, "PA"));
  WriteTableRecord(Record()
                       .At(3, "Julian Date")
                       .At(16, "Mon")
                       .At(20, "Da")
                       .At(24, "h  m  s")
                       .At(31, kBar)
                       .At(35, kDegree)
                       .At(42, kDegree)
                       .At(45, kBar)
                       .At(49, kDegree)
                       .At(56, kDegree)
                       .At(63, kArcsecond)
                       .At(69, kDegree)
                       .At(70, kBar)
                       .At(74, kArcsecond)
                       .At(80, kDegree));
}

// A position angle to the nearest whole degree (halves away from zero), so
// that 359.5 and above show as 360; asterisks for a value no integer holds.
std::string WholeDegrees(double angle, int width) {
  if (!(std::fabs(angle) < 1e9)) return std::string(static_cast<size_t>(width), '*');
  return FormatInteger(static_cast<int64_t>(std::round(angle)), width);
}

// Record columns 2 to 37 of the Moon's illumination line: the planets'
// date and time columns with the time of day one column further right.
std::string MoonDateTimeColumns(double jd) {
  std::string columns;
  DateTimeColumns(jd, columns);
  constexpr size_t kTimeStart = 26;  // record column 28 of the planets' line
  return columns.substr(0, kTimeStart) + " " + columns.substr(kTimeStart);
}

// Record columns 2 to 30 of the rotation line: Julian date, month, day and
// time of day, no year.
std::string RotationDateTimeColumns(double jd) {
  const CalendarDate date = FromJulianDate(jd);
  std::string columns = FormatFixed(jd, 13, 5);
  columns += ' ';
  columns += date.MonthName();
  columns += FormatInteger(date.day, 3);
  columns += FormatSexagesimal(date.hours, kTimeOfDayField);
  return columns;
}

Record PlanetIlluminationLine(double jd, const PhysicalData& data) {
  std::string dateColumns;
  DateTimeColumns(jd, dateColumns);
  return Record()
      .At(2, dateColumns)
      .At(37, FormatFixed(data.lightTime, 7, 2))
      .At(44, FormatFixed(data.magnitude, 5, 1))
      .At(49, FormatFixed(data.surfaceBrightness, 4, 1))
      .At(53, FormatFixed(data.equatorialDiameter, 6, 2))
      .At(59, FormatFixed(data.illuminatedFraction, 6, 3))
      .At(65, FormatFixed(data.phaseAngle, 6, 1))
      .At(71, FormatFixed(data.defect, 6, 2));
}

Record MoonIlluminationLine(double jd, const PhysicalData& data) {
  return Record()
      .At(2, MoonDateTimeColumns(jd))
      .At(38, FormatFixed(data.equatorialDiameter, 10, 2))
      .At(48, FormatFixed(data.illuminatedFraction, 7, 3))
      .At(55, FormatFixed(data.phaseAngle, 7, 1))
      .At(62, FormatFixed(data.defect, 9, 2));
}

Record RotationLine(double jd, const PhysicalData& data) {
  return Record()
      .At(2, RotationDateTimeColumns(jd))
      .At(31, FormatFixed(data.subEarthLongitude, 7, 2))
      .At(38, FormatFixed(data.subEarthLatitude, 7, 2))
      .At(45, FormatFixed(data.subSolarLongitude, 7, 2))
      .At(52, FormatFixed(data.subSolarLatitude, 7, 2))
      .At(59, FormatFixed(data.subSolarDistance, 7, 2))
      .At(66, WholeDegrees(data.subSolarPositionAngle, 4))
      .At(70, FormatFixed(data.northPoleDistance, 7, 2))
      .At(77, WholeDegrees(data.northPolePositionAngle, 4));
}

}  // namespace

// The dialogue (name, then table), the title and headings, one line per
// instant from the start date at the interval (dynamical time), the pause.
void PhysicalEphemerisReport() {
  engineState.evaluationLevel = kReducedAccuracy;
  ObjectDescriptor object;
  if (!AskBody(object)) return;
  const int16_t body = object.objectCode;

  double jd = 0.0;
  double step = 0.0;
  ToJulianDate(initialValues.startDate, jd);
  ToJulianDate(initialValues.interval, step);
  const Table table = AskTable();

  WriteTableRecord(Record().At(kTitleColumn, kTitle + ObjectName(object)));
  const bool moonIllumination = table == Table::kIllumination && body == kMoon;
  if (table == Table::kRotation) {
    WriteRotationHeadings();
  } else if (moonIllumination) {
    WriteMoonIlluminationHeadings();
  } else {
    WritePlanetIlluminationHeadings();
  }
  RepeatAsColumnHeadings(table == Table::kRotation ? 3 : 2);

  for (int line = 1; line <= initialValues.lineCount; ++line) {
    PhysicalData data;
    PhysicalEphemeris(jd, body, data);
    if (data.status != kStatusDone) break;  // the engine has written why
    if (table == Table::kRotation) {
      WriteTableRecord(RotationLine(jd, data));
    } else if (moonIllumination) {
      WriteTableRecord(MoonIlluminationLine(jd, data));
    } else {
      WriteTableRecord(PlanetIlluminationLine(jd, data));
    }
    jd += step;
  }
  Pause();
}
