#include "shell/initial_values_dialog.h"

#include <array>
#include <string>

#include "format/number_fields.h"
#include "format/record.h"
#include "console/console.h"
#include "console/number_reader.h"
#include "console/prompt.h"
#include "console/records.h"

namespace astrotab {

namespace {

constexpr char kTitle[] = "* * Initial Values * *";
constexpr char kPressKey[] = "Press F key to modify:";
constexpr int kTitleColumn = 30;
constexpr int kPressKeyColumn = 22;
constexpr int kBoxColumn = 20;
constexpr size_t kLongestAnswer = 128;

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

// Each value in its field, written over the right-hand cell of its line.
std::string ValueOfLine(const InitialValues& v, int line, int& column) {
  switch (line) {
    case 1: column = 46; return FormatFixed(v.startDate, 14, 6);
    case 2: column = 49; return FormatFixed(v.latitude, 6, 2, true);
    case 3: column = 48; return FormatFixed(v.longitude, 7, 2, true);
    case 4: column = 50; return FormatFixed(v.interval, 9, 6, true);
    case 5: column = 50; return FormatInteger(v.lineCount, 2);
    case 6: column = 49; return FormatInteger(v.timeZone, 3, true);
    default: return {};
  }
}

void WriteDialog(const InitialValues& values) {
  WriteScreenRecord(Record().At(kTitleColumn, kTitle));
  WriteScreenRecord(" ");
  WriteScreenRecord(Record().At(kPressKeyColumn, kPressKey));
  for (int line = 0; line < static_cast<int>(kBox.size()); ++line) {
    Record record;
    record.At(kBoxColumn, kBox[static_cast<size_t>(line)]);
    int column = 0;
    const std::string value = ValueOfLine(values, line, column);
    if (!value.empty()) record.At(column, value);
    WriteScreenRecord(record);
  }
}

// Asks for the value of key F1..F6 until it reads. An empty answer keeps
// the value as it is.
void AskValue(Session& session, int key) {
  for (;;) {
    const std::string answer = AskLine(kPrompts[static_cast<size_t>(key - 1)], kLongestAnswer);
    if (answer.find_first_not_of(" \t") == std::string::npos) return;
    InitialValues& v = session.initialValues;
    bool read = false;
    if (key <= 4) {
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
      return;
    }
    AskValue(session, f);
  }
}

}  // namespace astrotab
