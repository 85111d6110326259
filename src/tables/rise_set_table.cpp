#include "tables/rise_set_table.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "format/angle_format.h"
#include "format/event_texts.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "format/astronomical_constants.h"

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

// Texts in place of a rise or a set, and of its azimuth.
constexpr char kAlwaysUpText[] = "** **";
constexpr char kAlwaysUpAzimuth[] = "***";
constexpr char kNeverUpText[] = "-- --";
constexpr char kNeverUpAzimuth[] = "---";

// Marks in place of a twilight time.
constexpr std::string_view kSunUpMark = "** **";            // the Sun stays up
constexpr std::string_view kAllNightMark = "// //";         // twilight lasts all night
constexpr std::string_view kAboveDepressionMark = "-- --";  // the Sun neither rises nor goes down so far
constexpr std::string_view kBelowDepressionMark = "## ##";  // the Sun stays below the depression

// The columns of a rise or a set: day mark, time (or a mark of its own) and azimuth.
struct EventTexts {
  EventClock time;
  std::string azimuth;
};

EventTexts RiseSetTexts(const CrossingEvent& event, double localMidnight) {
  switch (event.kind) {
    case EventKind::kAlwaysUp: return {{' ', kAlwaysUpText}, kAlwaysUpAzimuth};
    case EventKind::kNeverUp: return {{' ', kNeverUpText}, kNeverUpAzimuth};
    default: return {EventClockText(event.jd, localMidnight), AzimuthText(event.azimuthDeg)};
  }
}

void SetTwilightText(std::string_view text, TwilightText& field) {
  field.fill(' ');
  for (size_t i = 0; i < text.size() && i + 1 < field.size(); ++i) field[i] = text[i];
}

// A twilight's clock time (hours modulo 24, no day mark) or its mark.
void TwilightTextOf(const CrossingEvent& event, double localMidnight, TwilightText& field) {
  switch (event.kind) {
    case EventKind::kOccurs:
      SetTwilightText(HoursMinutesText((event.jd - localMidnight) * kHoursPerDay), field);
      break;
    case EventKind::kAlwaysUp: SetTwilightText(kSunUpMark, field); break;
    case EventKind::kAllNight: SetTwilightText(kAllNightMark, field); break;
    case EventKind::kAboveDepression: SetTwilightText(kAboveDepressionMark, field); break;
    default: SetTwilightText(kBelowDepressionMark, field); break;
  }
}

std::string_view View(const std::array<char, 3>& name) { return {name.data(), name.size()}; }
std::string_view View(const TwilightText& text) { return {text.data(), text.size()}; }

// The zone in three columns as the menu's whole hours show it ([ -6], [ +8]
// with showPlus); a zone of quarter hours as hours and minutes after a
// blank ([ +5:30]).
std::string ZoneText(double zone, bool showPlus) {
  if (zone == std::trunc(zone) && std::fabs(zone) < 100.0) {
    return FormatInteger(static_cast<int64_t>(zone), 3, showPlus);
  }
  const long minutes = std::lround(std::fabs(zone) * kMinutesPerHour);
  const std::string sign = zone < 0.0 ? "-" : (showPlus ? "+" : "");
  return " " + sign + std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60);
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

Record DayLine(const DayEvents& day, TwilightRow& row) {
  const EventTexts rise = RiseSetTexts(day.rise, day.localMidnight);
  const EventClock transit = EventClockText(day.transit.jd, day.localMidnight);
  const EventTexts set = RiseSetTexts(day.set, day.localMidnight);
  Record line = TransitColumns(day.greenwichTransit, row);
  line.At(43, std::string(1, rise.time.mark))
      .At(44, rise.time.text)
      .At(49, " (")
      .At(51, rise.azimuth)
      .At(54, ")")
      .At(56, std::string(1, transit.mark))
      .At(57, transit.text)
      .At(62, " (")
      .At(64, day.transit.northOfZenith ? "n" : "s")
      .At(65, AltitudeText(day.transit.apparentAltitudeDeg))
      .At(67, ")")
      .At(69, std::string(1, set.time.mark))
      .At(70, set.time.text)
      .At(75, " (")
      .At(77, set.azimuth)
      .At(80, ")");
  for (size_t k = 0; k < kTwilightKinds; ++k) {
    TwilightTextOf(day.morning[k], day.localMidnight, row.texts[k]);
    TwilightTextOf(day.evening[k], day.localMidnight, row.texts[kTwilightKinds + k]);
  }
  return line;
}
// One kind for an event that begins and one that ends: both happen
// (`both`), only one does (`first`, `second`), or why neither does.
std::string PairKind(EventKind begins, EventKind ends, std::string_view both, std::string_view first,
                     std::string_view second) {
  const bool a = begins == EventKind::kOccurs;
  const bool b = ends == EventKind::kOccurs;
  if (a && b) return std::string(both);
  if (a) return std::string(first);
  if (b) return std::string(second);
  return std::string(EventKindName(begins));
}

// An event's instant in the zone, or nothing.
TableCell InstantCell(const CrossingEvent& event, double zone) {
  if (event.kind != EventKind::kOccurs || !std::isfinite(event.jd)) return std::monostate{};
  return ZoneInstant{event.jd, zone};
}

TableCell NumberCell(double value, bool present) {
  if (!present || !std::isfinite(value)) return std::monostate{};
  return value;
}

