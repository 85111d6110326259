#include "tables/navigation_table.h"

#include <algorithm>
#include <array>
#include <string>

#include "astrotab/navigation.h"
#include "ephemeris/ephemeris_position.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"

namespace astrotab {

namespace {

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
constexpr Name8 kAriesName = ToName8("ARIES");
// Under the title, for a date outside the built-in edition's window: the
// Delta T the places were computed with (1 s of it moves every GHA by 0.25').
constexpr char kDeltaTLabel[] = "Delta T (TT - UT) ";
constexpr char kSeconds[] = " s";
constexpr char kObserved[] = ", observed";
constexpr char kExtrapolated[] = ", extrapolated ± ";
constexpr char kGiven[] = ", given";
constexpr int kUncertaintyWidth = 5;  // up to 999.9 s

constexpr Name8 kSunName = ToName8("SUN");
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

// What every line shares, with the record and the row kept from line to
// line (allocated once per table).
struct TableContext {
  Engine& engine;
  CatalogInMemory& catalog;
  const NavigationInstant& instant;
  TableSink& sink;
  Record line{};
  TableRow row{};
};

// A cell of text set in place: the string of a row kept from line to line
// keeps its room.
void SetText(TableCell& cell, std::string_view text) {
  if (std::string* held = std::get_if<std::string>(&cell)) {
    held->assign(text);
  } else {
    cell = std::string(text);
  }
}

// A name of printable ASCII is its own text; others are code page 437.
bool IsPlainName(const Name8& name) {
  for (const char c : name) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

// The name in its column and, without its trailing blanks, in the row:
// without a string of its own when it is plain.
void SetName(TableContext& table, const Name8& name, TableCell& cell) {
  if (!IsPlainName(name)) {
    table.line.At(kNameColumn, NameText(name));
    cell = TrimmedNameText(name);
    return;
  }
  const std::string_view text(name.data(), name.size());
  table.line.At(kNameColumn, text);
  SetText(cell, text.substr(0, text.find_last_not_of(' ') + 1));
}

// LookupObject in the catalog, the read errors of its paging told.
void LookupAndTell(TableContext& table, const Name8& name, ObjectDescriptor& object) {
  TableNotice notice;
  notice.kind = TableNotice::Kind::kCatalogReadErrors;
  LookupObject(table.catalog, name, object, notice.errors);
  if (notice.errors.count > 0) table.sink.Notice(notice);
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
void WriteHeadings(const Engine& engine, double jdUt, double latitude, double longitude, TableSink& sink) {
  const CalendarDate date = ShownCalendarDate(jdUt, kTitleTimeField);
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, latitude, longitudeText, latitudeText);

  sink.Heading(Record());
  sink.Heading(Record()
                   .At(10, kTitle)
                   .At(40, FormatInteger(date.year, 4))
                   .At(45, date.MonthName())
                   .At(49, FormatInteger(date.day, 2))
                   .At(51, kAt)
                   .At(55, FormatSexagesimal(date.hours, kTitleTimeField))
                   .At(63, kUniversalTime));
  sink.Heading(DeltaTRecord(engine.DeltaT(jdUt)));
  sink.Heading(Record().At(18, kLongitudeLabel).At(53, longitudeText));
  sink.Heading(Record().At(41, kLatitudeLabel).At(53, latitudeText));
  sink.Heading(Record());
  sink.Heading(Record().At(22, kAlmanacData).At(kRuleColumn, kRule).At(58, kAltitudeCorrections));
  sink.Heading(Record()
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
  sink.Heading(units.At(kRuleColumn, kRule));
  sink.ColumnHeadings(3);
}

// One object's line: the almanac data, then the corrections or, for a body
// too far below the horizon to have them, dashes in their place.
void WriteObjectLine(TableContext& table, const Name8& name, const NavigationData& data) {
  Record& line = table.line;
  line.Clear();
  TableRow& row = table.row;
  row.resize(10);
  SetName(table, name, row[1]);
  line.At(kGhaColumn, NavigationAngleField(data.gha, kHourAngleMode, kAngleLength))
      .At(kDecColumn, NavigationAngleField(data.dec, kDeclinationMode, kAngleLength))
      .At(kHcColumn, NavigationAngleField(data.hc, kAltitudeMode, kAngleLength))
      .At(kZnColumn, FixedField(data.zn, kZnWidth, 1));
  row[0] = table.instant.jdUt;
  row[2] = data.gha;
  row[3] = data.dec;
  row[4] = data.hc;
  row[5] = data.zn;
  if (HasCorrections(data)) {
    // The rule (inside the blank front of the refraction's field) last: the
    // numbers go in while the record is plain bytes.
    line.At(kRefrColumn, FixedField(data.refr, kCorrectionWidth, 1))
        .At(kSdColumn, FixedField(data.sd, kCorrectionWidth, 1))
        .At(kPaColumn, FixedField(data.pa, kCorrectionWidth, 1))
        .At(kSumColumn, FixedField(data.sum, kCorrectionWidth, 1))
        .At(kRuleColumn, kRule);
    row[6] = data.refr;
    row[7] = data.sd;
    row[8] = data.pa;
    row[9] = data.sum;
  } else {
    line.At(kRefrColumn, kNoCorrections);
    for (size_t k = 6; k < 10; ++k) row[k] = std::monostate{};
  }
  table.sink.Row(line, row);
}

// Whether an entry has a line: above the horizon always; below it the object
// the user named, and the Sun in twilight.
bool IsListed(const NavigationData& data, int16_t objectCode, bool named) {
  if (HasCorrections(data) || named) return true;
  return objectCode == kSun && data.hc >= kLowestTwilightAltitude;
}

// Computes and writes the line of one entry; kOk, or the window status when
// the instant lies outside the tables. Something with no place to sight
// (the Earth, a star whose catalog values give none) has no line; a star the
// user named says why instead.
Status WriteEntry(TableContext& table, const ObjectDescriptor& object, bool named) {
  NavigationData data;
  const Result<Target> target = TargetOf(table.catalog.page, object.objectCode);
  const Status status =
      target.Ok() ? ComputeNavigationData(table.engine, table.instant, target.value, data) : target.status;
  if (status == Status::kNoPlace || status == Status::kUnknownTarget) {
    if (named && object.objectCode < 0) {
      TableNotice notice;
      notice.kind = TableNotice::Kind::kNoPlace;
      notice.object = object;
      table.sink.Notice(notice);
    }
    return Status::kOk;
  }
  if (status != Status::kOk) return status;
  if (IsListed(data, object.objectCode, named)) WriteObjectLine(table, object.objectName, data);
  return Status::kOk;
}

// The named object and the Sun (once, when the Sun is the one named).
Status WriteNamedObjectLines(TableContext& table, const ObjectDescriptor& named) {
  if (const Status status = WriteEntry(table, named, true); status != Status::kOk) return status;
  if (named.objectCode == kSun) return Status::kOk;
  ObjectDescriptor sun;
  LookupAndTell(table, kSunName, sun);
  return WriteEntry(table, sun, false);
}

// Every entry of the navigation list in its order. A name the catalog in
// memory does not hold (catalog 1 read from a file of other stars) has no
// line: it would show the empty object.
Status WriteListLines(TableContext& table) {
  // The list resolved in one pass where the catalog is one page; else (a
  // lookup may read other pages) name by name.
  const NavigationListObjects* listed = NavigationListOf(table.catalog);
  for (int16_t index = 1; index <= kNavigationListSize; ++index) {
    ObjectDescriptor object;
    if (listed != nullptr) {
      object = (*listed)[static_cast<size_t>(index - 1)];
    } else {
      Name8 name;
      NavigationListName(index, name);
      LookupAndTell(table, name, object);
    }
    if (object.objectCode == kObjectNotFound) continue;
    if (const Status status = WriteEntry(table, object, false); status != Status::kOk) return status;
  }
  return Status::kOk;
}

void WriteAriesLine(TableContext& table) {
  const double gha = table.instant.ghaAries;
  table.sink.Row(Record().At(kNameColumn, NameText(kAriesName)).At(kGhaColumn, NavigationAngleField(gha, kHourAngleMode, kAngleLength)),
                 {table.instant.jdUt, TrimmedNameText(kAriesName), gha, std::monostate{}, std::monostate{},
                  std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}});
}

}  // namespace

Status NavigationTable(Engine& engine, CatalogInMemory& catalog, const NavigationChoice& choice, double jdUt,
                       double latitude, double longitude, TableSink& sink) {
  sink.Columns({"jd_ut", "object", "gha_deg", "dec_deg", "hc_deg", "zn_deg", "refraction_arcmin",
                "semidiameter_arcmin", "parallax_arcmin", "sum_arcmin"});
  NavigationInstant instant;
  PrepareNavigationInstant(engine, jdUt, latitude, longitude, instant);
  WriteHeadings(engine, jdUt, latitude, longitude, sink);
  TableContext table{engine, catalog, instant, sink};
  const Status status = choice.all ? WriteListLines(table) : WriteNamedObjectLines(table, choice.named);
  if (status == Status::kOk) WriteAriesLine(table);
  return status;
}

}  // namespace astrotab
