// The rise and set table (F6) of the real program, line by line, against the
// exact events of tests/riseset/data/riseset_table_*.csv (made by
// tools/riseset_reference.py: ERFA apparent places on the raw JPL
// ephemerides, every event found by root finding with the place at the
// instant). A printed time may stand half a minute from the exact event
// beyond the rounding of its minute, an azimuth half a degree beyond the
// rounding of its degree; a line shows an event exactly where the exact
// computation has one, and otherwise the mark that says why not. Every
// difference is listed by case and kind.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "csv_table.h"
#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::Columns;

constexpr double kMinutesPerDay = 1440.0;
constexpr double kSecondsPerDay = 86400.0;

// Beyond the rounding of the printed unit.
constexpr double kRoundingMinutes = 0.5;
constexpr double kTimeSlackMinutes = 0.5;
constexpr double kRoundingDegrees = 0.5;
constexpr double kAzimuthSlackDegrees = 0.5;
// The altitude at transit: the table's refraction is Bennett's to 0.5'.
constexpr double kAltitudeSlackDegrees = 0.05;
// The Greenwich transit, printed to 1e-6 day and 0.1 s: to the second (a
// star near the pole, whose hour angle turns with its right ascension
// magnified by the secant of its declination, moves 0.6 s with 0.1").
constexpr double kGreenwichSeconds = 1.0;
// A printed line reports the reference line whose transit is this near.
constexpr double kSameTransitDays = 0.01;
// The table shows "--" for an altitude at transit of -2 degrees and below.
constexpr double kLowestShownAltitude = -2.0;

// States of a line's event in the fixture.
constexpr int kHappens = 0;
constexpr int kStaysAbove = 1;
constexpr int kStaysBelow = 2;
constexpr int kNotTheSun = -1;

constexpr char kAlwaysUp[] = "** **";
constexpr char kNeverUp[] = "-- --";
constexpr char kAllNight[] = "// //";
constexpr char kBelowDepression[] = "## ##";

enum class Check {
  kFirstLine,         // the table's lines are not the start date's and the lineCount after it
  kGreenwichTransit,  // the printed Julian date or time of the Greenwich transit
  kLocalTransit,      // the printed time of the local transit
  kAltitude,          // the altitude at transit or its side
  kEventTime,         // a rise or set time
  kAzimuth,           // a rise or set azimuth
  kFalseEvent,        // a rise or set printed where there is none
  kMissingEvent,      // a mark where a rise or set happens
  kEventMark,         // the wrong mark ("** **" up, "-- --" down)
  kTwilightTime,      // a twilight time
  kFalseTwilight,     // a twilight time where there is none
  kMissingTwilight,   // a mark where a twilight happens
  kTwilightMark,      // the wrong mark
};

const char* CheckName(Check check) {
  switch (check) {
    case Check::kFirstLine: return "first line";
    case Check::kGreenwichTransit: return "Greenwich transit";
    case Check::kLocalTransit: return "local transit";
    case Check::kAltitude: return "altitude";
    case Check::kEventTime: return "rise/set time";
    case Check::kAzimuth: return "azimuth";
    case Check::kFalseEvent: return "false rise/set";
    case Check::kMissingEvent: return "missing rise/set";
    case Check::kEventMark: return "rise/set mark";
    case Check::kTwilightTime: return "twilight time";
    case Check::kFalseTwilight: return "false twilight";
    case Check::kMissingTwilight: return "missing twilight";
    case Check::kTwilightMark: return "twilight mark";
  }
  return "?";
}

struct Difference {
  std::string caseName;
  std::string line;  // the printed line's date, or empty
  Check check;
  std::string detail;
};

