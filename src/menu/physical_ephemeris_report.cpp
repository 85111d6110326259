#include "menu/physical_ephemeris_report.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "catalog/object_lookup.h"
#include "menu/object_question.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/prompt.h"
#include "console/records.h"
#include "ephemeris/ephemeris_position.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "astrotab/physical.h"
#include "menu/engine_messages.h"

namespace astrotab {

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

// The object table's 8-character name, as screen text.
std::string ObjectName(const ObjectDescriptor& object) {
  return Cp437ToUtf8(std::string_view(object.objectName.data(), object.objectName.size()));
}

// Headings, texts at their record columns above the fields they name.
void WritePlanetIlluminationHeadings(OutputFile& file) {
  WriteTableRecord(file, Record()
                       .At(13, "Date")
                       .At(31, "Time")
                       .At(39, "Light")
                       .At(46, "Vis Sq")
                       .At(52, kArcsecond)
                       .At(55, "Diam Phase Angle")
                       .At(72, "Dfect"));
  WriteTableRecord(file, Record()
                       .At(3, "Julian Date")
                       .At(17, "Year Mon Da")
                       .At(30, "h  m  s")
                       .At(40, "Min")
                       .At(46, "Mag Mag")
                       .At(56, kArcsecond)
                       .At(69, kDegree)
                       .At(74, kArcsecond));
}

void WriteMoonIlluminationHeadings(OutputFile& file) {
  WriteTableRecord(
      file, Record().At(13, "Date").At(32, "Time").At(42, "Diam").At(50, "Phase").At(57, "Angle").At(64, "Defect"));
  WriteTableRecord(file, Record()
                       .At(3, "Julian Date")
                       .At(17, "Year Mon Da")
                       .At(31, "h  m  s")
                       .At(45, kArcsecond)
                       .At(60, kDegree)
                       .At(68, kArcsecond));
}

// The rotation table's fields, by record column: where each begins and how
// it is written. The planets' fields are seven wide with two decimals. The
// Moon's distances on the disk reach 1000" and more, so its latitudes (within
// 7 degrees) are a column narrower and its distances one decimal shorter, a
// blank before every number within the 80 columns.
struct RotationField {
  int column;
  int width;
  int decimals;  // negative: a whole number of degrees
};
struct RotationLayout {
  RotationField subEarthLongitude, subEarthLatitude, subSolarLongitude, subSolarLatitude, subSolarDistance,
      subSolarPositionAngle, poleDistance, polePositionAngle;
};
constexpr RotationLayout kPlanetRotation{{31, 7, 2}, {38, 7, 2}, {45, 7, 2}, {52, 7, 2},
                                         {59, 7, 2}, {66, 4, -1}, {70, 7, 2}, {77, 4, -1}};
constexpr RotationLayout kMoonRotation{{31, 7, 2}, {38, 6, 2}, {44, 7, 2}, {51, 6, 2},
                                       {57, 8, 1}, {65, 4, -1}, {69, 8, 1}, {77, 4, -1}};

const RotationLayout& RotationLayoutOf(Body body) { return body == Body::kMoon ? kMoonRotation : kPlanetRotation; }

// Record column of the last character of a field, and of its decimal point.
int LastColumn(const RotationField& field) { return field.column + field.width - 1; }
int PointColumn(const RotationField& field) { return LastColumn(field) - field.decimals; }

void WriteRotationHeadings(OutputFile& file, const RotationLayout& layout) {
  // The groups' bars stand in the blank that begins their first field; a
  // name or unit ends where its field ends, or stands over the decimal point.
  const int subSolarBar = layout.subSolarLongitude.column;
  const int poleBar = layout.poleDistance.column;
  WriteTableRecord(file, Record());
  WriteTableRecord(file, Record()
                       .At(31, kBar)
                       .At(subSolarBar - 10, "Sub-Earth")
                       .At(subSolarBar, kBar)
                       .At(subSolarBar + 7, "Sub-Solar")
                       .At(poleBar, kBar)
                       .At(poleBar + 1, "North Pole"));
  WriteTableRecord(file, Record()
                       .At(13, "Date")
                       .At(25, "Time")
                       .At(31, kBar)
                       .At(LastColumn(layout.subEarthLongitude) - 4, "Long.")
                       .At(LastColumn(layout.subEarthLatitude) - 3, "Lat.")
                       .At(subSolarBar, kBar)
                       .At(LastColumn(layout.subSolarLongitude) - 4, "Long.")
                       .At(LastColumn(layout.subSolarLatitude) - 3, "Lat.")
                       .At(LastColumn(layout.subSolarDistance) - 4, "Dist.")
                       .At(LastColumn(layout.subSolarPositionAngle) - 1, "PA")
                       .At(poleBar, kBar)
                       .At(LastColumn(layout.poleDistance) - 4, "Dist.")
                       .At(LastColumn(layout.polePositionAngle) - 1, "PA"));
  WriteTableRecord(file, Record()
                       .At(3, "Julian Date")
                       .At(16, "Mon")
                       .At(20, "Da")
                       .At(24, "h  m  s")
                       .At(31, kBar)
                       .At(PointColumn(layout.subEarthLongitude), kDegree)
                       .At(PointColumn(layout.subEarthLatitude), kDegree)
                       .At(subSolarBar, kBar)
                       .At(PointColumn(layout.subSolarLongitude), kDegree)
                       .At(PointColumn(layout.subSolarLatitude), kDegree)
                       .At(PointColumn(layout.subSolarDistance), kArcsecond)
                       .At(LastColumn(layout.subSolarPositionAngle), kDegree)
                       .At(poleBar, kBar)
                       .At(PointColumn(layout.poleDistance), kArcsecond)
                       .At(LastColumn(layout.polePositionAngle), kDegree));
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
  const CalendarDate date = ShownCalendarDate(jd, kTimeOfDayField);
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

// A number in its rotation field.
std::string RotationNumber(double value, const RotationField& field) {
  return field.decimals < 0 ? WholeDegrees(value, field.width) : FormatFixed(value, field.width, field.decimals);
}

Record RotationLine(double jd, const PhysicalData& data, const RotationLayout& layout) {
  const std::pair<double, const RotationField&> fields[] = {
      {data.subEarthLongitude, layout.subEarthLongitude},
      {data.subEarthLatitude, layout.subEarthLatitude},
      {data.subSolarLongitude, layout.subSolarLongitude},
      {data.subSolarLatitude, layout.subSolarLatitude},
      {data.subSolarDistance, layout.subSolarDistance},
      {data.subSolarPositionAngle, layout.subSolarPositionAngle},
      {data.northPoleDistance, layout.poleDistance},
      {data.northPolePositionAngle, layout.polePositionAngle},
  };
  Record line;
  line.At(2, RotationDateTimeColumns(jd));
  for (const auto& [value, field] : fields) line.At(field.column, RotationNumber(value, field));
  return line;
}

}  // namespace

// The dialogue (name, then table), the title and headings, one line per
// instant from the start date at the interval (dynamical time), the pause.
void PhysicalEphemerisReport(Session& session) {
  session.engine.SetAccuracy(Accuracy::kReduced);
  ObjectDescriptor object;
  if (!AskBody(session, object)) return;
  const Body body = static_cast<Body>(object.objectCode);

  const InitialValues& values = session.initialValues;
  const TypedDate start = session.StartDate();
  const double step = IntervalInDays(values.interval, start.form);
  const Table table = AskTable();

  OutputFile& file = session.outputFile;
  WriteTableRecord(file, Record().At(kTitleColumn, kTitle + ObjectName(object)));
  const bool moonIllumination = table == Table::kIllumination && body == Body::kMoon;
  if (table == Table::kRotation) {
    WriteRotationHeadings(file, RotationLayoutOf(body));
  } else if (moonIllumination) {
    WriteMoonIlluminationHeadings(file);
  } else {
    WritePlanetIlluminationHeadings(file);
  }
  RepeatAsColumnHeadings(table == Table::kRotation ? 3 : 2);

  double jd = start.jd;
  for (int line = 1; line <= values.lineCount; ++line) {
    const Result<PhysicalData> data = PhysicalEphemeris(session.engine, jd, body);
    if (!data.Ok()) {
      WriteWindowMessage(data.status);
      break;
    }
    if (table == Table::kRotation) {
      WriteTableRecord(file, RotationLine(jd, data.value, RotationLayoutOf(body)));
    } else if (moonIllumination) {
      WriteTableRecord(file, MoonIlluminationLine(jd, data.value));
    } else {
      WriteTableRecord(file, PlanetIlluminationLine(jd, data.value));
    }
    jd += step;
  }
  Pause(file);
}

}  // namespace astrotab
