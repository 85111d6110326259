#include "shell/initial_values_dialog.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "format/date_text.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "console/console.h"
#include "console/number_reader.h"
#include "console/output_messages.h"
#include "console/prompt.h"
#include "console/records.h"
#include "shell/defaults_file.h"

namespace astrotab {

namespace {

constexpr char kTitle[] = "* * Initial Values * *";
constexpr char kPressKey[] = "Press F key to modify:";
constexpr int kTitleColumn = 30;
constexpr int kPressKeyColumn = 22;
constexpr int kBoxColumn = 20;
constexpr size_t kLongestAnswer = 128;

constexpr char kSaveQuestion[] = " Save these values in EP.DFT? (Y/N) ";
constexpr char kSaved[] = " The values have been saved in EP.DFT; the next start reads them.";
constexpr char kNotSaved[] = " EP.DFT was not written.";
constexpr char kSaveError[] = " EP.DFT could not be written: ";

constexpr std::array<const char*, 10> kBox = {
    "╔═══════════════════════╤════════════════╗",
    "║ F1 Date               │                ║",
    "║ F2 Latitude           │                ║",
    "║ F3 Longitude          │                ║",
    "║ F4 Tabulation Interval│                ║",
    "║ F5 Number of lines    │                ║",
    "║ F6 Time Zone          │                ║",
    "╟───────────────────────┼────────────────╢",
    "║ F7 Accept values      │                ║",
    "╚═══════════════════════╧════════════════╝"};

constexpr std::array<const char*, 6> kPrompts = {
    " Enter starting date [JD or yymmdd.hhmmss]: ",
    " Enter latitude [±dd.ddd]: ",
    " Enter longitude [±ddd.ddd]: ",
    " Enter interval [JD or yymmdd.hhmmss]: ",
    " Enter number of lines [nnn]: ",
    " Enter time zone (zone - UT) [±nn]: "};

// The right-hand cell of the box: record columns 45 to 60; the numbers end
// in column 59.
constexpr int kCellFirstColumn = 45;
constexpr std::size_t kCellWidth = 16;
constexpr int kNumberEndColumn = 59;
constexpr int kStartDateColumn = 46;
constexpr int kStartDateWidth = 14;
constexpr int kStartDateDecimals = 6;

// A date and time shown to the minute must be that exactly (to 1 ms).
constexpr double kWholeMinuteTolerance = 1e-3 / 60.0;  // minutes

// A date in full in its shortest form of the cell: "2027-03-15" at 0h,
// "2027-03-15 18:30" at a whole minute; nothing when the date has seconds.
std::optional<std::string> DateToTheMinute(double jd) {
  const CalendarDate date = FromJulianDate(jd);
  if (date.year < 1 || date.year > 9999) return std::nullopt;
  const double minutes = date.hours * 60.0;
  const double whole = std::round(minutes);
  if (std::fabs(minutes - whole) > kWholeMinuteTolerance || whole >= 24.0 * 60.0) return std::nullopt;
  const int minuteOfDay = static_cast<int>(whole);
  char text[64];
  if (minuteOfDay == 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", date.year, date.month, date.day, minuteOfDay / 60,
                  minuteOfDay % 60);
  }
  return std::string(text);
}

// The start date in the form it was typed: the number in its field, or the
// text of a date in full (or "now") ending where the numbers end, the
// cell's 16 columns at most. A longer text shows as its date to the minute
// when that is exact (the zone taken off), else as its Julian date.
std::string ShownStartDate(const InitialValues& v, int& column) {
  column = kStartDateColumn;
  if (v.startDateText.empty()) return FormatFixed(v.startDate, kStartDateWidth, kStartDateDecimals);
  const TypedDate start = StartDateOf(v, JulianDateNow());
  std::string text = v.startDateText;
  if (text.size() > kCellWidth) {
    const std::optional<std::string> shorter = DateToTheMinute(start.jd);
    if (!shorter) return FormatFixed(start.jd, kStartDateWidth, kStartDateDecimals);
    text = *shorter;
  }
  const int width = static_cast<int>(text.size());
  column = width < kNumberEndColumn - kCellFirstColumn + 1 ? kNumberEndColumn - width + 1 : kCellFirstColumn;
  return text;
}

// Each value in its field, written over the right-hand cell of its line.
std::string ValueOfLine(const InitialValues& v, int line, int& column) {
  switch (line) {
    case 1: return ShownStartDate(v, column);
    case 2: column = 49; return FormatFixed(v.latitude, 6, 2, true);
    case 3: column = 48; return FormatFixed(v.longitude, 7, 2, true);
    case 4: column = 50; return FormatFixed(v.interval, 9, 6, true);
    case 5: column = 50; return FormatInteger(v.lineCount, 2);
    case 6: column = 49; return FormatInteger(v.timeZone, 3, true);
    default: return {};
  }
}

// The box is drawn at every change of a value: its lines are made once.
const std::vector<Record>& BoxRecords() {
  static const std::vector<Record> records = [] {
    std::vector<Record> made;
    for (const auto& line : kBox) made.push_back(Record().At(kBoxColumn, line));
    return made;
  }();
  return records;
}

void WriteDialog(const InitialValues& values) {
  WriteScreenRecord(Record().At(kTitleColumn, kTitle));
  WriteScreenRecord(" ");
  WriteScreenRecord(Record().At(kPressKeyColumn, kPressKey));
  for (int line = 0; line < static_cast<int>(kBox.size()); ++line) {
    Record record = BoxRecords()[static_cast<size_t>(line)];
    int column = 0;
    const std::string value = ValueOfLine(values, line, column);
    if (!value.empty()) record.At(column, value);
    WriteScreenRecord(record);
  }
}

bool SameValues(const InitialValues& a, const InitialValues& b) {
  return a.startDate == b.startDate && a.startDateText == b.startDateText && a.latitude == b.latitude &&
         a.longitude == b.longitude && a.interval == b.interval && a.lineCount == b.lineCount &&
         a.timeZone == b.timeZone;
}

// The values as the defaults file would keep them: a start date written in
// full, or "now", as the Julian date it stands for at this instant (the
// interval keeps its meaning of plain days after a Julian date).
InitialValues AsSaved(const InitialValues& values) {
  InitialValues saved = values;
  if (!saved.startDateText.empty()) saved.startDate = StartDateOf(values, JulianDateNow()).jd;
  return saved;
}

// The start date and the interval are dates; the other four plain numbers.
LineKind KindOfValue(int key) { return key == 1 || key == 4 ? LineKind::kDate : LineKind::kNumber; }

// A one-letter answer read as a key: a letter is echoed; a menu key answers
// no and is held for the menu, which runs its command next.
char ReadAnswer() {
  const KeyStroke key = ReadKey();
  if (IsMenuKey(key)) {
    HoldMenuKey(key);
    return ' ';
  }
  const char c = static_cast<char>(key.charCode);
  if (key.charCode > 0x20 && key.charCode < 0x7F) ActiveConsole().Write(std::string_view(&c, 1));
  return c;
}

void SaveValues(const InitialValues& initialValues) {
  const DefaultsFileText file = FormatDefaultsFile(AsSaved(initialValues));
  for (const std::string& note : file.notes) WriteScreenRecord(note);
  if (!file.text) {
    WriteScreenRecord(kNotSaved);
    return;
  }
  FlushScreen();  // the answer stands on the screen before the file is touched
  if (const int error = SaveDefaultsFile(*file.text); error != 0) {
    WriteScreenRecord(std::string(kSaveError) + ErrorReason(error));
    return;
  }
  WriteScreenRecord(kSaved);
}

// After F7: values the next start would not have are offered for the
// defaults file.
void OfferToSave(const Session& session) {
  const InitialValues& initialValues = session.initialValues;
  const std::optional<InitialValues> next = ValuesOfNextStart(session.startYear);
  // A date in full is the same start as its Julian date in the file.
  InitialValues saved = AsSaved(initialValues);
  saved.startDateText.clear();
  if (next && SameValues(*next, saved)) return;
  ShowCursor();
  WriteQuestionRecord(kSaveQuestion);
  const char answer = ReadAnswer();
  HideCursor();
  if (answer == 'Y' || answer == 'y') SaveValues(initialValues);
}

// Asks for the value of key F1..F6 until it reads. An empty answer keeps
// the value as it is.
void AskValue(Session& session, int key) {
  for (;;) {
    const std::string answer = AskLine(kPrompts[static_cast<size_t>(key - 1)], kLongestAnswer, KindOfValue(key));
    if (answer.find_first_not_of(" \t") == std::string::npos) return;
    InitialValues& v = session.initialValues;
    bool read = false;
    if (key == 1) {
      read = SetStartDate(v, answer, JulianDateNow());
    } else if (key <= 4) {
      if (const auto value = ReadFreeFormReal(answer)) {
        double* const members[] = {&v.startDate, &v.latitude, &v.longitude, &v.interval};
        *members[key - 1] = *value;
        read = true;
      }
    } else if (const auto value = ReadFreeFormInteger(answer)) {
      (key == 5 ? v.lineCount : v.timeZone) = *value;
      read = true;
    }
    if (read) return;
    ReportInvalidInput(session.outputFile);
  }
}

}  // namespace

void InitialValuesDialog(Session& session) {
  const InitialValues& values = session.initialValues;
  for (;;) {
    if (MenuKeyHeld()) return;  // pressed at a pause of the dialog: its command runs next
    HideCursor();
    WriteDialog(values);
    KeyStroke key;
    {
      // Back from Ctrl+Z: the dialog again.
      const ResumeDrawing redraw([&values] { WriteDialog(values); });
      do {
        key = ReadKey();
      } while (key.scanCode < ScanF(1) || key.scanCode > ScanF(7));
    }
    ShowCursor();
    const int f = key.scanCode - ScanF(1) + 1;
    if (f == 7) {
      HideCursor();
      OfferToSave(session);
      return;
    }
    AskValue(session, f);
  }
}

}  // namespace astrotab
