#include "tables/daily_configuration_table.h"

#include <cmath>
#include <string>
#include <utility>

#include "catalog/object_lookup.h"
#include "ephemeris/ephemeris_position.h"
#include "format/angle_format.h"
#include "format/astronomical_constants.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "astrotab/configuration.h"
#include "physical/sun_relation.h"
#include "format/table_columns.h"

namespace astrotab {

namespace {

// The bodies in list order, as the abbreviations the object lookup resolves.
// The Sun comes first: the others are measured from it.
constexpr std::array<Name8, kConfigurationSize> kObjectCodes = {
    ToName8("SU"), ToName8("MO"), ToName8("ME"), ToName8("VE"), ToName8("MA"),
    ToName8("JU"), ToName8("SA"), ToName8("UR"), ToName8("NE")};

constexpr char kTitle[] = "Geocentric Configurations for ";
constexpr char kTitleAt[] = " AT ";
constexpr char kTitleScale[] = " TDT";

// The three heading records: texts at their record columns (the blank
// before "Object" is the carriage control).
struct PlacedText {
  int column = 0;
  const char* text = nullptr;
};
constexpr std::array<std::array<PlacedText, 9>, 3> kHeadings = {{
    {{{45, "Position wrt Sun"}, {64, "(Moon Phase)"}}},
    {{{2, "Object "}, {15, "RA"}, {26, "Dec"}, {36, "Dist"}, {46, "HA Diff"}, {56, "Elong"}, {66, "Mag"},
      {71, "Dia"}, {77, "%Il"}}},
    {{{14, "h  m  s"}, {26, "°"}, {30, "'"}, {37, "AU"}, {49, "h  m"}, {60, "°"}, {73, "\""}}},
}};

constexpr std::string_view kNewMoon = "   (NEW)   ";
constexpr std::string_view kCrescent = " (CRESCENT)";
constexpr std::string_view kFirstQuarter = "(FIRST QTR)";
constexpr std::string_view kLastQuarter = " (LAST QTR)";
constexpr std::string_view kGibbous = " (GIBBOUS) ";
constexpr std::string_view kFullMoon = "   (FULL)  ";

// pi / 12 to the nearest double.
constexpr double kRadiansPerHour = kSunRelationRadiansPerHour;
// Phase-label limits of the longitude difference, degrees.
constexpr double kFullFrom = 177.0;
constexpr double kQuarter = 90.0;
constexpr double kPhaseTolerance = 3.0;

// Field layouts of the title and the lines.
constexpr SexagesimalLayout kTitleTimeField = WithLength(kTimeOfDayField, 8);
constexpr SexagesimalLayout kLineRightAscensionField{1, 0, 2, 0, 8};  // radians as hh mm ss
constexpr SexagesimalLayout kHourAngleField{3, 2, 2, -1, 8};          // signed hours, whole minutes
constexpr int16_t kDeclinationMode = 3;                                // sign, dd mm.m
constexpr int16_t kDeclinationLength = 8;

// Record columns.
constexpr int kNameColumn = 2;
constexpr int kRightAscensionColumn = 13;
constexpr int kDeclinationColumn = 24;
constexpr int kDistanceColumn = 35;
constexpr int kHourAngleColumn = 45;
constexpr int kDirectionColumn = 56;
constexpr int kElongationColumn = 57;
constexpr int kMagnitudeColumn = 65;
constexpr int kDiameterColumn = 72;
constexpr int kPercentageColumn = 77;
constexpr int kPhaseLabelColumn = 63;

// An integer field of a value already rounded to a whole number; asterisks
// for a value that is not finite or far too large for any field.
std::string WholeNumberField(double value, int width) {
  if (!(std::fabs(value) < 1e15)) return std::string(static_cast<size_t>(width), '*');
  return FormatInteger(static_cast<int64_t>(value), width);
}

void WriteHeadings(TableSink& sink, double t) {
  const CalendarDate date = ShownCalendarDate(t, kTitleTimeField);
  sink.Heading(Record()
                   .At(12, kTitle)
                   .At(42, FormatInteger(date.year, 4))
                   .At(47, date.MonthName())
                   .At(51, FormatInteger(date.day, 2))
                   .At(53, kTitleAt)
                   .At(57, FormatSexagesimal(date.hours, kTitleTimeField))
                   .At(65, kTitleScale));
  for (const auto& heading : kHeadings) {
    Record record;
    for (const PlacedText& text : heading) {
      if (text.text != nullptr) record.At(text.column, text.text);
    }
    sink.Heading(record);
  }
  sink.ColumnHeadings(static_cast<int>(kHeadings.size()));
}

// The direction letter of a side of the Sun ("W ", "E ", "N ", "S ").
std::array<char, 2> DirectionOf(SunSide side) { return {SunSideLetter(side), ' '}; }

// The entry of a body from its configuration at t (the library's: the
// place, then its relation to the Sun, then the physical ephemeris), and
// the body's place; the status of the place. A date whose light left the
// body before the tables begin gives zeros of the illumination and the
// window notice.
Status EntryOf(Engine& engine, double t, const Place& sun, ConfigurationEntry& entry, Place& place, TableSink& sink) {
  const Result<BodyConfiguration> body = ConfigurationOf(engine, static_cast<Body>(entry.body), t, sun);
  if (!body.Ok()) return body.status;
  const BodyConfiguration& c = body.value;
  place = c.place;
  entry.rightAscension = c.place.raHours * kSunRelationRadiansPerHour;
  entry.declination = c.place.decDeg * kRadiansPerDegree;
  entry.distance = c.place.distanceAu;
  entry.elongation = c.elongationDeg;
  entry.hourAngleDifference = c.hourAngleDifferenceHours;
  entry.direction = DirectionOf(c.side);
  entry.moonLongitudeDifference = c.moonLongitudeDifferenceDeg;
  if (IsWindowStatus(c.illuminationStatus)) sink.Notice(WindowNotice(c.illuminationStatus));
  entry.magnitude = c.magnitude;
  entry.diameter = c.diameterArcsec;
  entry.fraction = c.illuminatedFraction;
  return Status::kOk;
}

// Every entry at t, in list order; the status of a place outside the window.
Status ComputeEntries(Engine& engine, CatalogInMemory& catalog, double t,
                      std::array<ConfigurationEntry, kConfigurationSize>& entries, TableSink& sink) {
  Place sun;
  for (size_t k = 0; k < entries.size(); ++k) {
    ObjectDescriptor object;
    LookupObject(catalog, kObjectCodes[k], object);
    // Only a body has a line (a catalog whose star numbers read as these
    // names would otherwise stand in): the entry keeps its old contents.
    if (!IsBodyNumber(object.objectCode)) continue;
    ConfigurationEntry& entry = entries[k];
    entry.name = object.objectName;
    entry.body = object.objectCode;
    Place place;
    if (const Status status = EntryOf(engine, t, sun, entry, place, sink); status != Status::kOk) return status;
    if (k == 0) sun = place;
  }
  return Status::kOk;
}

// The label of a phase without its blanks and parentheses: "FIRST QTR".
std::string PhaseWord(std::string_view label) {
  std::string word;
  for (const char c : label) {
    if (c != '(' && c != ')') word += c;
  }
  const size_t first = word.find_first_not_of(' ');
  const size_t last = word.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : word.substr(first, last - first + 1);
}

// The values of a line: the place for every body; the rest but for the Sun.
TableRow RowOf(double t, const ConfigurationEntry& entry) {
  TableRow row(12);
  row[0] = t;
  row[1] = TrimmedNameText(entry.name);
  row[2] = entry.rightAscension / kRadiansPerHour;
  row[3] = entry.declination * kDegreesPerRadian;
  row[4] = entry.distance;
  if (entry.body == kSun) return row;
  row[5] = entry.hourAngleDifference;
  row[6] = entry.elongation;
  row[7] = std::string(1, entry.direction[0]);
  if (entry.body != kMoon) row[8] = entry.magnitude;
  row[9] = entry.diameter;
  row[10] = entry.fraction;
  if (entry.body == kMoon) row[11] = PhaseWord(MoonPhaseLabel(entry.moonLongitudeDifference));
  return row;
}

}  // namespace

void RelativeToSun(const ConfigurationEntry& sun, bool moon, ConfigurationEntry& entry) {
  const SunRelation relation =
      RelativeToSunRadians(sun.rightAscension, sun.declination, entry.rightAscension, entry.declination, moon);
  entry.elongation = relation.elongationDeg;
  entry.hourAngleDifference = relation.hourAngleDifferenceHours;
  entry.direction = DirectionOf(relation.side);
  entry.moonLongitudeDifference = relation.moonLongitudeDifferenceDeg;
}

std::string_view MoonPhaseLabel(double longitudeDifference) {
  const double d = std::fabs(longitudeDifference);
  std::string_view label = kFullMoon;
  if (d < kFullFrom) label = kGibbous;
  if (d < kQuarter) label = kCrescent;
  if (d <= kPhaseTolerance) label = kNewMoon;
  if (std::fabs(longitudeDifference - kQuarter) <= kPhaseTolerance) label = kLastQuarter;
  if (std::fabs(longitudeDifference + kQuarter) <= kPhaseTolerance) label = kFirstQuarter;
  return label;
}

void SortByElongation(const std::array<ConfigurationEntry, kConfigurationSize>& entries,
                      std::array<int16_t, kConfigurationSize>& order) {
  std::array<double, kConfigurationSize> elongations{};
  for (size_t k = 0; k < entries.size(); ++k) elongations[k] = entries[k].elongation;
  OrderByElongation(elongations, order);
}

Record ConfigurationLine(const ConfigurationEntry& entry) {
  std::string declination;
  FormatNavigationAngle(entry.declination * kDegreesPerRadian, kDeclinationMode, kDeclinationLength, declination);
  Record line;
  line.At(kNameColumn, std::string_view(entry.name.data(), entry.name.size()))
      .At(kRightAscensionColumn, FormatSexagesimal(entry.rightAscension, kLineRightAscensionField))
      .At(kDeclinationColumn, declination)
      .At(kDistanceColumn, FormatFixed(entry.distance, 7, 4));
  if (entry.body == kSun) return line;

  // Whole degrees of elongation; at 0 or 180 neither side is meant.
  const double elongation = std::trunc(std::fabs(entry.elongation) + 0.5);
  const char direction = (elongation >= 1.0 && elongation <= 179.0) ? entry.direction[0] : ' ';
  line.At(kHourAngleColumn, FormatSexagesimal(entry.hourAngleDifference, kHourAngleField))
      .At(kDirectionColumn, std::string_view(&direction, 1))
      .At(kElongationColumn, WholeNumberField(elongation, 4))
      .At(kPercentageColumn, WholeNumberField(std::round(entry.fraction * 100.0), 3));
  if (entry.body == kMoon) {
    line.At(kPhaseLabelColumn, MoonPhaseLabel(entry.moonLongitudeDifference));
  } else {
    line.At(kMagnitudeColumn, FormatFixed(entry.magnitude, 4, 1))
        .At(kDiameterColumn, WholeNumberField(std::trunc(entry.diameter + 0.5), 2));
  }
  return line;
}

Status DailyConfigurationTable(Engine& engine, CatalogInMemory& catalog, double t, TableSink& sink) {
  std::array<ConfigurationEntry, kConfigurationSize> entries{};
  std::array<int16_t, kConfigurationSize> order{};
  sink.Columns({"jd_tdt", "object", "ra_hours", "dec_deg", "distance_au", "hour_angle_difference_hours",
                "elongation_deg", "direction", "magnitude", "diameter_arcsec", "illuminated_fraction", "moon_phase"});
  WriteHeadings(sink, t);
  // Every entry first, so that a date outside the window writes no line.
  const Status status = ComputeEntries(engine, catalog, t, entries, sink);
  if (status != Status::kOk) return status;
  SortByElongation(entries, order);
  for (const int16_t k : order) {
    const ConfigurationEntry& entry = entries[static_cast<size_t>(k)];
    sink.Row(ConfigurationLine(entry), RowOf(t, entry));
  }
  return Status::kOk;
}

}  // namespace astrotab
