#include "riseset/rise_set_report.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/object_lookup.h"
#include "catalog/object_question.h"
#include "console/console.h"
#include "console/initial_values.h"
#include "console/pause.h"
#include "console/records.h"
#include "console/run_state.h"
#include "ephemeris/engine_state.h"
#include "ephemeris/ephemeris_position.h"
#include "ephemeris/place_reduction.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "riseset/rise_set_day.h"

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

// One row for every line the initial values can ask for (the lead-in days
// are not printed and need none): a fixed store, so that the day loop never
// allocates.
constexpr int kLongestTable = INT16_MAX;
std::array<TwilightRow, kLongestTable> twilightRows;

std::string ObjectName(const ObjectDescriptor& object) {
  return Cp437ToUtf8(std::string_view(object.objectName.data(), object.objectName.size()));
}

std::string_view View(const std::array<char, 3>& name) { return {name.data(), name.size()}; }
std::string_view View(const TwilightText& text) { return {text.data(), text.size()}; }

void WriteHeadings(const ObjectDescriptor& object, const std::string& longitudeText,
                   const std::string& latitudeText, int16_t zone) {
  WriteTableRecord(Record().At(27, kTitle + ObjectName(object)));
  WriteTableRecord(" ");
  WriteTableRecord(Record().At(13, kGreenwichBox).At(42, kLocationLongitude).At(70, longitudeText));
  WriteTableRecord(Record().At(13, kBoxSide).At(41, kBoxSide).At(60, kLatitude).At(70, latitudeText));
  Record zoneRecord;
  zoneRecord.At(13, kBoxSide).At(41, kBoxSide).At(60, kTimeZone);
  if (zone != 0) zoneRecord.At(74, FormatInteger(zone, 3, true));
  WriteTableRecord(zoneRecord);

  WriteTableRecord(Record().At(13, kTransitBox));
  WriteTableRecord(Record().At(2, kDateColumns).At(42, kEventColumns));
  WriteTableRecord(Record().At(32, kHms).At(45, kHmDegrees).At(58, kHmDegrees).At(71, kHmDegrees));
  RepeatAsColumnHeadings(3);
}

// Record columns 2 to 40 of a line: the date, the Julian date and the time of
// day of a transit.
Record TransitColumns(double jd, TwilightRow& row) {
  double hours = 0.0;
  int16_t month = 0;
  FromJulianDate(jd, row.year, month, row.day, row.monthName, hours);
  Record line;
  line.At(2, FormatInteger(row.year, 4))
      .At(7, View(row.monthName))
      .At(11, FormatInteger(row.day, 2))
      .At(15, FormatFixed(jd, 14, 6))
      .At(31, FormatSexagesimal(hours, kTransitTimeField));
  return line;
}

void WriteDayLine(const RiseSetDay& day, TwilightRow& row) {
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
  WriteTableRecord(line);
  row.texts = day.twilight;
}

// The table of twilight times, record by record to one writer.
void WriteTwilightTable(void (*write)(std::string_view), const std::string& longitudeText,
                        const std::string& latitudeText, int16_t zone, int rows) {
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
  if (write == static_cast<void (*)(std::string_view)>(WriteScreenRecord)) RepeatAsColumnHeadings(3);
  for (int d = 0; d < rows; ++d) {
    const TwilightRow& row = twilightRows[static_cast<size_t>(d)];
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

// The message for a failure of the day step the engine has not reported.
void ReportDayFailure(int16_t status) {
  if (status == kStatusNoPlace) WriteScreenRecord(kNoPlace);
  if (status == kStatusTransitNotFound) WriteScreenRecord(kTransitNotFound);
}

}  // namespace

void RiseSetReport() {
  engineState.evaluationLevel = kReducedAccuracy;
  ObjectDescriptor object;
  if (!AskObjectName(kNamePrompt, kNameNotFound, object)) return;

  double startJd = 0.0;
  ToJulianDate(initialValues.startDate, startJd);
  const int16_t zone = initialValues.timeZone;
  RiseSetConstants constants;
  RiseSetRun run;
  StartRiseSetRun(object.objectCode, startJd, initialValues.latitude, initialValues.longitude, zone, constants, run);
  double longitude = constants.longitude;
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, initialValues.latitude, longitudeText, latitudeText);
  WriteHeadings(object, longitudeText, latitudeText, zone);

  // Two lead-in days, never printed, give the first reported day its rates.
  const int days = initialValues.lineCount + 2;
  int printed = 0;
  RiseSetDay day;
  for (int d = 1; d <= days; ++d) {
    const double previousTransit = run.previousTransit;
    const int16_t status = ComputeRiseSetDay(constants, run, day);
    if (status != kStatusDone) {
      ReportDayFailure(status);
      Pause();
      return;
    }
    if (d < 3) continue;
    // East of Greenwich the lines report this day's transit; the transit
    // before the first one opens the table.
    if (d == 3 && constants.longitudeFraction > 0.5) {
      TwilightRow unused;
      WriteTableRecord(TransitColumns(previousTransit, unused));
    }
    WriteDayLine(day, twilightRows[static_cast<size_t>(printed)]);
    ++printed;
  }

  if (constants.twilight) {
    if (!WantsTwilight()) return;
    WriteTwilightTable(WriteScreenRecord, longitudeText, latitudeText, zone, printed);
    if (runState.outputFileOpen != 0) {
      WriteTwilightTable(WriteFileRecord, longitudeText, latitudeText, zone, printed);
    }
  }
  Pause();
}