// The fixture.
struct ReferenceCase {
  int number = 0;
  std::string name;
  int object = 0;
  double latitude = 0.0, longitude = 0.0;
  int zone = 0;
  double startJd = 0.0;
  int lines = 0;
  int ephemeris = 200;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct LineEvent {
  int state = kNotTheSun;
  double jd = kNaN;
  double azimuth = kNaN;
  int count = 0;
};

// Rise and set, then the twilights in the order of the printed table:
// civil morning and evening, nautical, astronomical.
constexpr int kTwilights = 6;
struct ReferenceLine {
  double greenwich = 0.0, localMidnight = 0.0, localTransit = 0.0;
  char side = 's';
  double shownAltitude = 0.0;
  LineEvent rise, set;
  std::array<LineEvent, kTwilights> twilight;
};

std::string DataPath(const std::string& file) { return std::string(ASTRO_RISESET_DATA_DIR) + "/" + file; }

std::vector<ReferenceCase> ReadCases() {
  const CsvTable table = ReadCsvTable(DataPath("riseset_table_cases.csv"));
  std::vector<ReferenceCase> cases;
  for (const auto& row : table.rows) {
    const auto at = [&](const char* column) { return row.at(table.Column(column)); };
    ReferenceCase c;
    c.number = std::stoi(at("case"));
    c.name = at("name");
    c.object = std::stoi(at("object"));
    c.latitude = std::stod(at("latitude"));
    c.longitude = std::stod(at("longitude"));
    c.zone = std::stoi(at("zone"));
    c.startJd = std::stod(at("start_jd"));
    c.lines = std::stoi(at("lines"));
    c.ephemeris = std::stoi(at("ephemeris"));
    cases.push_back(c);
  }
  return cases;
}

// The reference lines of every case, by case number.
std::map<int, std::vector<ReferenceLine>> ReadLines() {
  const CsvTable table = ReadCsvTable(DataPath("riseset_table_lines.csv"));
  std::map<int, std::vector<ReferenceLine>> lines;
  for (const auto& row : table.rows) {
    const auto number = [&](const std::string& column) { return std::stod(row.at(table.Column(column))); };
    const auto event = [&](const std::string& name, bool withAzimuth) {
      LineEvent e;
      e.state = static_cast<int>(number(name + "_state"));
      e.jd = number(name);
      if (withAzimuth) {
        e.azimuth = number(name + "_azimuth");
        e.count = static_cast<int>(number(name + "_count"));
      }
      return e;
    };
    ReferenceLine line;
    line.greenwich = number("greenwich");
    line.localMidnight = number("local_midnight");
    line.localTransit = number("local_transit");
    line.side = number("side") == 0.0 ? 's' : 'n';
    line.shownAltitude = number("shown_altitude");
    line.rise = event("rise", true);
    line.set = event("set", true);
    const char* twilights[kTwilights] = {"civil_morning",    "civil_evening",        "nautical_morning",
                                         "nautical_evening", "astronomical_morning", "astronomical_evening"};
    for (int k = 0; k < kTwilights; ++k) line.twilight[static_cast<size_t>(k)] = event(twilights[k], false);
    lines[static_cast<int>(number("case"))].push_back(line);
  }
  return lines;
}

// What the program is given and what it prints.
std::string TypedName(int object) {
  switch (object) {
    case 0: return "SUN";
    case 2: return "VENUS";
    case 10: return "MOON";
    case -5: return "ACHERNAR";
    case -18: return "SIRIUS";
    case -37: return "ARCTURUS";
    case -49: return "VEGA";
    case -66: return "POLARIS";
  }
  ADD_FAILURE() << "no name for object " << object;
  return "";
}

std::string Number(double value) {
  std::ostringstream out;
  out.precision(10);
  out << value;
  return out.str();
}

std::string Keys(const ReferenceCase& c) {
  const std::string f1(e2e::kF1), f2(e2e::kF2), f3(e2e::kF3), f5(e2e::kF5), f6(e2e::kF6), f7(e2e::kF7), f10(e2e::kF10);
  std::string keys = f1 + f1 + Number(c.startJd) + "\n" + f2 + Number(c.latitude) + "\n" + f3 + Number(c.longitude) +
                     "\n" + f5 + std::to_string(c.lines) + "\n" + f6 + std::to_string(c.zone) + "\n" + f7;
  keys += f6 + TypedName(c.object) + "\n";
  if (c.object == 0) keys += f1;  // the twilight table
  return keys + "\n" + f10;
}

// A printed number; NaN for a text that is none ("***", "--").
double PrintedNumber(const std::string& text) {
  std::istringstream in(text);
  double value = kNaN;
  if (!(in >> value)) return kNaN;
  return value;
}

struct PrintedLine {
  std::string text;
  std::string date;  // [1990 Jan 25]
  double greenwichJd = 0.0;
  double greenwichSeconds = 0.0;
  char riseMark = ' ', transitMark = ' ', setMark = ' ', side = ' ';
  std::string rise, riseAzimuth, transit, altitude, set, setAzimuth;
  std::array<std::string, kTwilights> twilight;
};

double SecondsOfDay(const std::string& hhmmss) {
  std::istringstream in(hhmmss);
  double h = 0.0, m = 0.0, s = 0.0;
  in >> h >> m >> s;
  return h * 3600.0 + m * 60.0 + s;
}

// The table's lines (not the short line of the transit before the first one
// east of Greenwich) and, for the Sun, its twilight rows in the same order.
std::vector<PrintedLine> ReadTable(const e2e::Session& session, bool twilight) {
  const std::vector<std::string> lines = session.Lines();
  std::vector<PrintedLine> printed;
  const int title = e2e::FindLineContaining(lines, "Topocentric Ephemeris of ");
  if (title < 0) return printed;
  for (size_t i = static_cast<size_t>(title) + 8; i < lines.size(); ++i) {
    const std::string& text = lines[i];
    if (text.size() < 39 || !std::isdigit(static_cast<unsigned char>(text[0]))) break;
    if (text.size() < 79) continue;  // the transit before the first line
    PrintedLine line;
    line.text = text;
    line.date = Columns(text, 2, 12);
    line.greenwichJd = PrintedNumber(Columns(text, 15, 28));
    line.greenwichSeconds = SecondsOfDay(Columns(text, 31, 40));
    line.riseMark = Columns(text, 43, 43)[0];
    line.rise = Columns(text, 44, 48);
    line.riseAzimuth = Columns(text, 51, 53);
    line.transitMark = Columns(text, 56, 56)[0];
    line.transit = Columns(text, 57, 61);
    line.side = Columns(text, 64, 64)[0];
    line.altitude = Columns(text, 65, 66);
    line.setMark = Columns(text, 69, 69)[0];
    line.set = Columns(text, 70, 74);
    line.setAzimuth = Columns(text, 77, 79);
    printed.push_back(line);
  }
  if (!twilight) return printed;
  const int keys = e2e::FindLine(lines, "If so, press F1.  If not, press F2...", title);
  if (keys < 0) return printed;
  // The title, "for", the place, an empty record, three headings.
  size_t row = static_cast<size_t>(keys) + 8;
  for (auto& line : printed) {
    if (row >= lines.size() || lines[row].empty()) break;
    for (int k = 0; k < kTwilights; ++k)
      line.twilight[static_cast<size_t>(k)] = Columns(lines[row], 19 + 10 * k, 23 + 10 * k);
    ++row;
  }
  return printed;
}

bool IsTime(const std::string& text) {
  return text.size() == 5 && std::isdigit(static_cast<unsigned char>(text[1])) && text[2] == ' ' &&
         std::isdigit(static_cast<unsigned char>(text[3])) && std::isdigit(static_cast<unsigned char>(text[4]));
}

double ClockMinutes(const std::string& hhmm) {
  return std::stod(hhmm.substr(0, 2)) * 60.0 + std::stod(hhmm.substr(3, 2));
}

// Days from the line's date to the date a day mark names.
double MarkDays(char mark) {
  switch (mark) {
    case '<': return -2.0;
    case 'p': return -1.0;
    case 'f': return 1.0;
    case '>': return 2.0;
    default: return 0.0;
  }
}

// The instant of a printed time with its day mark.
double PrintedInstant(double localMidnight, char mark, const std::string& hhmm) {
  return localMidnight + MarkDays(mark) + ClockMinutes(hhmm) / kMinutesPerDay;
}

std::string Minutes(double days) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f min", days * kMinutesPerDay);
  return text;
}