// The date of a line, ISO 8601: that of its Greenwich transit as the line
// shows it (a transit that rounds to 24 h is on the next date).
std::string LineDate(double transit) {
  const CalendarDate date = ShownCalendarDate(transit, kTransitTimeField);
  if (date.year < 1 || date.month < 1 || date.day < 1) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

TableColumns ColumnsOf(bool twilight) {
  TableColumns columns = {"date",          "transit_jd_tdt",       "rise",
                          "rise_azimuth_deg", "transit",           "transit_altitude_deg",
                          "transit_apparent_altitude_deg", "set",  "set_azimuth_deg",
                          "kind"};
  if (!twilight) return columns;
  constexpr std::array<std::array<std::string_view, 3>, kTwilightKinds> kTwilightColumns = {{
      {"civil_morning", "civil_evening", "civil_kind"},
      {"nautical_morning", "nautical_evening", "nautical_kind"},
      {"astronomical_morning", "astronomical_evening", "astronomical_kind"},
  }};
  for (const auto& names : kTwilightColumns) columns.insert(columns.end(), names.begin(), names.end());
  return columns;
}

TableRow RowOf(const DayEvents& day, double zone, bool twilight) {
  const bool riseAzimuth = day.rise.kind == EventKind::kOccurs;
  const bool setAzimuth = day.set.kind == EventKind::kOccurs;
  TableRow row = {LineDate(day.greenwichTransit),
                  day.greenwichTransit,
                  InstantCell(day.rise, zone),
                  NumberCell(day.rise.azimuthDeg, riseAzimuth),
                  day.transit.kind == EventKind::kOccurs ? TableCell(ZoneInstant{day.transit.jd, zone})
                                                         : TableCell(std::monostate{}),
                  NumberCell(day.transit.altitudeDeg, true),
                  NumberCell(day.transit.apparentAltitudeDeg, true),
                  InstantCell(day.set, zone),
                  NumberCell(day.set.azimuthDeg, setAzimuth),
                  PairKind(day.rise.kind, day.set.kind, "rises_and_sets", "rises_only", "sets_only")};
  if (!twilight) return row;
  for (size_t k = 0; k < kTwilightKinds; ++k) {
    row.push_back(InstantCell(day.morning[k], zone));
    row.push_back(InstantCell(day.evening[k], zone));
    row.push_back(PairKind(day.morning[k].kind, day.evening[k].kind, "begins_and_ends", "begins_only", "ends_only"));
  }
  return row;
}

// Whether an event of the line did not settle (the table cannot show it).
bool HasUnsettledEvent(const DayEvents& day) {
  if (day.transit.kind == EventKind::kNotConverged) return true;
  for (const CrossingEvent* event : {&day.rise, &day.set}) {
    if (event->kind == EventKind::kNotConverged) return true;
  }
  for (const auto* events : {&day.morning, &day.evening}) {
    for (const CrossingEvent& event : *events) {
      if (event.kind == EventKind::kNotConverged) return true;
    }
  }
  return false;
}

// The longitude as the heading shows it: brought towards -180 .. 180 by
// one turn.
double ShownLongitude(double longitude) {
  if (longitude > 180.0) return longitude - kFullTurnDegrees;
  if (longitude < -180.0) return longitude + kFullTurnDegrees;
  return longitude;
}

bool EastOfGreenwich(double longitude) {
  const double inRange = std::remainder(longitude, 360.0);
  return inRange > 0.0 && inRange < 180.0;
}

}  // namespace

bool HasTwilight(const Result<Target>& target) {
  return target.Ok() && std::holds_alternative<Body>(target.value) && std::get<Body>(target.value) == Body::kSun;
}

Status RiseSetTable(Engine& engine, const ObjectDescriptor& object, const Result<Target>& target, double startJd,
                    int lines, const RiseSetSite& site, bool twilight, TableSink& sink, TwilightDays& days) {
  sink.Columns(ColumnsOf(twilight));
  double longitude = ShownLongitude(site.longitudeDeg);
  FormatLocation(longitude, site.latitudeDeg, days.longitudeText, days.latitudeText);
  days.zoneHours = site.zoneHours;
  WriteHeadings(sink, object, days);

  // One twilight row for every line, made before the lines, whose search
  // then never allocates.
  days.rows.assign(static_cast<size_t>(lines > 0 ? lines : 0), TwilightRow{});
  RiseSetRun run(target.value, Observer{site.latitudeDeg, site.longitudeDeg, site.zoneHours},
                 TimeConvention::kOneNumber);
  Status status = target.Ok() ? run.StartTable(engine, startJd) : target.status;
  int printed = 0;
  DayEvents day;
  for (int k = 0; k < lines && status == Status::kOk; ++k) {
    status = run.NextLine(engine, day);
    if (status == Status::kOk && HasUnsettledEvent(day)) status = Status::kNotConverged;
    if (status != Status::kOk) break;
    // East of Greenwich the local transit follows the transit before the
    // line's: it opens the table.
    if (k == 0 && EastOfGreenwich(site.longitudeDeg)) {
      TwilightRow unused;
      sink.Line(TransitColumns(run.TransitBeforeLine(), unused));
    }
    sink.Row(DayLine(day, days.rows[static_cast<size_t>(printed)]), RowOf(day, site.zoneHours, twilight));
    ++printed;
  }
  days.rows.resize(static_cast<size_t>(printed));
  return status;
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
