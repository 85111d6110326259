#include "tables/horizon_table.h"

#include <cmath>
#include <string>

#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr char kTitle[] = "Horizon Coordinates of ";
constexpr char kLocation[] = "for location:  Longitude ";
constexpr char kLatitude[] = "Latitude ";
constexpr char kTimeZone[] = "Time Zone UT";
constexpr char kAir[] = "Refraction for ";
constexpr char kCelsius[] = " °C and ";
constexpr char kHectopascal[] = " hPa";
constexpr char kNoAir[] = "No refraction (no air)";
constexpr char kDegree[] = "°";
constexpr char kArcminute[] = "'";

// Record columns and fields of a line.
constexpr int kYearColumn = 2;
constexpr int kMonthColumn = 7;
constexpr int kDayColumn = 11;
constexpr int kTimeColumn = 14;
constexpr int kAltitudeColumn = 24;
constexpr int kApparentColumn = 33;
constexpr int kRefractionColumn = 42;
constexpr int kAzimuthColumn = 48;
constexpr int kHourAngleColumn = 56;
constexpr int kAirMassColumn = 67;
constexpr int kParallacticColumn = 74;
// Signed hours, a sign column, two lead digits, whole seconds: [-  4 12 34].
constexpr SexagesimalLayout kHourAngleField{3, 1, 2, 0, 10};

// The zone as the title shows it: "+ 5:30", "- 6:00", blank for UT.
std::string ZoneText(double zone) {
  if (zone == 0.0) return {};
  const long minutes = std::lround(std::fabs(zone) * kMinutesPerHour);
  return std::string(zone < 0.0 ? " - " : " + ") + std::to_string(minutes / 60) + ":" +
         (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
}

// A number with one decimal, without the blanks before it.
std::string Number(double value) {
  const std::string text = FormatFixed(value, 12, 1);
  return text.substr(text.find_first_not_of(' ') == std::string::npos ? 0 : text.find_first_not_of(' '));
}

void WriteHeadings(const ObjectDescriptor& object, const HorizonSite& site, TableSink& sink) {
  double longitude = site.longitudeDeg;
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, site.latitudeDeg, longitudeText, latitudeText);
  sink.Heading(Record().At(27, kTitle + NameText(object.objectName)));
  sink.Heading(Record());
  sink.Heading(Record()
                   .At(6, kLocation + longitudeText)
                   .At(44, kLatitude + latitudeText)
                   .At(65, kTimeZone + ZoneText(site.zoneHours)));
  const Atmosphere& air = site.atmosphere;
  sink.Heading(air.pressureHpa > 0.0 ? Record().At(6, kAir + Number(air.temperatureC) + kCelsius +
                                                          Number(air.pressureHpa) + kHectopascal)
                                     : Record().At(6, kNoAir));
  sink.Heading(Record());
  sink.Heading(Record()
                   .At(4, "Date")
                   .At(14, "Zone Time")
                   .At(24, "Altitude")
                   .At(33, "Apparent")
                   .At(42, " Refr")
                   .At(48, "Azimuth")
                   .At(57, "Hour Angle")
                   .At(67, "   Air")
                   .At(74, "Paral."));
  sink.Heading(Record()
                   .At(2, "Year Mon Da")
                   .At(16, "h  m  s")
                   .At(28, kDegree)
                   .At(37, kDegree)
                   .At(45, kArcminute)
                   .At(51, kDegree)
                   .At(59, "h  m  s")
                   .At(69, "Mass")
                   .At(78, kDegree));
  sink.ColumnHeadings(2);
}

Record HorizonLine(const HorizonPlace& sky, double zoneHours) {
  const double local = sky.jdUt + zoneHours / 24.0;
  const CalendarDate date = ShownCalendarDate(local, kTimeOfDayField);
  Record line;
  line.At(kYearColumn, FormatInteger(date.year, 4))
      .At(kMonthColumn, date.MonthName())
      .At(kDayColumn, FormatInteger(date.day, 2))
      .At(kTimeColumn, FormatSexagesimal(date.hours, kTimeOfDayField))
      .At(kAltitudeColumn, FormatFixed(sky.altitudeDeg, 8, 3, true))
      .At(kApparentColumn, FormatFixed(sky.apparentAltitudeDeg, 8, 3, true))
      .At(kRefractionColumn, FormatFixed(sky.refractionDeg * kArcminutesPerDegree, 5, 1))
      .At(kAzimuthColumn, FormatFixed(sky.azimuthDeg, 7, 3))
      .At(kHourAngleColumn, FormatSexagesimal(sky.hourAngleHours, kHourAngleField))
      .At(kParallacticColumn, FormatFixed(sky.parallacticAngleDeg, 6, 1));
  if (std::isfinite(sky.airMass)) line.At(kAirMassColumn, FormatFixed(sky.airMass, 6, 3));
  return line;
}

TableRow RowOf(const HorizonPlace& sky, double zoneHours, bool star) {
  TableRow row = {sky.jdUt,
                  ZoneInstant{sky.jdUt, zoneHours},
                  sky.altitudeDeg,
                  sky.apparentAltitudeDeg,
                  sky.refractionDeg * kArcminutesPerDegree,
                  sky.azimuthDeg,
                  sky.hourAngleHours,
                  std::monostate{},
                  sky.parallacticAngleDeg,
                  sky.raHours,
                  sky.decDeg,
                  std::monostate{}};
  if (std::isfinite(sky.airMass)) row[7] = sky.airMass;
  if (!star) row[11] = sky.distanceAu;
  return row;
}

}  // namespace

Status HorizonTable(Engine& engine, const ObjectDescriptor& object, const Result<Target>& target,
                    const HorizonSite& site, const Tabulation& dates, TableSink& sink) {
  sink.Columns({"jd_ut", "zone_time", "altitude_deg", "apparent_altitude_deg", "refraction_arcmin", "azimuth_deg",
                "hour_angle_hours", "air_mass", "parallactic_angle_deg", "ra_hours", "dec_deg", "distance_au"});
  WriteHeadings(object, site, sink);
  double jd = dates.startJd;
  for (int line = 1; line <= dates.count; ++line) {
    if (!target.Ok()) return target.status;
    const Result<HorizonPlace> sky = HorizonPlaceOf(engine, target.value, jd, site.latitudeDeg, site.longitudeDeg, site.atmosphere);
    if (!sky.Ok()) return sky.status;
    sink.Row(HorizonLine(sky.value, site.zoneHours),
             RowOf(sky.value, site.zoneHours, std::holds_alternative<Star>(target.value)));
    jd += dates.stepDays;
  }
  return Status::kOk;
}

}  // namespace astrotab