class CaseChecker {
 public:
  CaseChecker(const ReferenceCase& c, const std::vector<ReferenceLine>& reference, std::vector<Difference>& out,
              std::map<std::pair<std::string, Check>, int>& compared)
      : case_(c), reference_(reference), out_(out), compared_(compared) {}

  void Run() {
    e2e::SessionOptions options;
    if (case_.ephemeris == 405) options.arguments = {"--edition", ASTRO_EDITION_2027};
    const e2e::Session session = e2e::RunSession(Keys(case_), options);
    const std::vector<PrintedLine> printed = ReadTable(session, case_.object == 0);
    CheckLines(printed);
    std::set<size_t> matched;
    for (const PrintedLine& line : printed) {
      const ReferenceLine* reference = Match(line);
      if (reference == nullptr) continue;
      matched.insert(static_cast<size_t>(reference - reference_.data()));
      CheckLine(line, *reference);
    }
    for (size_t k = 0; k < reference_.size(); ++k) {
      if (matched.count(k) == 0) {
        Report("", Check::kFirstLine,
               "the line of the transit at JD " + Number(reference_[k].greenwich) + " is missing");
      }
    }
  }

 private:
  void Report(const std::string& line, Check check, const std::string& detail) {
    out_.push_back({case_.name, line, check, detail});
  }

