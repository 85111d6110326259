#include "menu/daily_configuration_report.h"

#include <cmath>
#include <string>
#include <utility>

#include "catalog/object_lookup.h"
#include "console/pause.h"
#include "console/records.h"
#include "format/angle_format.h"
#include "format/astronomical_constants.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "astrotab/configuration.h"
#include "ephemeris/ephemeris_position.h"
#include "physical/sun_relation.h"
#include "format/table_columns.h"
#include "menu/engine_messages.h"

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

// 180 / pi to the nearest double.
constexpr double kDegreesPerRadian = 57.29577951308232;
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

void WriteHeadings(OutputFile& file, double t) {
  const CalendarDate date = ShownCalendarDate(t, kTitleTimeField);
  WriteTableRecord(file, Record()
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
    WriteTableRecord(file, record);
  }
  RepeatAsColumnHeadings(static_cast<int>(kHeadings.size()));
}

// The direction letter of a side of the Sun ("W ", "E ", "N ", "S ").
std::array<char, 2> DirectionOf(SunSide side) {
  switch (side) {
    case SunSide::kWest: return {'W', ' '};
    case SunSide::kEast: return {'E', ' '};
    case SunSide::kNorth: return {'N', ' '};
    case SunSide::kSouth: return {'S', ' '};
    case SunSide::kNone: break;
  }
  return {' ', ' '};
}

// The entry of a body from its configuration at t (the library's: the
// place, then its relation to the Sun, then the physical ephemeris), and
// the body's place; false outside the window of the tables (the message is
// then on the screen). A date whose light left the body before the tables
// begin gives zeros of the illumination and the window message.
bool EntryOf(Engine& engine, double t, const Place& sun, ConfigurationEntry& entry, Place& place) {
  const Result<BodyConfiguration> body = ConfigurationOf(engine, static_cast<Body>(entry.body), t, sun);
  if (!body.Ok()) {
    WriteWindowMessage(body.status);
    return false;
  }
  const BodyConfiguration& c = body.value;
  place = c.place;
  entry.rightAscension = c.place.raHours * kSunRelationRadiansPerHour;
  entry.declination = c.place.decDeg * kSunRelationRadiansPerDegree;
  entry.distance = c.place.distanceAu;
  entry.elongation = c.elongationDeg;
  entry.hourAngleDifference = c.hourAngleDifferenceHours;
  entry.direction = DirectionOf(c.side);
  entry.moonLongitudeDifference = c.moonLongitudeDifferenceDeg;
  WriteWindowMessage(c.illuminationStatus);
  entry.magnitude = c.magnitude;
  entry.diameter = c.diameterArcsec;
  entry.fraction = c.illuminatedFraction;
  return true;
}

// Every entry at t, in list order; false when a place lies outside the window.
bool ComputeEntries(Session& session, double t, std::array<ConfigurationEntry, kConfigurationSize>& entries) {
  Place sun;
  for (size_t k = 0; k < entries.size(); ++k) {
    ObjectDescriptor object;
    LookupObject(session.catalog, kObjectCodes[k], object);
    // Only a body has a line (a catalog whose star numbers read as these
    // names would otherwise stand in): the entry keeps its old contents.
    if (!IsBodyNumber(object.objectCode)) continue;
    ConfigurationEntry& entry = entries[k];
    entry.name = object.objectName;
    entry.body = object.objectCode;
    Place place;
    if (!EntryOf(session.engine, t, sun, entry, place)) return false;
    if (k == 0) sun = place;
  }
  return true;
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

void DailyConfigurationReport(Session& session) {
  std::array<ConfigurationEntry, kConfigurationSize> entries{};
  std::array<int16_t, kConfigurationSize> order{};

  session.engine.SetAccuracy(Accuracy::kReduced);
  const double t = session.StartDate().jd;
  WriteHeadings(session.outputFile, t);
  // Every entry first, so that a date outside the window writes no line.
  if (ComputeEntries(session, t, entries)) {
    SortByElongation(entries, order);
    for (const int16_t k : order) WriteTableRecord(session.outputFile, ConfigurationLine(entries[static_cast<size_t>(k)]));
  }
  Pause(session.outputFile);
}

}  // namespace astrotab
