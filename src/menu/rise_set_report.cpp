#include "menu/rise_set_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/object_lookup.h"
#include "menu/object_question.h"
#include "console/console.h"
#include "console/pause.h"
#include "console/records.h"
#include "ephemeris/ephemeris_position.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "menu/engine_messages.h"
#include "riseset/rise_set_day.h"

namespace astrotab {

namespace {

constexpr char kNamePrompt[] = " Enter object name: ";
constexpr char kNameNotFound[] = " Name not found.  Try again.";
// The day step's failures that the engine has not told the user about.
constexpr char kNoPlace[] = " No place can be formed for this object.";
constexpr char kTransitNotFound[] = " The transit iteration did not settle; the table ends here.";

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

// One printed day of the twilight table.
struct TwilightRow {
  int16_t year = 0;
  std::array<char, 3> monthName{};
  int16_t day = 0;
  std::array<TwilightText, 2 * kTwilightKinds> texts{};
};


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

void WriteDayLine(OutputFile& file, const RiseSetDay& day, TwilightRow& row) {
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
  WriteTableRecord(file, line);
  row.texts = day.twilight;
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

// The message for a failure of the day step.
void ReportDayFailure(Status status) {
  WriteWindowMessage(status);
  if (status == Status::kNoPlace || status == Status::kUnknownTarget) WriteScreenRecord(kNoPlace);
  if (status == Status::kNotConverged) WriteScreenRecord(kTransitNotFound);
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
  RiseSetConstants constants;
  RiseSetRun run;
  StartRiseSetRun(target.value, startJd, values.latitude, values.longitude, zone, constants, run);
  double longitude = constants.longitude;
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, values.latitude, longitudeText, latitudeText);
  WriteHeadings(file, object, longitudeText, latitudeText, zone);

  // One twilight row for every line, made before the day loop, which then
  // never allocates. Two lead-in days, never printed, give the first
  // reported day its rates.
  std::vector<TwilightRow> twilightRows(static_cast<size_t>(std::max<int>(values.lineCount, 0)));
  const int days = values.lineCount + 2;
  int printed = 0;
  RiseSetDay day;
  for (int d = 1; d <= days; ++d) {
    const double previousTransit = run.previousTransit;
    const Status status = target.Ok() ? ComputeRiseSetDay(session.engine, constants, run, day) : target.status;
    if (status != Status::kOk) {
      ReportDayFailure(status);
      Pause(file);
      return;
    }
    if (d < 3) continue;
    // East of Greenwich the lines report this day's transit; the transit
    // before the first one opens the table.
    if (d == 3 && constants.longitudeFraction > 0.5) {
      TwilightRow unused;
      WriteTableRecord(file, TransitColumns(previousTransit, unused));
    }
    WriteDayLine(file, day, twilightRows[static_cast<size_t>(printed)]);
    ++printed;
  }

  if (constants.twilight) {
    if (!WantsTwilight()) return;
    const auto toScreen = [](std::string_view record) { WriteScreenRecord(record); };
    const auto toFile = [&file](std::string_view record) { WriteFileRecord(file, record); };
    WriteTwilightTable(toScreen, true, longitudeText, latitudeText, zone, twilightRows, printed);
    if (file.IsOpen()) WriteTwilightTable(toFile, false, longitudeText, latitudeText, zone, twilightRows, printed);
  }
  Pause(file);
}

}  // namespace astrotab