  void Compare(std::initializer_list<Check> checks) {
    for (Check check : checks) ++compared_[{case_.name, check}];
  }

  // The first line is the first transit on or after the start date; there
  // are lineCount lines.
  void CheckLines(const std::vector<PrintedLine>& printed) {
    Compare({Check::kFirstLine});
    if (printed.empty()) {
      Report("", Check::kFirstLine, "no line");
      return;
    }
    if (std::fabs(printed.front().greenwichJd - reference_.front().greenwich) > kSameTransitDays) {
      Report(printed.front().date, Check::kFirstLine,
             "the first line's transit is JD " + Number(printed.front().greenwichJd) + ", not " +
                 Number(reference_.front().greenwich));
    }
    if (static_cast<int>(printed.size()) != case_.lines) {
      Report("", Check::kFirstLine, std::to_string(printed.size()) + " lines, not " + std::to_string(case_.lines));
    }
  }

  const ReferenceLine* Match(const PrintedLine& line) {
    for (const ReferenceLine& reference : reference_) {
      if (std::fabs(line.greenwichJd - reference.greenwich) < kSameTransitDays) return &reference;
    }
    Report(line.date, Check::kFirstLine, "a line of a transit outside the table: JD " + Number(line.greenwichJd));
    return nullptr;
  }

  void CheckLine(const PrintedLine& line, const ReferenceLine& reference) {
    Compare({Check::kGreenwichTransit, Check::kLocalTransit, Check::kAltitude});
    if (std::fabs(line.greenwichJd - reference.greenwich) * kSecondsPerDay > kGreenwichSeconds) {
      Report(line.date, Check::kGreenwichTransit, Minutes(line.greenwichJd - reference.greenwich));
    }
    const double seconds = (reference.greenwich - std::floor(reference.greenwich - 0.5) - 0.5) * kSecondsPerDay;
    if (std::fabs(line.greenwichSeconds - seconds) > kGreenwichSeconds) {
      Report(line.date, Check::kGreenwichTransit, "time of day " + Columns(line.text, 31, 40));
    }
    const double midnight = reference.localMidnight;
    if (!IsTime(line.transit)) {
      Report(line.date, Check::kLocalTransit, "[" + line.transit + "]");
    } else {
      const double off = PrintedInstant(midnight, line.transitMark, line.transit) - reference.localTransit;
      if (std::fabs(off) * kMinutesPerDay > kRoundingMinutes + kTimeSlackMinutes) {
        Report(line.date, Check::kLocalTransit, Minutes(off));
      }
    }
    CheckAltitude(line, reference);
    CheckEvent(line, line.riseMark, line.rise, line.riseAzimuth, reference.rise, midnight, "rise");
    CheckEvent(line, line.setMark, line.set, line.setAzimuth, reference.set, midnight, "set");
    if (case_.object == 0) {
      for (int k = 0; k < kTwilights; ++k) {
        // Even columns are mornings: their mark follows the rise, the evenings' the set.
        const LineEvent& horizon = k % 2 == 0 ? reference.rise : reference.set;
        CheckTwilight(line, k, reference.twilight[static_cast<size_t>(k)], horizon, midnight);
      }
    }
  }

