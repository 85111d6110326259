#include "tables/physical_table.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "ephemeris/ephemeris_position.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"

namespace astrotab {

namespace {

constexpr char kTitle[] = "Physical Ephemeris of ";
constexpr int kTitleColumn = 25;
constexpr char kDegree[] = "°";
constexpr char kArcsecond[] = "\"";
constexpr char kBar[] = "│";

// Headings, texts at their record columns above the fields they name.
void WritePlanetIlluminationHeadings(TableSink& sink) {
  sink.Heading(Record()
                       .At(13, "Date")
                       .At(31, "Time")
                       .At(39, "Light")
                       .At(46, "Vis Sq")
                       .At(52, kArcsecond)
                       .At(55, "Diam Phase Angle")
                       .At(72, "Dfect"));
  sink.Heading(Record()
                       .At(3, "Julian Date")
                       .At(17, "Year Mon Da")
                       .At(30, "h  m  s")
                       .At(40, "Min")
                       .At(46, "Mag Mag")
                       .At(56, kArcsecond)
                       .At(69, kDegree)
                       .At(74, kArcsecond));
}

void WriteMoonIlluminationHeadings(TableSink& sink) {
  sink.Heading(Record().At(13, "Date").At(32, "Time").At(42, "Diam").At(50, "Phase").At(57, "Angle").At(64, "Defect"));
  sink.Heading(Record()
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

void WriteRotationHeadings(TableSink& sink, const RotationLayout& layout) {
  // The groups' bars stand in the blank that begins their first field; a
  // name or unit ends where its field ends, or stands over the decimal point.
  const int subSolarBar = layout.subSolarLongitude.column;
  const int poleBar = layout.poleDistance.column;
  sink.Heading(Record());
  sink.Heading(Record()
                       .At(31, kBar)
                       .At(subSolarBar - 10, "Sub-Earth")
                       .At(subSolarBar, kBar)
                       .At(subSolarBar + 7, "Sub-Solar")
                       .At(poleBar, kBar)
                       .At(poleBar + 1, "North Pole"));
  sink.Heading(Record()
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
  sink.Heading(Record()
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


// A value that the object does not have (the Moon's magnitude) is no number.
TableCell ValueOrNone(double value) {
  if (value == kNoMagnitude) return std::monostate{};
  return value;
}

TableColumns ColumnsOf(PhysicalTableKind kind) {
  if (kind == PhysicalTableKind::kIllumination) {
    return {"jd_tdb", "light_time_min", "magnitude", "surface_brightness", "diameter_arcsec",
            "polar_diameter_arcsec", "illuminated_fraction", "phase_angle_deg", "defect_arcsec"};
  }
  return {"jd_tdb", "sub_earth_longitude_deg", "sub_earth_latitude_deg", "sub_solar_longitude_deg",
          "sub_solar_latitude_deg", "sub_solar_distance_arcsec", "sub_solar_position_angle_deg",
          "north_pole_distance_arcsec", "north_pole_position_angle_deg"};
}

TableRow RowOf(PhysicalTableKind kind, double jd, const PhysicalData& data) {
  if (kind == PhysicalTableKind::kIllumination) {
    return {jd, data.lightTime, ValueOrNone(data.magnitude), ValueOrNone(data.surfaceBrightness),
            data.equatorialDiameter, data.polarDiameter, data.illuminatedFraction, data.phaseAngle, data.defect};
  }
  return {jd, data.subEarthLongitude, data.subEarthLatitude, data.subSolarLongitude, data.subSolarLatitude,
          data.subSolarDistance, data.subSolarPositionAngle, data.northPoleDistance, data.northPolePositionAngle};
}

}  // namespace

bool HasPhysicalEphemeris(int16_t objectCode) {
  return objectCode > kSun && objectCode != kEarth && IsBodyNumber(objectCode);
}

Status PhysicalTable(Engine& engine, Body body, const ObjectDescriptor& object, PhysicalTableKind kind,
                     const Tabulation& dates, TableSink& sink) {
  sink.Columns(ColumnsOf(kind));
  sink.Heading(Record().At(kTitleColumn, kTitle + NameText(object.objectName)));
  const bool moonIllumination = kind == PhysicalTableKind::kIllumination && body == Body::kMoon;
  if (kind == PhysicalTableKind::kRotation) {
    WriteRotationHeadings(sink, RotationLayoutOf(body));
  } else if (moonIllumination) {
    WriteMoonIlluminationHeadings(sink);
  } else {
    WritePlanetIlluminationHeadings(sink);
  }
  sink.ColumnHeadings(kind == PhysicalTableKind::kRotation ? 3 : 2);

  double jd = dates.startJd;
  for (int line = 1; line <= dates.count; ++line) {
    const Result<PhysicalData> data = PhysicalEphemeris(engine, jd, body);
    if (!data.Ok()) return data.status;
    const TableRow row = RowOf(kind, jd, data.value);
    if (kind == PhysicalTableKind::kRotation) {
      sink.Row(RotationLine(jd, data.value, RotationLayoutOf(body)), row);
    } else if (moonIllumination) {
      sink.Row(MoonIlluminationLine(jd, data.value), row);
    } else {
      sink.Row(PlanetIlluminationLine(jd, data.value), row);
    }
    jd += dates.stepDays;
  }
  return Status::kOk;
}

}  // namespace astrotab
