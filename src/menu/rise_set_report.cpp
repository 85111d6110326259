#include "menu/rise_set_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "astrotab/riseset.h"
#include "catalog/object_lookup.h"
#include "menu/object_question.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/records.h"
#include "ephemeris/ephemeris_position.h"
#include "format/angle_format.h"
#include "format/event_texts.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "menu/engine_messages.h"

namespace astrotab {

namespace {

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNameNotFound[] = " Name not found.  Try again.";
// The search's failures that the engine has not told the user about.
constexpr char kNoPlace[] = " No place can be formed for this object.";
constexpr char kNotSettled[] = " An event's iteration did not settle; the table ends here.";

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

constexpr char kTwilightQuestion[] = " Would you like to see the times of twilight?";
constexpr char kTwilightKeys[] = " If so, press F1.  If not, press F2...";
constexpr char kTwilightTitle[] = "Times of Twilight";
constexpr char kFor[] = "for";
constexpr char kTwilightLongitude[] = "Longitude:";
constexpr char kTwilightLatitude[] = "Latitude:";
constexpr char kTwilightZone[] = "Time Zone: UT";

// The time of day of the ephemeris transit: hours unsigned, two lead
// digits, seconds with one decimal, ten characters ([ 6 05 23.4]).
constexpr SexagesimalLayout kTransitTimeField{3, 0, 2, 1, 10};

constexpr double kHoursPerDay = 24.0;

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

// A twilight text: hours and minutes (or a mark) and one blank.
using TwilightText = std::array<char, 6>;

// One printed day of the twilight table: morning civil, nautical,
// astronomical, then evening civil, nautical, astronomical.
struct TwilightRow {
  int16_t year = 0;
  std::array<char, 3> monthName{};
  int16_t day = 0;
  std::array<TwilightText, 2 * kTwilightKinds> texts{};
};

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

std::string ObjectName(const ObjectDescriptor& object) {
  return Cp437ToUtf8(std::string_view(object.objectName.data(), object.objectName.size()));
}

std::string_view View(const std::array<char, 3>& name) { return {name.data(), name.size()}; }
std::string_view View(const TwilightText& text) { return {text.data(), text.size()}; }

void WriteHeadings(OutputFile& file, const ObjectDescriptor& object, const std::string& longitudeText,
                   const std::string& latitudeText, int16_t zone) {
  WriteTableRecord(file, Record().At(27, kTitle + ObjectName(object)));
  WriteTableRecord(file, " ");
  WriteTableRecord(file, Record().At(13, kGreenwichBox).At(42, kLocationLongitude).At(70, longitudeText));
  WriteTableRecord(file, Record().At(13, kBoxSide).At(41, kBoxSide).At(60, kLatitude).At(70, latitudeText));
  Record zoneRecord;
  zoneRecord.At(13, kBoxSide).At(41, kBoxSide).At(60, kTimeZone);
  if (zone != 0) zoneRecord.At(74, FormatInteger(zone, 3, true));
  WriteTableRecord(file, zoneRecord);

  WriteTableRecord(file, Record().At(13, kTransitBox));
  WriteTableRecord(file, Record().At(2, kDateColumns).At(42, kEventColumns));
  WriteTableRecord(file, Record().At(32, kHms).At(45, kHmDegrees).At(58, kHmDegrees).At(71, kHmDegrees));
  RepeatAsColumnHeadings(3);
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

void WriteDayLine(OutputFile& file, const DayEvents& day, TwilightRow& row) {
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
  WriteTableRecord(file, line);
  for (size_t k = 0; k < kTwilightKinds; ++k) {
    TwilightTextOf(day.morning[k], day.localMidnight, row.texts[k]);
    TwilightTextOf(day.evening[k], day.localMidnight, row.texts[kTwilightKinds + k]);
  }
}

// The table of twilight times, record by record to one writer.
// On the screen its column headings stand at the top of every page.
template <class Write>
void WriteTwilightTable(const Write& write, bool onScreen, const std::string& longitudeText,
                        const std::string& latitudeText, int16_t zone, const std::vector<TwilightRow>& rows,
                        int printed) {
  // Civil, nautical and astronomical, each morning then evening.
  constexpr std::array<int, 2 * kTwilightKinds> kColumnOrder = {0, 3, 1, 4, 2, 5};
  write(Record('+').At(33, kTwilightTitle).Text());
  write(Record().At(40, kFor).Text());
  write(Record()
            .At(2, kTwilightLongitude)
            .At(12, longitudeText)
            .At(31, kTwilightLatitude)
            .At(40, latitudeText)
            .At(58, kTwilightZone)
            .At(71, FormatInteger(zone, 3))
            .Text());
  write(" ");
  write(Record().At(24, "Civil").At(43, "Nautical").At(61, "Astronomical").Text());
  Record words;
  Record units;
  words.At(5, "Date");
  for (int k = 0; k < 2 * kTwilightKinds; ++k) {
    words.At(18 + 10 * k, k % 2 == 0 ? "Morning" : "Evening");
    units.At(20 + 10 * k, "h").At(23 + 10 * k, "m");
  }
  write(words.Text());
  write(units.Text());
  if (onScreen) RepeatAsColumnHeadings(3);
  for (int d = 0; d < printed; ++d) {
    const TwilightRow& row = rows[static_cast<size_t>(d)];
    Record line;
    line.At(2, FormatInteger(row.year, 4)).At(7, View(row.monthName)).At(11, FormatInteger(row.day, 2));
    for (int k = 0; k < 2 * kTwilightKinds; ++k) {
      line.At(15 + 10 * k, "    ").Append(View(row.texts[static_cast<size_t>(kColumnOrder[static_cast<size_t>(k)])]));
    }
    write(line.Text());
  }
  write(" ");
}

// F1 shows the table (and copies it to the output file); F2 declines.
bool WantsTwilight() {
  WriteScreenRecord(kTwilightQuestion);
  WriteScreenRecord(kTwilightKeys);
  for (;;) {
    const KeyStroke key = ReadKey();
    if (key.scanCode == ScanF(1)) return true;
    if (key.scanCode == ScanF(2)) return false;
  }
}

// The message for a failure of the search.
void ReportDayFailure(Status status) {
  WriteWindowMessage(status);
  if (status == Status::kNoPlace || status == Status::kUnknownTarget) WriteScreenRecord(kNoPlace);
  if (status == Status::kNotConverged) WriteScreenRecord(kNotSettled);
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
  constexpr double kDegreesPerCircle = 360.0;
  if (longitude > 180.0) return longitude - kDegreesPerCircle;
  if (longitude < -180.0) return longitude + kDegreesPerCircle;
  return longitude;
}

bool EastOfGreenwich(double longitude) {
  const double inRange = std::remainder(longitude, 360.0);
  return inRange > 0.0 && inRange < 180.0;
}

}  // namespace

void RiseSetReport(Session& session) {
  session.engine.SetAccuracy(Accuracy::kReduced);
  ObjectDescriptor object;
  if (!AskObjectName(session, kNamePrompt, kNameNotFound, object)) return;

  const InitialValues& values = session.initialValues;
  OutputFile& file = session.outputFile;
  const double startJd = session.StartDate().jd;
  const int16_t zone = values.timeZone;
  const Result<Target> target = TargetOf(session.catalog.page, object.objectCode);
  double longitude = ShownLongitude(values.longitude);
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, values.latitude, longitudeText, latitudeText);
  WriteHeadings(file, object, longitudeText, latitudeText, zone);