  void CheckAltitude(const PrintedLine& line, const ReferenceLine& reference) {
    const double shown = reference.shownAltitude;
    const std::string where = "[" + line.altitude + "] for " + Number(shown);
    if (line.altitude == "--") {
      if (shown > kLowestShownAltitude + kAltitudeSlackDegrees) Report(line.date, Check::kAltitude, where);
      return;
    }
    if (shown <= kLowestShownAltitude - kAltitudeSlackDegrees) {
      Report(line.date, Check::kAltitude, where);
      return;
    }
    if (!(std::fabs(PrintedNumber(line.altitude) - shown) <= kRoundingDegrees + kAltitudeSlackDegrees)) {
      Report(line.date, Check::kAltitude, where);
    }
    // Near the zenith either side is right.
    if (shown < 89.5 && line.side != reference.side) {
      Report(line.date, Check::kAltitude, std::string("side ") + line.side + " for " + reference.side);
    }
  }

  void CheckEvent(const PrintedLine& line, char mark, const std::string& text, const std::string& azimuth,
                  const LineEvent& exact, double midnight, const std::string& what) {
    const std::string shown = what + " [" + std::string(1, mark) + text + " (" + azimuth + ")]";
    if (exact.state == kHappens) {
      Compare({Check::kMissingEvent, Check::kEventTime, Check::kAzimuth});
      if (!IsTime(text)) {
        Report(line.date, Check::kMissingEvent, shown + " for the " + what + " at JD " + Number(exact.jd));
        return;
      }
      if (exact.count > 1) {
        Report(line.date, Check::kMissingEvent, std::to_string(exact.count) + " of them in the line's time");
      }
      const double off = PrintedInstant(midnight, mark, text) - exact.jd;
      if (std::fabs(off) * kMinutesPerDay > kRoundingMinutes + kTimeSlackMinutes) {
        Report(line.date, Check::kEventTime, shown + " " + Minutes(off));
      }
      const double degrees = std::remainder(PrintedNumber(azimuth) - exact.azimuth, 360.0);
      if (!(std::fabs(degrees) <= kRoundingDegrees + kAzimuthSlackDegrees)) {
        Report(line.date, Check::kAzimuth, shown + " for " + Number(exact.azimuth));
      }
      return;
    }
    Compare({Check::kFalseEvent, Check::kEventMark});
    if (IsTime(text)) {
      Report(line.date, Check::kFalseEvent,
             shown + (exact.state == kStaysAbove ? ", up all along" : ", down all along"));
      return;
    }
    const bool up = exact.state == kStaysAbove;
    if (text != (up ? kAlwaysUp : kNeverUp) || azimuth != (up ? "***" : "---") || mark != ' ') {
      Report(line.date, Check::kEventMark, shown + (up ? ", up all along" : ", down all along"));
    }
  }

