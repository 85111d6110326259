#include "tables/rise_set_table.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"

namespace astrotab {

namespace {

constexpr char kTitle[] = "Topocentric Ephemeris of ";
constexpr char kGreenwichBox[] = "│   for Greenwich Meridian  │";
constexpr char kLocationLongitude[] = "   for location:  Longitude ";
constexpr char kLatitude[] = "Latitude  ";
constexpr char kTimeZone[] = "Time Zone   UT";
constexpr char kBoxSide[] = "│";
constexpr char kTransitBox[] = "│      Ephemeris Transit    │";
constexpr char kDateColumns[] = "   Date    │    TDT JD       TDT Time  │";  // from record column 2
constexpr char kEventColumns[] = "  Rise (Azm)  Trans (Alt)   Set  (Azm)";
constexpr char kHms[] = "h  m  s";
constexpr char kHmDegrees[] = "h  m    °";

constexpr char kTwilightTitle[] = "Times of Twilight";
constexpr char kFor[] = "for";
constexpr char kTwilightLongitude[] = "Longitude:";
constexpr char kTwilightLatitude[] = "Latitude:";
constexpr char kTwilightZone[] = "Time Zone: UT";

// The time of day of the ephemeris transit: hours unsigned, two lead
// digits, seconds with one decimal, ten characters ([ 6 05 23.4]).
constexpr SexagesimalLayout kTransitTimeField{3, 0, 2, 1, 10};

constexpr double kMinutesPerDay = 1440.0;

// The texts the day step gives in place of a time.
constexpr std::string_view kAlwaysUpText = "** **";  // rise, set: up all day; twilight: the Sun stays up
constexpr std::string_view kNeverUpText = "-- --";   // rise, set: down all day; twilight: above the depression
constexpr std::string_view kAllNightText = "// //";  // twilight lasts all night
constexpr std::string_view kBelowText = "## ##";     // the Sun stays below the depression

std::string_view View(const std::array<char, 3>& name) { return {name.data(), name.size()}; }
std::string_view View(const TwilightText& text) { return {text.data(), text.size()}; }

// The zone in three columns as the menu's whole hours show it ([ -6], [ +8]
// with showPlus).
std::string ZoneText(double zone, bool showPlus) {
  return FormatInteger(static_cast<int64_t>(std::trunc(zone)), 3, showPlus);
}

void WriteHeadings(TableSink& sink, const ObjectDescriptor& object, const TwilightDays& days) {
  sink.Heading(Record().At(27, kTitle + NameText(object.objectName)));
  sink.Heading(Record());
  sink.Heading(Record().At(13, kGreenwichBox).At(42, kLocationLongitude).At(70, days.longitudeText));
  sink.Heading(Record().At(13, kBoxSide).At(41, kBoxSide).At(60, kLatitude).At(70, days.latitudeText));
  Record zoneRecord;
  zoneRecord.At(13, kBoxSide).At(41, kBoxSide).At(60, kTimeZone);
  if (days.zoneHours != 0.0) zoneRecord.At(74, ZoneText(days.zoneHours, true));
  sink.Heading(zoneRecord);

  sink.Heading(Record().At(13, kTransitBox));
  sink.Heading(Record().At(2, kDateColumns).At(42, kEventColumns));
  sink.Heading(Record().At(32, kHms).At(45, kHmDegrees).At(58, kHmDegrees).At(71, kHmDegrees));
  sink.ColumnHeadings(3);
}

// Record columns 2 to 40 of a line: the date, the Julian date and the time of
// day of a transit.
Record TransitColumns(double jd, TwilightRow& row) {
  // A transit that rounds to 24 h is 0 h of the next date.
  const CalendarDate date = ShownCalendarDate(jd, kTransitTimeField);
  row.year = date.year;
  row.day = date.day;
  row.monthName = date.monthName;
  const double hours = date.hours;
  Record line;
  line.At(2, FormatInteger(row.year, 4))
      .At(7, View(row.monthName))
      .At(11, FormatInteger(row.day, 2))
      .At(15, FormatFixed(jd, 14, 6))
      .At(31, FormatSexagesimal(hours, kTransitTimeField));
  return line;
}

Record DayLine(const RiseSetDay& day, TwilightRow& row) {
  Record line = TransitColumns(day.shownTransit, row);
  line.At(43, std::string(1, day.riseMark))
      .At(44, day.riseText)
      .At(49, " (")
      .At(51, day.riseAzimuthText)
      .At(54, ")")
      .At(56, std::string(1, day.transitMark))
      .At(57, day.transitText)
      .At(62, " (")
      .At(64, std::string(1, day.altitudeSide))
      .At(65, day.altitudeText)
      .At(67, ")")
      .At(69, std::string(1, day.setMark))
      .At(70, day.setText)
      .At(75, " (")
      .At(77, day.setAzimuthText)
      .At(80, ")");
  row.texts = day.twilight;
  return line;
}

// The date of a line, ISO 8601: that of its transit as the line shows it
// (a transit that rounds to 24 h is on the next date).
std::string LineDate(double transit) {
  const CalendarDate date = ShownCalendarDate(transit, kTransitTimeField);
  if (date.year < 1 || date.month < 1 || date.day < 1) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Whether an event happens, by the text the day step gave it: "occurs", or
// the name of its mark.
std::string_view RiseSetKind(std::string_view text) {
  if (text == kAlwaysUpText) return "always_up";
  if (text == kNeverUpText) return "never_up";
  return "occurs";
}

std::string_view TwilightKind(std::string_view text) {
  if (text.substr(0, 5) == kAlwaysUpText) return "always_up";
  if (text.substr(0, 5) == kNeverUpText) return "above_depression";
  if (text.substr(0, 5) == kAllNightText) return "all_night";
  if (text.substr(0, 5) == kBelowText) return "below_depression";
  return "occurs";
}

// One kind for an event that begins and one that ends: both happen
// (`both`), only one does (`first`, `second`), or why neither does.
std::string PairKind(std::string_view begins, std::string_view ends, std::string_view both, std::string_view first,
                     std::string_view second) {
  const bool a = begins == "occurs";
  const bool b = ends == "occurs";
  if (a && b) return std::string(both);
  if (a) return std::string(first);
  if (b) return std::string(second);
  return std::string(begins);
}

// A twilight's instant from its text [hh mm] of the line's date (the day
// step gives the twilights as texts: to the minute).
TableCell TwilightCell(std::string_view text, double localMidnight, double zone) {
  int hours = 0;
  int minutes = 0;
  if (TwilightKind(text) != "occurs" || std::sscanf(std::string(text).c_str(), "%d %d", &hours, &minutes) != 2) {
    return std::monostate{};
  }
  return ZoneInstant{localMidnight + (hours * 60 + minutes) / kMinutesPerDay, zone};
}

TableCell NumberCell(double value) {
  if (!std::isfinite(value)) return std::monostate{};
  return value;
}

TableColumns ColumnsOf(bool twilight) {
  TableColumns columns = {"date", "transit_jd_tdt", "rise", "rise_azimuth_deg", "transit", "transit_altitude_deg",
                          "transit_apparent_altitude_deg", "set", "set_azimuth_deg", "kind"};
  if (!twilight) return columns;
  constexpr std::array<std::array<std::string_view, 3>, kTwilightKinds> kTwilightColumns = {{
      {"civil_morning", "civil_evening", "civil_kind"},
      {"nautical_morning", "nautical_evening", "nautical_kind"},
      {"astronomical_morning", "astronomical_evening", "astronomical_kind"},
  }};
  for (const auto& names : kTwilightColumns) columns.insert(columns.end(), names.begin(), names.end());
  return columns;
}

TableRow RowOf(const RiseSetDay& day, double zone, bool twilight) {
  const std::string_view rise = RiseSetKind(day.riseText);
  const std::string_view set = RiseSetKind(day.setText);
  TableRow row = {LineDate(day.shownTransit),
                  day.shownTransit,
                  rise == "occurs" ? TableCell(ZoneInstant{day.rise, zone}) : TableCell(std::monostate{}),
                  rise == "occurs" ? NumberCell(day.riseAzimuth) : TableCell(std::monostate{}),
                  ZoneInstant{day.localTransit, zone},
                  // The day step gives the altitude at transit with its refraction only.
                  std::monostate{},
                  NumberCell(day.altitude),
                  set == "occurs" ? TableCell(ZoneInstant{day.set, zone}) : TableCell(std::monostate{}),
                  set == "occurs" ? NumberCell(day.setAzimuth) : TableCell(std::monostate{}),
                  PairKind(rise, set, "rises_and_sets", "rises_only", "sets_only")};
  if (!twilight) return row;
  for (size_t k = 0; k < kTwilightKinds; ++k) {
    const std::string_view morning = View(day.twilight[k]);
    const std::string_view evening = View(day.twilight[kTwilightKinds + k]);
    row.push_back(TwilightCell(morning, day.localMidnight, zone));
    row.push_back(TwilightCell(evening, day.localMidnight, zone));
    row.push_back(PairKind(TwilightKind(morning), TwilightKind(evening), "begins_and_ends", "begins_only", "ends_only"));
  }
  return row;
}

}  // namespace

bool HasTwilight(const Result<Target>& target) {
  return target.Ok() && std::holds_alternative<Body>(target.value) && std::get<Body>(target.value) == Body::kSun;
}

Status RiseSetTable(Engine& engine, const ObjectDescriptor& object, const Result<Target>& target, double startJd,
                    int lines, const RiseSetSite& site, bool twilight, TableSink& sink, TwilightDays& days) {
  sink.Columns(ColumnsOf(twilight));
  const auto zone = static_cast<int16_t>(std::trunc(site.zoneHours));
  RiseSetConstants constants;
  RiseSetRun run;
  StartRiseSetRun(target.value, startJd, site.latitudeDeg, site.longitudeDeg, zone, constants, run);
  double longitude = constants.longitude;
  FormatLocation(longitude, site.latitudeDeg, days.longitudeText, days.latitudeText);
  days.zoneHours = zone;
  WriteHeadings(sink, object, days);

  // One twilight row for every line, made before the day loop, which then
  // never allocates. Two lead-in days, never printed, give the first
  // reported day its rates.
  days.rows.assign(static_cast<size_t>(lines > 0 ? lines : 0), TwilightRow{});
  const int dayCount = lines + 2;
  int printed = 0;
  RiseSetDay day;
  for (int d = 1; d <= dayCount; ++d) {
    const double previousTransit = run.previousTransit;
    const Status status = target.Ok() ? ComputeRiseSetDay(engine, constants, run, day) : target.status;
    if (status != Status::kOk) {
      days.rows.resize(static_cast<size_t>(printed));
      return status;
    }
    if (d < 3) continue;
    // East of Greenwich the lines report this day's transit; the transit
    // before the first one opens the table.
    if (d == 3 && constants.longitudeFraction > 0.5) {
      TwilightRow unused;
      sink.Line(TransitColumns(previousTransit, unused));
    }
    sink.Row(DayLine(day, days.rows[static_cast<size_t>(printed)]), RowOf(day, zone, twilight));
    ++printed;
  }
  days.rows.resize(static_cast<size_t>(printed));
  return Status::kOk;
}

void TwilightTable(const TwilightDays& days, TableSink& sink) {
  // Civil, nautical and astronomical, each morning then evening.
  constexpr std::array<int, 2 * kTwilightKinds> kColumnOrder = {0, 3, 1, 4, 2, 5};
  sink.Heading(Record('+').At(33, kTwilightTitle));
  sink.Heading(Record().At(40, kFor));
  sink.Heading(Record()
                   .At(2, kTwilightLongitude)
                   .At(12, days.longitudeText)
                   .At(31, kTwilightLatitude)
                   .At(40, days.latitudeText)
                   .At(58, kTwilightZone)
                   .At(71, ZoneText(days.zoneHours, false)));
  sink.Heading(Record());
  sink.Heading(Record().At(24, "Civil").At(43, "Nautical").At(61, "Astronomical"));
  Record words;
  Record units;
  words.At(5, "Date");
  for (int k = 0; k < 2 * kTwilightKinds; ++k) {
    words.At(18 + 10 * k, k % 2 == 0 ? "Morning" : "Evening");
    units.At(20 + 10 * k, "h").At(23 + 10 * k, "m");
  }
  sink.Heading(words);
  sink.Heading(units);
  sink.ColumnHeadings(3);
  for (const TwilightRow& row : days.rows) {
    Record line;
    line.At(2, FormatInteger(row.year, 4)).At(7, View(row.monthName)).At(11, FormatInteger(row.day, 2));
    for (int k = 0; k < 2 * kTwilightKinds; ++k) {
      line.At(15 + 10 * k, "    ").Append(View(row.texts[static_cast<size_t>(kColumnOrder[static_cast<size_t>(k)])]));
    }
    sink.Line(line);
  }
  sink.Line(Record());
}

}  // namespace astrotab