  // One twilight row for every line, made before the lines, whose search
  // then never allocates.
  const int lines = std::max<int>(values.lineCount, 0);
  std::vector<TwilightRow> twilightRows(static_cast<size_t>(lines));
  RiseSetRun run(target.value, Observer{values.latitude, values.longitude, static_cast<double>(zone)},
                 TimeConvention::kOneNumber);
  Status status = target.Ok() ? run.StartTable(session.engine, startJd) : target.status;
  int printed = 0;
  DayEvents day;
  for (int k = 0; k < lines && status == Status::kOk; ++k) {
    status = run.NextLine(session.engine, day);
    if (status == Status::kOk && HasUnsettledEvent(day)) status = Status::kNotConverged;
    if (status != Status::kOk) break;
    // East of Greenwich the local transit follows the transit before the
    // line's: it opens the table.
    if (k == 0 && EastOfGreenwich(values.longitude)) {
      TwilightRow unused;
      WriteTableRecord(file, TransitColumns(run.TransitBeforeLine(), unused));
    }
    WriteDayLine(file, day, twilightRows[static_cast<size_t>(printed)]);
    ++printed;
  }
  if (status != Status::kOk) {
    ReportDayFailure(status);
    Pause(file);
    return;
  }

  if (target.Ok() && std::holds_alternative<Body>(target.value) && std::get<Body>(target.value) == Body::kSun) {
    if (!WantsTwilight()) return;
    const auto toScreen = [](std::string_view record) { WriteScreenRecord(record); };
    const auto toFile = [&file](std::string_view record) { WriteFileRecord(file, record); };
    WriteTwilightTable(toScreen, true, longitudeText, latitudeText, zone, twilightRows, printed);
    if (file.IsOpen()) WriteTwilightTable(toFile, false, longitudeText, latitudeText, zone, twilightRows, printed);
  }
  Pause(file);
}

}  // namespace astrotab