  void CheckTwilight(const PrintedLine& line, int column, const LineEvent& exact, const LineEvent& horizon,
                     double midnight) {
    static const char* kNames[kTwilights] = {"civil morning",    "civil evening",        "nautical morning",
                                             "nautical evening", "astronomical morning", "astronomical evening"};
    const std::string& text = line.twilight[static_cast<size_t>(column)];
    const std::string shown = std::string(kNames[column]) + " [" + text + "]";
    if (exact.state == kHappens) {
      Compare({Check::kMissingTwilight, Check::kTwilightTime});
      if (!IsTime(text)) {
        Report(line.date, Check::kMissingTwilight, shown + " for JD " + Number(exact.jd));
        return;
      }
      // A clock time without a day mark: the nearest date's.
      const double printed = midnight + ClockMinutes(text) / kMinutesPerDay;
      const double off = std::remainder(printed - exact.jd, 1.0);
      if (std::fabs(off) * kMinutesPerDay > kRoundingMinutes + kTimeSlackMinutes) {
        Report(line.date, Check::kTwilightTime, shown + " " + Minutes(off));
      }
      return;
    }
    Compare({Check::kFalseTwilight, Check::kTwilightMark});
    if (IsTime(text)) {
      Report(line.date, Check::kFalseTwilight, shown);
      return;
    }
    // Below the depression all along; above it: the Sun up all along, or it
    // rises (sets) but not down to the depression, or it does not rise.
    std::string expected = kBelowDepression;
    if (exact.state == kStaysAbove) {
      expected = horizon.state == kStaysAbove ? kAlwaysUp : horizon.state == kHappens ? kAllNight : kNeverUp;
    }
    if (text != expected) Report(line.date, Check::kTwilightMark, shown + ", not [" + expected + "]");
  }

  const ReferenceCase& case_;
  const std::vector<ReferenceLine>& reference_;
  std::vector<Difference>& out_;
  std::map<std::pair<std::string, Check>, int>& compared_;
};

// Every case through the program once; the tests below pick from it.
struct Results {
  std::vector<ReferenceCase> cases;
  std::vector<Difference> differences;
  std::map<std::pair<std::string, Check>, int> compared;  // comparisons made, by case and check
};

const Results& AllResults() {
  static const Results results = [] {
    Results r;
    r.cases = ReadCases();
    const auto lines = ReadLines();
    for (const ReferenceCase& c : r.cases) {
      const auto found = lines.find(c.number);
      if (found == lines.end() || static_cast<int>(found->second.size()) != c.lines) {
        ADD_FAILURE() << "the fixture has not the lines of case " << c.name;
        continue;
      }
      CaseChecker(c, found->second, r.differences, r.compared).Run();
    }
    return r;
  }();
  return results;
}

using CasePredicate = std::function<bool(const ReferenceCase&)>;

// The differences of the chosen checks in the chosen cases, each a failure,
// and a count by case and kind.
void ExpectNoDifferences(const CasePredicate& chosen, const std::set<Check>& checks) {
  const Results& results = AllResults();
  std::set<std::string> names;
  int cases = 0;
  for (const ReferenceCase& c : results.cases) {
    if (chosen(c)) {
      names.insert(c.name);
      ++cases;
    }
  }
  EXPECT_GT(cases, 0) << "no case chosen";
  int compared = 0;
  for (const auto& [key, count] : results.compared) {
    if (names.count(key.first) != 0 && checks.count(key.second) != 0) compared += count;
  }
  EXPECT_GT(compared, 0) << "nothing compared";
  std::printf("[ compared ] %d cases, %d comparisons\n", cases, compared);
  std::map<std::pair<std::string, Check>, int> counts;
  for (const Difference& d : results.differences) {
    if (names.count(d.caseName) == 0 || checks.count(d.check) == 0) continue;
    ++counts[{d.caseName, d.check}];
    ADD_FAILURE() << d.caseName << " " << d.line << ": " << CheckName(d.check) << ": " << d.detail;
  }
  for (const auto& [key, count] : counts) {
    std::printf("[ differs  ] %-28s %-18s %3d\n", key.first.c_str(), CheckName(key.second), count);
  }
}

