#include "tables/positions_table.h"

#include <cmath>
#include <string>

#include "ephemeris/ephemeris_position.h"
#include "ephemeris/precession_nutation.h"
#include "format/angle_format.h"
#include "format/astronomical_constants.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"

namespace astrotab {

namespace {

constexpr char kApparentTitle[] = "Apparent Places of ";
constexpr char kAstrometricTitle[] = "Astrometric Places of ";
constexpr char kHeliocentricTitle[] = "Heliocentric Coordinates of ";
constexpr char kBarycentricTitle[] = "Barycentric Coordinates of ";
constexpr char kUnitMarks[] = "°  '  \"";
constexpr char kPlaceColumns[] = "Julian Date   Year Mon Da  h  m  s    h  m  s";
constexpr char kHeliocentricColumns[] = "Julian Date    Year Mon Da  h  m  s";
constexpr char kBarycentricColumns[] = "Julian Date   Year Mon Da  h  m  s";

bool IsGeocentric(PositionsKind kind) { return kind == PositionsKind::kApparent || kind == PositionsKind::kAstrometric; }

TableColumns ColumnsOf(PositionsKind kind) {
  switch (kind) {
    case PositionsKind::kApparent:
    case PositionsKind::kAstrometric: return {"jd_tdt", "ra_hours", "dec_deg", "distance_au"};
    case PositionsKind::kHeliocentric: return {"jd_tdb", "longitude_deg", "latitude_deg", "distance_au"};
    case PositionsKind::kBarycentric: return {"jd_tdb", "x_au", "y_au", "z_au"};
  }
  return {};
}

void WriteHeadings(TableSink& sink, PositionsKind kind, const ObjectDescriptor& object) {
  const bool body = object.objectCode >= 0;
  const std::string name = NameText(object.objectName);
  Record title;
  Record first;
  Record second;
  first.At(13, "Date").At(31, "Time");
  switch (kind) {
    case PositionsKind::kApparent:
    case PositionsKind::kAstrometric: {
      const bool apparent = kind == PositionsKind::kApparent;
      title.At(apparent ? 28 : 26, std::string(apparent ? kApparentTitle : kAstrometricTitle) + name);
      first.At(43, "RA").At(59, "Dec");
      second.At(3, kPlaceColumns).At(56, kUnitMarks);
      if (body) {
        first.At(71, "Dist");
        second.Append("        AU");
      }
      break;
    }
    case PositionsKind::kHeliocentric:
      title.At(23, std::string(kHeliocentricTitle) + name);
      first.At(43, "Long").At(59, "Lat").At(71, "Dist");
      second.At(3, kHeliocentricColumns).At(43, kUnitMarks).At(58, kUnitMarks).At(72, "AU");
      break;
    case PositionsKind::kBarycentric:
      title.At(23, std::string(kBarycentricTitle) + name);
      first.At(46, "X").At(60, "Y").At(74, "Z");
      second.At(3, kBarycentricColumns).At(46, "au").At(60, "au").At(74, "au");
      break;
  }
  sink.Heading(title);
  sink.Heading(first);
  sink.Heading(second);
  sink.ColumnHeadings(2);
}

// The four values of a row, set in place: a row kept from line to line
// allocates nothing (a star's distance stays empty).
void SetRow(TableRow& row, double a, double b, double c, TableCell d = std::monostate{}) {
  row.resize(4);
  row[0] = a;
  row[1] = b;
  row[2] = c;
  row[3] = d;
}

// The geocentric place of the object at jd (TDT): right ascension,
// declination and, for a body, the distance.
Status PlaceColumns(Engine& engine, PositionsKind kind, const Target& target, double jd, Record& line,
                    TableRow& row) {
  const PlaceKind placeKind = kind == PositionsKind::kApparent ? PlaceKind::kApparent : PlaceKind::kAstrometric;
  const Result<Place> place = engine.PlaceOf(target, jd, placeKind);
  if (!place.Ok()) return place.status;
  line.At(38, SexagesimalField(place.value.raHours, kRightAscensionField))
      .At(53, SexagesimalField(place.value.decDeg, kDeclinationField));
  SetRow(row, jd, place.value.raHours, place.value.decDeg);
  if (std::holds_alternative<Body>(target)) {
    line.At(67, FixedField(place.value.distanceAu, 12, 7));
    row[3] = place.value.distanceAu;
  }
  return Status::kOk;
}

// Heliocentric ecliptic longitude, latitude and radius vector of date at jd (TDB).
Status HeliocentricColumns(Engine& engine, Body body, double jd, Record& line, TableRow& row) {
  const Result<StateVector> state = engine.Position(body, jd, Origin::kSun);
  if (!state.Ok()) return state.status;
  // From the mean equator and equinox of J2000.0 to those of the date, then
  // about the equinox onto the mean ecliptic of the date.
  const Vector3 ofDate = engine.Precess(kJ2000, state.value.position, jd);
  const double t = (jd - kJ2000) / kDaysPerJulianCentury;
  const double obliquity = MeanObliquity(t) / 3600.0 * kRadiansPerDegree;
  const double x = ofDate[0];
  const double y = ofDate[1] * std::cos(obliquity) + ofDate[2] * std::sin(obliquity);
  const double z = -ofDate[1] * std::sin(obliquity) + ofDate[2] * std::cos(obliquity);
  const double r = std::sqrt(x * x + y * y + z * z);
  const double latitude = r > 0.0 ? std::asin(z / r) : 0.0;
  const double longitude = std::atan2(y, x);
  line.At(38, SexagesimalField(longitude, kEclipticLongitudeField))
      .At(53, SexagesimalField(latitude, kEclipticLatitudeField));
  line.At(67, FixedField(r, 12, 7));
  double longitudeDeg = longitude * kDegreesPerRadian;
  if (longitudeDeg < 0.0) longitudeDeg += kFullTurnDegrees;
  SetRow(row, jd, longitudeDeg, latitude * kDegreesPerRadian, r);
  return Status::kOk;
}

// Barycentric rectangular coordinates at jd (TDB), J2000.0 equator and equinox.
Status BarycentricColumns(Engine& engine, Body body, double jd, Record& line, TableRow& row) {
  const Result<StateVector> state = engine.Position(body, jd, Origin::kBarycentre);
  if (!state.Ok()) return state.status;
  const Vector3& position = state.value.position;
  line.At(37, FixedField(position[0], 14, 7)).At(51, FixedField(position[1], 14, 7));
  line.At(65, FixedField(position[2], 14, 7));
  SetRow(row, jd, position[0], position[1], position[2]);
  return Status::kOk;
}

// One data line; kOk when it was handed on, otherwise no line. The line and
// its row are the caller's, made again for every instant.
Status DataLine(Engine& engine, PositionsKind kind, const Target& target, double jd, Record& line, TableRow& row,
                TableSink& sink) {
  line.Clear();
  Status status = Status::kOk;
  switch (kind) {
    case PositionsKind::kApparent:
    case PositionsKind::kAstrometric:
      status = PlaceColumns(engine, kind, target, jd, line, row);
      break;
    case PositionsKind::kHeliocentric:
      status = HeliocentricColumns(engine, std::get<Body>(target), jd, line, row);
      break;
    case PositionsKind::kBarycentric:
      status = BarycentricColumns(engine, std::get<Body>(target), jd, line, row);
      break;
  }
  if (status != Status::kOk) return status;
  line.At(2, DateTimeField(jd));
  sink.Row(line, row);
  return Status::kOk;
}

}  // namespace

PositionsRefusal RefusalOf(PositionsKind kind, int16_t objectCode) {
  if ((objectCode == kEarth && IsGeocentric(kind)) || (objectCode == kSun && kind == PositionsKind::kHeliocentric)) {
    return PositionsRefusal::kImpossible;
  }
  if (objectCode < 0 && !IsGeocentric(kind)) return PositionsRefusal::kSolarSystemOnly;
  return PositionsRefusal::kNone;
}

Status PositionsTable(Engine& engine, PositionsKind kind, const ObjectDescriptor& object, const Result<Target>& target,
                      const Tabulation& dates, TableSink& sink) {
  sink.Columns(ColumnsOf(kind));
  WriteHeadings(sink, kind, object);
  double jd = dates.startJd;
  Record record;
  TableRow row;
  for (int line = 1; line <= dates.count; ++line) {
    const Status status = target.Ok() ? DataLine(engine, kind, target.value, jd, record, row, sink) : target.status;
    if (status != Status::kOk) return status;
    jd += dates.stepDays;
  }
  return Status::kOk;
}

}  // namespace astrotab
