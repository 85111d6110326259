#include "shell/main_menu.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "menu/change_catalog.h"
#include "menu/session.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/record.h"
#include "menu/navigation_report.h"
#include "menu/physical_ephemeris_report.h"
#include "menu/daily_configuration_report.h"
#include "menu/positions_report.h"
#include "menu/sidereal_time_report.h"
#include "menu/rise_set_report.h"
#include "console/console.h"
#include "shell/defaults_file.h"
#include "shell/initial_values_dialog.h"
#include "console/output_file_command.h"
#include "console/records.h"

namespace astrotab {

namespace {

constexpr int kTitleColumn = 24;
constexpr std::array<const char*, 7> kTitleBox = {
    "╔══════════════════════════════════╗",
    "║      Astrotabulator Project      ║",
    "║     Ephemeris Computing Desk     ║",
    "╟──────────────────────────────────╢",
    "║ Astrotabulator for the year 1990 ║",
    "╚══════════════════════════════════╝",
    "          Version 2.11.90           "};
// The line that names the year, and where its four digits stand (bytes).
constexpr std::size_t kTitleYearLine = 4;
constexpr std::string_view kTitleYearText = "1990 ║";

constexpr int kMenuColumn = 12;
constexpr std::array<const char*, 11> kMenuBox = {
    "╔════╤═════════════════════╦════╤═════════════════════╗",
    "║ F1 │ Initial Values      ║ F2 │ File Output         ║",
    "╟────┼─────────────────────╫────┼─────────────────────╢",
    "║ F3 │ Positions           ║ F4 │ Physical Ephemeris  ║",
    "╟────┼─────────────────────╫────┼─────────────────────╢",
    "║ F5 │ Sidereal Time       ║ F6 │ Rise & Set Times    ║",
    "╟────┼─────────────────────╫────┼─────────────────────╢",
    "║ F7 │ Navigation          ║ F8 │ Daily Configuration ║",
    "╟────┼─────────────────────╫────┼─────────────────────╢",
    "║ F9 │ Change Catalog      ║ F10│ Quit                ║",
    "╚════╧═════════════════════╩════╧═════════════════════╝"};

// The boxes are drawn for a screen of this size at least.
constexpr int16_t kScreenColumns = 80;
constexpr int16_t kScreenRows = 25;
constexpr char kScreenTooSmall[] = " The screen is too small for the boxes (80 x 25 needed).";

constexpr int kEndColumn = 27;
// The exit status when the screen could not be written.
constexpr int kExitOutputLost = 1;
constexpr std::array<const char*, 3> kEndBox = {
    "╔═══════════════════════╗",
    "║ End of Astrotabulator ║",
    "╚═══════════════════════╝"};

using Command = void (*)(Session&);

void OutputFileOfSession(Session& session) { OutputFileCommand(session.outputFile); }

// The commands by function key; keys whose command is not part of the
// program yet are ignored like any other key.
Command CommandOfKey(int functionKey) {
  switch (functionKey) {
    case 1: return InitialValuesDialog;
    case 2: return OutputFileOfSession;
    case 3: return PositionsReport;
    case 4: return PhysicalEphemerisReport;
    case 5: return SiderealTimeReport;
    case 6: return RiseSetReport;
    case 7: return NavigationReport;
    case 8: return DailyConfigurationReport;
    case 9: return ChangeCatalog;
    default: return nullptr;
  }
}

// The year the title names: that of the start date in use, or the run's
// start year while the start date names no year of the calendar (a number
// of days, an absurd value).
int16_t TitleYear(const Session& session) {
  constexpr int16_t kFirstShownYear = 1;
  constexpr int16_t kLastShownYear = 9999;  // four digits
  const CalendarDate date = FromJulianDate(session.StartDate().jd);
  return date.year >= kFirstShownYear && date.year <= kLastShownYear ? date.year : session.startYear;
}

// A title line, the year line naming the year of the start date.
std::string TitleLine(std::size_t index, int16_t year) {
  std::string line = kTitleBox[index];
  if (index == kTitleYearLine) {
    const std::size_t at = line.rfind(kTitleYearText);
    line.replace(at, 4, FormatInteger(year, 4));
  }
  return line;
}

// The boxes are drawn after every command: their records are made once.
std::vector<std::string> RecordsAt(int column, std::span<const char* const> lines) {
  std::vector<std::string> records;
  for (const char* line : lines) records.push_back(Record().At(column, line).Text());
  return records;
}

const std::vector<std::string>& TitleRecords() {
  static const std::vector<std::string> records = RecordsAt(kTitleColumn, kTitleBox);
  return records;
}

const std::vector<std::string>& MenuRecords() {
  static const std::vector<std::string> records = RecordsAt(kMenuColumn, kMenuBox);
  return records;
}

// Closes the output file, writes the end box, shows the cursor and ends the
// process with status 0.
[[noreturn]] void QuitProgram(Session& session) {
  CloseOutputFileReporting(session.outputFile);
  WriteEmptyRecords(4);
  for (const char* line : kEndBox) WriteScreenRecord(Record().At(kEndColumn, line));
  WriteScreenRecord(" ");
  ShowCursor();
  Console& console = ActiveConsole();
  console.Restore();
  // Tables that never reached the screen (standard output closed or full)
  // are a failure, already told on standard error.
  std::exit(console.OutputLost() ? kExitOutputLost : 0);
}

}  // namespace

void DrawMainScreen(const Session& session) {
  const int16_t year = TitleYear(session);
  for (std::size_t i = 0; i < kTitleBox.size(); ++i) {
    WriteScreenRecord(i == kTitleYearLine ? Record().At(kTitleColumn, TitleLine(i, year)).Text()
                                          : TitleRecords()[i]);
  }
  const Console& console = ActiveConsole();
  constexpr int kMenuLines = static_cast<int>(kMenuBox.size());
  // The menu fills the last rows of the screen. Those rows are scrolled free
  // first, so that it covers nothing: what was written before it (the last
  // table, a message, the title) stays readable above it and in the
  // scrollback. A console that cannot place the cursor just scrolls.
  if (console.PlacesCursor()) WriteEmptyRecords(kMenuLines);
  // Each record begins with a line advance: the row above the menu.
  const int menuRow = console.Rows() - kMenuLines - 1;
  SetCursorPosition(0, static_cast<int16_t>(menuRow > 0 ? menuRow : 0));
  for (const std::string& record : MenuRecords()) WriteScreenRecord(record);
}

void RunMainProgram(const RunOptions& options) {
  // The one session of the run; the process ends in QuitProgram.
  Session session(Engine(options.editions), options.startYear);
  if (options.deltaT.has_value()) session.engine.SetGivenDeltaT(*options.deltaT);
  session.outputFile.SetEncoding(options.encoding);
  SetEndOfInputHandler([&session] { QuitProgram(session); });
  HideCursor();
  const Console& console = ActiveConsole();
  if (console.Columns() < kScreenColumns || console.Rows() < kScreenRows) WriteScreenRecord(kScreenTooSmall);
  // The title names the year of the start date the defaults file is about
  // to give; the file is read (and told) after the title as always.
  session.initialValues.startDate = BuiltInStartDate(session.startYear);
  if (const std::optional<InitialValues> next = ValuesOfNextStart(session.startYear)) session.initialValues = *next;
  DrawMainScreen(session);
  LoadDefaults(session.initialValues);
  const auto draw = [&session] { DrawMainScreen(session); };
  for (;;) {
    // A menu key pressed in the last command runs now; otherwise the key
    // is read. Back from a stop (Ctrl+Z) at the menu, the main screen is
    // drawn again.
    const KeyStroke key = [&draw] {
      if (const KeyStroke held = TakeHeldMenuKey(); held.scanCode != 0) return held;
      const ResumeDrawing redraw(draw);
      return ReadKey();
    }();
    if (key.scanCode == kScanAltF1) {
      DrawMainScreen(session);
      HideCursor();
      continue;
    }
    if (key.scanCode < kScanF1 || key.scanCode > kScanF10) continue;
    const int functionKey = key.scanCode - kScanF1 + 1;
    if (functionKey == 10) QuitProgram(session);
    const Command command = CommandOfKey(functionKey);
    if (command == nullptr) continue;
    {
      const PagedOutput paged;  // a long table stops at every screenful
      command(session);
    }
    DrawMainScreen(session);
  }
}

}  // namespace astrotab