bool IsMoon(const ReferenceCase& c) { return c.object == 10; }
bool IsSun(const ReferenceCase& c) { return c.object == 0; }
bool NearThePole(const ReferenceCase& c) { return std::fabs(c.latitude) >= 89.0; }
bool Named(const ReferenceCase& c, const char* name) { return c.name == name; }
bool AnyCase(const ReferenceCase&) { return true; }

// The Sun's twilight in the polar night at 70 degrees north, whose evening
// is not the morning's mirror image.
constexpr char kPolarNightCase[] = "sun_70n_polar_night";
// The Moon grazing the horizon at 70 degrees north: up all along from the
// rise of February 1 to the set of February 3.
constexpr char kGrazingMoonCase[] = "moon_grazing_70n";

const std::set<Check> kEventChecks = {Check::kEventTime, Check::kAzimuth, Check::kFalseEvent, Check::kMissingEvent,
                                      Check::kEventMark};
const std::set<Check> kTwilightChecks = {Check::kTwilightTime, Check::kFalseTwilight, Check::kMissingTwilight,
                                         Check::kTwilightMark};

TEST(RiseSetTable, GreenwichTransitsToTheSecond) { ExpectNoDifferences(AnyCase, {Check::kGreenwichTransit}); }

TEST(RiseSetTable, LocalTransitsToTheMinute) { ExpectNoDifferences(AnyCase, {Check::kLocalTransit}); }

TEST(RiseSetTable, AltitudeAtTransitOfTheSunPlanetsAndStars) {
  ExpectNoDifferences([](const ReferenceCase& c) { return !IsMoon(c); }, {Check::kAltitude});
}

TEST(RiseSetTable, SunVenusAndStarsToTheMinute) {
  ExpectNoDifferences([](const ReferenceCase& c) { return !IsMoon(c) && !NearThePole(c); }, kEventChecks);
}

TEST(RiseSetTable, MoonToTheMinuteBelowSixtyDegrees) {
  ExpectNoDifferences([](const ReferenceCase& c) { return IsMoon(c) && std::fabs(c.latitude) < 60.0; }, kEventChecks);
}

TEST(RiseSetTable, TwilightToTheMinute) {
  ExpectNoDifferences([](const ReferenceCase& c) { return IsSun(c) && !NearThePole(c) && !Named(c, kPolarNightCase); },
                      kTwilightChecks);
}

// Where a method of one estimate step per event fails: the first line, the
// Moon's parallax and high latitudes, grazing, the poles, the polar night.

TEST(RiseSetTable, FirstLineIsTheStartDate) { ExpectNoDifferences(AnyCase, {Check::kFirstLine}); }

TEST(RiseSetTable, TopocentricAltitudeOfTheMoonAtTransit) { ExpectNoDifferences(IsMoon, {Check::kAltitude}); }

TEST(RiseSetTable, MoonToTheMinuteFromSixtyDegrees) {
  ExpectNoDifferences(
      [](const ReferenceCase& c) { return IsMoon(c) && std::fabs(c.latitude) >= 60.0 && !NearThePole(c); },
      kEventChecks);
}

TEST(RiseSetTable, NoSetAndRiseWhereTheMoonGrazesTheHorizon) {
  ExpectNoDifferences([](const ReferenceCase& c) { return Named(c, kGrazingMoonCase); },
                      {Check::kFalseEvent, Check::kMissingEvent, Check::kEventMark});
}

TEST(RiseSetTable, NoInventedEventsNearThePoles) { ExpectNoDifferences(NearThePole, kEventChecks); }

TEST(RiseSetTable, TwilightNearThePoles) {
  ExpectNoDifferences([](const ReferenceCase& c) { return IsSun(c) && NearThePole(c); }, kTwilightChecks);
}

TEST(RiseSetTable, EveningTwilightInThePolarNight) {
  ExpectNoDifferences([](const ReferenceCase& c) { return Named(c, kPolarNightCase); }, kTwilightChecks);
}

}  // namespace

}  // namespace astrotab
