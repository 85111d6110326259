#include "cli/table_commands.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <sys/stat.h>

#include "astrotab/engine.h"
#include "astrotab/horizon.h"
#include "catalog/catalog_file.h"
#include "catalog/object_lookup.h"
#include "cli/option_values.h"
#include "cli/sight_values.h"
#include "cli/table_help.h"
#include "cli/table_output.h"
#include "ephemeris/ephemeris_position.h"
#include "format/astronomical_constants.h"
#include "format/date_text.h"
#include "format/iso_instant.h"
#include "format/julian_date.h"
#include "format/record.h"
#include "format/regular_file.h"
#include "tables/catalog_table.h"
#include "tables/daily_configuration_table.h"
#include "tables/horizon_table.h"
#include "tables/navigation_table.h"
#include "tables/physical_table.h"
#include "tables/positions_table.h"
#include "tables/rise_set_table.h"
#include "tables/sidereal_time_table.h"
#include "tables/sight_table.h"

namespace astrotab {

namespace {

constexpr int kDone = 0;
constexpr int kEndedEarly = 1;
constexpr int kUsageError = 2;
constexpr int kRun = -1;  // a step went well: go on

// The time scale a command's --from is read on.
enum class Scale {
  kTdt,       // dynamical time: places (TDT), or the tables' argument (TDB)
  kUt,        // universal time: sidereal time, navigation
  kZoneTime,  // the time of the zone (a Julian date is UT)
  kZoneDate,  // the date of the zone, as written (the rise and set table's one number)
};

struct OptionName {
  std::string_view name;
  CommandOption option;
  bool takesValue;
};
constexpr std::array<OptionName, 24> kOptionNames = {{
    {"--kind", CommandOption::kKind, true},
    {"--from", CommandOption::kFrom, true},
    {"--step", CommandOption::kStep, true},
    {"--count", CommandOption::kCount, true},
    {"--lat", CommandOption::kLatitude, true},
    {"--lon", CommandOption::kLongitude, true},
    {"--zone", CommandOption::kZone, true},
    {"--year", CommandOption::kYear, true},
    {"--edition", CommandOption::kEdition, true},
    {"--delta-t", CommandOption::kDeltaT, true},
    {"--accuracy", CommandOption::kAccuracy, true},
    {"--format", CommandOption::kFormat, true},
    {"--output", CommandOption::kOutput, true},
    {"--catalog", CommandOption::kCatalog, true},
    {"--twilight", CommandOption::kTwilight, false},
    {"--temperature", CommandOption::kTemperature, true},
    {"--pressure", CommandOption::kPressure, true},
    {"--time", CommandOption::kTime, true},
    {"--hs", CommandOption::kSextantAltitude, true},
    {"--ie", CommandOption::kIndexError, true},
    {"--height-of-eye", CommandOption::kHeightOfEye, true},
    {"--limb", CommandOption::kLimb, true},
    {"--course", CommandOption::kCourse, true},
    {"--speed", CommandOption::kSpeed, true},
}};

int IndexOf(CommandOption option) {
  int index = 0;
  for (auto bits = static_cast<uint32_t>(option); bits > 1; bits >>= 1) ++index;
  return index;
}

std::string_view NameOf(CommandOption option) {
  for (const OptionName& name : kOptionNames) {
    if (name.option == option) return name.name;
  }
  return {};
}

// The values as given (the last of an option given twice), the operands.
struct Arguments {
  std::array<std::optional<std::string>, kOptionNames.size()> values;
  bool help = false;
  std::vector<std::string> operands;

  const std::optional<std::string>& Of(CommandOption option) const {
    return values[static_cast<size_t>(IndexOf(option))];
  }
  bool Given(CommandOption option) const { return Of(option).has_value(); }
};

// "now", as ParseDateText reads it, in any case.
bool IsNowText(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.size() != 3) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(text[0]) == 'n' && lower(text[1]) == 'o' && lower(text[2]) == 'w';
}

// The catalog files the numbers choose, as the menu's Change Catalog has them.
constexpr std::array<const char*, 4> kCatalogFileNames = {"STAR1.CAT", "STAR1.CAT", "RADIO1.CAT", "MESSIER.CAT"};
constexpr int16_t kNamedFileCatalog = 99;
constexpr int16_t kBuiltInCount = 200;
constexpr size_t kCatalogNameLength = 16;  // characters of a catalog name in the listing's title

// Temperatures and pressures of air an observer may stand in: the records
// of the weather at the ground, and the thin air of a high observatory.
constexpr double kLowestTemperatureC = -90.0;
constexpr double kHighestTemperatureC = 60.0;
constexpr double kHighestPressureHpa = 1100.0;
// What --delta-t takes, as the menu's option does.
constexpr double kSmallestDeltaT = -99.99;
constexpr double kLargestDeltaT = 200.0;

class TableRun;
using RunFunction = int (*)(TableRun&);

struct Command {
  std::string_view name;
  CommandOptions options;
  const char* text;     // the usage lines and what the command does
  const char* columns;  // the columns of its rows and an example
  RunFunction run;
};

// One run of a command: the arguments, then what they resolve to.
class TableRun {
 public:
  TableRun(const Command& command, Arguments arguments, const TableCommandServices& services)
      : command_(command), arguments_(std::move(arguments)), services_(services) {}

  const Arguments& Args() const { return arguments_; }

  // "astrotab: --lat 95: latitude must be between -90 and 90"
  int Refuse(CommandOption option, const std::string& why) const {
    std::fprintf(stderr, "astrotab: %s %s: %s\n", std::string(NameOf(option)).c_str(),
                 ShownInMessage(*arguments_.Of(option)).c_str(), why.c_str());
    return kUsageError;
  }
  // "astrotab: positions: ...; try 'astrotab positions --help'"
  int Mistake(const std::string& what) const {
    const std::string name(command_.name);
    std::fprintf(stderr, "astrotab: %s: %s; try 'astrotab %s --help'\n", name.c_str(), what.c_str(), name.c_str());
    return kUsageError;
  }
  // A line about the run that is no mistake of the arguments.
  void Tell(const std::string& what) const {
    std::fprintf(stderr, "astrotab: %s: %s\n", std::string(command_.name).c_str(), what.c_str());
  }

  // The editions, the defaults and the engine; kRun when all is well.
  int Prepare(Accuracy menuAccuracy);
  Engine& TheEngine() { return *engine_; }

  // The values of the options, or the defaults; kRun or the exit status.
  int Latitude(double& latitude) const;
  int Longitude(double& longitude) const;
  // The zone of a zone-time table: --zone, the offset written in --from, or
  // the default.
  int Zone(double& zone) const;
  // The instants of the table: --from on the command's scale, --step,
  // --count (defaultCount without it and without a default of its own).
  int Dates(Scale scale, double zone, std::optional<int> defaultCount, Tabulation& dates);
  int Format(TableFormat& format) const;
  int Output(std::optional<std::string>& path) const;
  // The air of the refraction: --temperature, --pressure, else the standard air.
  int Air(Atmosphere& air) const;

  // The catalog in memory: the built-in one, or that of --catalog; the name
  // its listing shows.
  int Catalog(CatalogInMemory& catalog, std::string& shownName) const;
  // The operand looked up in the catalog; kRun when found.
  int Lookup(CatalogInMemory& catalog, const std::string& operand, ObjectDescriptor& object) const;

  // Runs a table into the format and output of the options, and ends the
  // run: the exit status. `table` gets the sink and returns the status at
  // which the table ended.
  template <class Table>
  int Write(const Table& table);

  // A window status with the dates the editions serve.
  std::string WindowText(Status status) const;

 private:
  int ReadStart(Scale scale, double zone, TypedDate& start, bool& given);
  // The notices of a table, on standard error.
  void TellNotice(const TableNotice& notice);

  const Command& command_;
  Arguments arguments_;
  const TableCommandServices& services_;
  std::shared_ptr<const EditionSet> editions_;
  InitialValues defaults_;
  std::optional<Engine> engine_;
  bool failedNotice_ = false;
};

int TableRun::Prepare(Accuracy menuAccuracy) {
  const bool yearGiven = arguments_.Given(CommandOption::kYear);
  const bool editionGiven = arguments_.Given(CommandOption::kEdition);
  if (yearGiven && editionGiven) return Mistake("--year and --edition exclude each other");
  int16_t editionYear = kBuiltInEditionYear;
  if (yearGiven) {
    const OptionValue<int> year = ReadYear(*arguments_.Of(CommandOption::kYear));
    if (!year.value) return Refuse(CommandOption::kYear, year.error);
    if (*year.value < kFirstEditionYear || *year.value > kLastEditionYear) {
      return Refuse(CommandOption::kYear, "editions cover the years " + std::to_string(kFirstEditionYear) + " to " +
                                              std::to_string(kLastEditionYear));
    }
    editionYear = static_cast<int16_t>(*year.value);
    if (const int status = services_.loadEditions(editionYear, std::string(), editions_); status != kRun) {
      return status;
    }
  } else if (editionGiven) {
    if (const int status = services_.loadEditions(0, *arguments_.Of(CommandOption::kEdition), editions_);
        status != kRun) {
      return status;
    }
    editionYear = editions_->Primary().year;
  } else {
    editions_ = ShippedEditions();
  }

  const std::optional<StartValues> start = services_.startValues(editionYear);
  if (start) {
    defaults_ = start->values;
    for (const std::string& note : start->notes) Tell(note);
  } else {
    Tell("EP.DFT cannot be read; the built-in defaults are used");
    defaults_ = kBuiltInDefaults;
  }

  Accuracy accuracy = menuAccuracy;
  if (const auto& text = arguments_.Of(CommandOption::kAccuracy)) {
    if (*text == "full") {
      accuracy = Accuracy::kFull;
    } else if (*text == "reduced") {
      accuracy = Accuracy::kReduced;
    } else {
      return Refuse(CommandOption::kAccuracy, "the accuracy is full or reduced");
    }
  }
  engine_.emplace(editions_, accuracy);
  if (const auto& text = arguments_.Of(CommandOption::kDeltaT)) {
    const OptionValue<double> seconds =
        ReadDecimalWithin(*text, kSmallestDeltaT, kLargestDeltaT, "Delta T (seconds)");
    if (!seconds.value) return Refuse(CommandOption::kDeltaT, seconds.error);
    engine_->SetGivenDeltaT(*seconds.value);
  }
  return kRun;
}

int TableRun::Latitude(double& latitude) const {
  latitude = defaults_.latitude;
  const auto& text = arguments_.Of(CommandOption::kLatitude);
  if (!text) return kRun;
  const OptionValue<double> value = ReadLatitude(*text);
  if (!value.value) return Refuse(CommandOption::kLatitude, value.error);
  latitude = *value.value;
  return kRun;
}

int TableRun::Longitude(double& longitude) const {
  longitude = defaults_.longitude;
  const auto& text = arguments_.Of(CommandOption::kLongitude);
  if (!text) return kRun;
  const OptionValue<double> value = ReadLongitude(*text);
  if (!value.value) return Refuse(CommandOption::kLongitude, value.error);
  longitude = *value.value;
  return kRun;
}

int TableRun::Zone(double& zone) const {
  zone = defaults_.timeZone;
  if (const auto& text = arguments_.Of(CommandOption::kZone)) {
    const OptionValue<double> value = ReadZoneHours(*text);
    if (!value.value) return Refuse(CommandOption::kZone, value.error);
    zone = *value.value;
    return kRun;
  }
  if (const auto& from = arguments_.Of(CommandOption::kFrom)) {
    const std::optional<DateText> date = ParseDateText(*from, JulianDateNow());
    if (date && date->zoneHours && !IsNowText(*from)) zone = *date->zoneHours;
  }
  return kRun;
}

// A typed date as a Julian date on the table's scale; given: whether --from
// gave it.
int TableRun::ReadStart(Scale scale, double zone, TypedDate& start, bool& given) {
  given = false;
  const auto& text = arguments_.Of(CommandOption::kFrom);
  if (!text) {
    // As the menu takes it: a calendar date of a zone-time table in the zone.
    start = StartDateOf(defaults_, JulianDateNow());
    if (scale == Scale::kZoneTime && start.form == DateForm::kCalendar) start.jd -= zone / 24.0;
    return kRun;
  }
  given = true;
  const double now = JulianDateNow();
  const std::optional<DateText> date = ParseDateText(*text, now);
  if (!date || (date->form == DateForm::kDayCount)) {
    return Refuse(CommandOption::kFrom,
                  "not a date: a Julian date, yymmdd.hhmmss, 2027-03-15T21:00 (an optional zone such as +05:30 "
                  "after the time), or now");
  }
  start.form = date->form;
  start.jd = date->jd;
  if (IsNowText(*text)) {
    // Now is a UT instant; dynamical time runs Delta T ahead of it, and the
    // date of the zone begins at its midnight.
    if (scale == Scale::kTdt) start.jd += engine_->DeltaT(now).seconds / kSecondsPerDay;
    if (scale == Scale::kZoneDate) start.jd += zone / 24.0;
    return kRun;
  }
  // A Julian date is on the table's scale; the rise and set table takes its
  // date as written, in the zone of the table.
  if (date->form == DateForm::kJulianDate || scale == Scale::kZoneDate) return kRun;
  // A calendar date is the time of its zone: the offset written after it,
  // --zone, or (a zone-time table) the table's zone.
  double offset = 0.0;
  if (date->zoneHours) {
    offset = *date->zoneHours;
  } else if (scale == Scale::kZoneTime) {
    offset = zone;
  } else if (arguments_.Given(CommandOption::kZone)) {
    if (const int status = Zone(offset); status != kRun) return status;
  }
  start.jd -= offset / 24.0;
  return kRun;
}

int TableRun::Dates(Scale scale, double zone, std::optional<int> defaultCount, Tabulation& dates) {
  TypedDate start;
  bool given = false;
  if (const int status = ReadStart(scale, zone, start, given); status != kRun) return status;
  if (!std::isfinite(start.jd)) {
    if (given) return Refuse(CommandOption::kFrom, "not a date");
    Tell("the start date of EP.DFT is not a date");
    return kUsageError;
  }
  dates.startJd = start.jd;
  dates.stepDays = IntervalInDays(defaults_.interval, start.form);
  if (const auto& text = arguments_.Of(CommandOption::kStep)) {
    const OptionValue<double> step = ReadStepDays(*text);
    if (!step.value) return Refuse(CommandOption::kStep, step.error);
    dates.stepDays = *step.value;
  }
  if (!std::isfinite(dates.stepDays)) dates.stepDays = 0.0;
  dates.count = defaultCount ? *defaultCount : defaults_.lineCount;
  if (const auto& text = arguments_.Of(CommandOption::kCount)) {
    const OptionValue<int> count = ReadCount(*text);
    if (!count.value) return Refuse(CommandOption::kCount, count.error);
    dates.count = *count.value;
  }
  return kRun;
}

int TableRun::Format(TableFormat& format) const {
  format = TableFormat::kText;
  const auto& text = arguments_.Of(CommandOption::kFormat);
  if (!text) return kRun;
  if (*text == "text") return kRun;
  if (*text == "csv") {
    format = TableFormat::kCsv;
  } else if (*text == "json") {
    format = TableFormat::kJson;
  } else {
    return Refuse(CommandOption::kFormat, "the format is text, csv or json");
  }
  return kRun;
}

int TableRun::Output(std::optional<std::string>& path) const {
  const auto& text = arguments_.Of(CommandOption::kOutput);
  if (!text) return kRun;
  if (text->empty() || text->find('\0') != std::string::npos) return Refuse(CommandOption::kOutput, "no file name");
  struct stat info {};
  if (::stat(text->c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return Refuse(CommandOption::kOutput, "is not a regular file");
  }
  path = *text;
  return kRun;
}

int TableRun::Air(Atmosphere& air) const {
  if (const auto& text = arguments_.Of(CommandOption::kTemperature)) {
    const OptionValue<double> value =
        ReadDecimalWithin(*text, kLowestTemperatureC, kHighestTemperatureC, "the temperature (degrees Celsius)");
    if (!value.value) return Refuse(CommandOption::kTemperature, value.error);
    air.temperatureC = *value.value;
  }
  if (const auto& text = arguments_.Of(CommandOption::kPressure)) {
    const OptionValue<double> value = ReadDecimalWithin(*text, 0.0, kHighestPressureHpa, "the pressure (hPa)");
    if (!value.value) return Refuse(CommandOption::kPressure, value.error);
    air.pressureHpa = *value.value;
  }
  return kRun;
}

// The folder of the running program, with its slash; empty when unknown.
std::string ProgramFolder() {
  const std::string program = RunningProgramPath();
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
}

// The name padded with blanks to the characters the listing's title shows.
std::string PaddedName(const std::string& name) {
  std::string padded = FirstCharacters(name, kCatalogNameLength);
  padded.append(kCatalogNameLength - static_cast<size_t>(Utf8Length(padded)), ' ');
  return padded;
}

int TableRun::Catalog(CatalogInMemory& catalog, std::string& shownName) const {
  shownName = PaddedName(kCatalogFileNames[0]);
  const auto& text = arguments_.Of(CommandOption::kCatalog);
  if (!text) return kRun;
  std::string path = *text;
  int16_t number = kNamedFileCatalog;
  if (text->size() == 1 && (*text)[0] >= '1' && (*text)[0] <= '4') {
    number = static_cast<int16_t>((*text)[0] - '0');
    const std::string file = kCatalogFileNames[static_cast<size_t>(number - 1)];
    shownName = PaddedName(file);
    struct stat info {};
    path = ::stat(file.c_str(), &info) == 0 ? file : ProgramFolder() + file;
    // Catalog 1 is the built-in stars, in memory without a file.
    if (number <= 2 && ::stat(path.c_str(), &info) != 0) return kRun;
  } else {
    shownName = PaddedName(ShownInMessage(*text));
  }
  CatalogFileHandle file = OpenCatalogFile(path);
  if (!file) return Refuse(CommandOption::kCatalog, "cannot be opened, or is not a regular file");
  const CatalogHeader header = ReadCatalogHeader(file.get());
  if (!header.usable) return Refuse(CommandOption::kCatalog, "is no catalog file: its header record is damaged");
  const int16_t count = number == 1 ? kBuiltInCount : header.count;
  const CatalogPageLoad load = LoadFirstCatalogPage(catalog, std::move(file), number, count);
  if (load.failedRecord != 0) {
    Tell("the catalog file " + ShownInMessage(path) + " cannot be read at record " + std::to_string(load.failedRecord) +
         "; " + std::to_string(load.read) + " objects are in memory");
  }
  return kRun;
}

int TableRun::Lookup(CatalogInMemory& catalog, const std::string& operand, ObjectDescriptor& object) const {
  const Name8 name = ToName8(TypedTextToCp437(operand, kBlankName8.size()));
  if (CountNonBlank(name) == 0) return Mistake("an object's name must not be blank");
  CatalogReadErrors errors;
  LookupObject(catalog, name, object, errors);
  for (int16_t k = 0; k < errors.count; ++k) {
    Tell("the catalog file cannot be read at record " + std::to_string(errors.records[static_cast<size_t>(k)]));
  }
  if (object.objectCode == kObjectNotFound) {
    std::fprintf(stderr, "astrotab: %s: no object of this name (a body of the solar system, or a star of the catalog: "
                 "astrotab catalog list)\n", ShownInMessage(operand).c_str());
    return kUsageError;
  }
  return kRun;
}

std::string TableRun::WindowText(Status status) const {
  return std::string(StatusText(status)) + " (the editions in use serve " + IsoDateText(editions_->First()) + " to " +
         IsoDateText(editions_->Last()) + ")";
}

void TableRun::TellNotice(const TableNotice& notice) {
  switch (notice.kind) {
    case TableNotice::Kind::kOutsideWindow:
      Tell(WindowText(notice.status));
      failedNotice_ = true;
      break;
    case TableNotice::Kind::kNoPlace:
      Tell("the catalog values of " + TrimmedNameText(notice.object.objectName) + " give no place");
      failedNotice_ = true;
      break;
    case TableNotice::Kind::kCatalogReadErrors:
      for (int16_t k = 0; k < notice.errors.count; ++k) {
        Tell("the catalog file cannot be read at record " +
             std::to_string(notice.errors.records[static_cast<size_t>(k)]));
      }
      failedNotice_ = true;
      break;
  }
}

template <class Table>
int TableRun::Write(const Table& table) {
  TableFormat format = TableFormat::kText;
  if (const int status = Format(format); status != kRun) return status;
  std::optional<std::string> path;
  if (const int status = Output(path); status != kRun) return status;
  LineOutput output(path);
  CommandLineSink sink(format, output, [this](const TableNotice& notice) { TellNotice(notice); });
  const Status ended = table(sink);
  int exitStatus = failedNotice_ ? kEndedEarly : kDone;
  if (ended != Status::kOk) {
    exitStatus = kEndedEarly;
    if (IsWindowStatus(ended)) {
      Tell("the table ends after " + std::to_string(sink.Rows()) + " lines: " + WindowText(ended));
    } else {
      Tell("the table ends after " + std::to_string(sink.Rows()) + " lines: " + std::string(StatusText(ended)));
    }
  }
  if (const int error = output.Finish(); error != 0) {
    const std::string where = path ? "--output " + ShownInMessage(*path) : std::string("standard output");
    std::fprintf(stderr, "astrotab: %s: %s\n", where.c_str(), std::strerror(error));
    return kEndedEarly;
  }
  return exitStatus;
}

// The one operand a command takes, or the mistake.
int OneOperand(const TableRun& run, const char* what, const char* noun, std::string& operand) {
  const std::vector<std::string>& operands = run.Args().operands;
  if (operands.empty()) return run.Mistake(std::string(what) + " must follow the command");
  if (operands.size() > 1) return run.Mistake("one " + std::string(noun) + " only, not also " + ShownInMessage(operands[1]));
  operand = operands[0];
  return kRun;
}

int NoOperand(const TableRun& run) {
  const std::vector<std::string>& operands = run.Args().operands;
  if (!operands.empty()) return run.Mistake("no operand is taken, not " + ShownInMessage(operands[0]));
  return kRun;
}

// The instants of a table at one instant each (navigation, configuration):
// each is a table of its own.
template <class OneTable>
Status EveryInstant(const Tabulation& dates, TableSink& sink, const OneTable& table) {
  double jd = dates.startJd;
  for (int line = 1; line <= dates.count; ++line) {
    if (line > 1) sink.EndTable();
    if (const Status status = table(jd); status != Status::kOk) return status;
    jd += dates.stepDays;
  }
  return Status::kOk;
}

int RunPositions(TableRun& run) {
  std::string operand;
  if (const int status = OneOperand(run, "an object's name", "object", operand); status != kRun) return status;
  PositionsKind kind = PositionsKind::kApparent;
  if (const auto& text = run.Args().Of(CommandOption::kKind)) {
    constexpr std::array<std::pair<std::string_view, PositionsKind>, 4> kKinds = {{
        {"apparent", PositionsKind::kApparent},
        {"astrometric", PositionsKind::kAstrometric},
        {"heliocentric", PositionsKind::kHeliocentric},
        {"barycentric", PositionsKind::kBarycentric},
    }};
    bool found = false;
    for (const auto& [name, value] : kKinds) {
      if (*text == name) {
        kind = value;
        found = true;
      }
    }
    if (!found) return run.Refuse(CommandOption::kKind, "the kind is apparent, astrometric, heliocentric or barycentric");
  }
  if (const int status = run.Prepare(kPositionsAccuracy); status != kRun) return status;
  CatalogInMemory catalog;
  std::string shownName;
  if (const int status = run.Catalog(catalog, shownName); status != kRun) return status;
  ObjectDescriptor object;
  if (const int status = run.Lookup(catalog, operand, object); status != kRun) return status;
  switch (RefusalOf(kind, object.objectCode)) {
    case PositionsRefusal::kImpossible:
      return run.Mistake(ShownInMessage(operand) + " has no " + (object.objectCode == kSun ? "heliocentric" : "geocentric") +
                         " coordinates");
    case PositionsRefusal::kSolarSystemOnly:
      return run.Mistake("heliocentric and barycentric coordinates are for bodies of the solar system only");
    case PositionsRefusal::kNone: break;
  }
  Tabulation dates;
  if (const int status = run.Dates(Scale::kTdt, 0.0, std::nullopt, dates); status != kRun) return status;
  const Result<Target> target = TargetOf(catalog.page, object.objectCode);
  return run.Write([&](TableSink& sink) {
    const Status status = PositionsTable(run.TheEngine(), kind, object, target, dates, sink);
    if (status == Status::kNoPlace) {
      TableNotice notice;
      notice.kind = TableNotice::Kind::kNoPlace;
      notice.object = object;
      sink.Notice(notice);
    }
    return status;
  });
}

int RunPhysical(TableRun& run) {
  std::string operand;
  if (const int status = OneOperand(run, "a planet's name", "planet", operand); status != kRun) return status;
  PhysicalTableKind kind = PhysicalTableKind::kIllumination;
  if (const auto& text = run.Args().Of(CommandOption::kKind)) {
    if (*text == "rotation") {
      kind = PhysicalTableKind::kRotation;
    } else if (*text != "illumination") {
      return run.Refuse(CommandOption::kKind, "the kind is illumination or rotation");
    }
  }
  if (const int status = run.Prepare(kPhysicalAccuracy); status != kRun) return status;
  CatalogInMemory catalog;
  ObjectDescriptor object;
  if (const int status = run.Lookup(catalog, operand, object); status != kRun) return status;
  if (!HasPhysicalEphemeris(object.objectCode)) {
    return run.Mistake(ShownInMessage(operand) + ": the physical ephemeris is for a planet (not the Earth) or the Moon");
  }
  Tabulation dates;
  if (const int status = run.Dates(Scale::kTdt, 0.0, std::nullopt, dates); status != kRun) return status;
  const Body body = static_cast<Body>(object.objectCode);
  return run.Write([&](TableSink& sink) { return PhysicalTable(run.TheEngine(), body, object, kind, dates, sink); });
}

int RunSidereal(TableRun& run) {
  if (const int status = NoOperand(run); status != kRun) return status;
  if (const int status = run.Prepare(kSiderealTimeAccuracy); status != kRun) return status;
  double longitude = 0.0;
  if (const int status = run.Longitude(longitude); status != kRun) return status;
  Tabulation dates;
  if (const int status = run.Dates(Scale::kUt, 0.0, std::nullopt, dates); status != kRun) return status;
  return run.Write([&](TableSink& sink) {
    SiderealTimeTable(run.TheEngine(), longitude, dates, sink);
    return Status::kOk;
  });
}

int RunNavigation(TableRun& run) {
  std::string operand;
  if (const int status = OneOperand(run, "an object's name or all", "object", operand); status != kRun) return status;
  if (const int status = run.Prepare(kNavigationAccuracy); status != kRun) return status;
  CatalogInMemory catalog;
  std::string shownName;
  if (const int status = run.Catalog(catalog, shownName); status != kRun) return status;
  NavigationChoice choice;
  if (operand == "all" || operand == "ALL" || operand == "All") {
    if (catalog.page.catalogNumber != kNavigationCatalog) {
      return run.Mistake("the navigation list (all) needs catalog 1, the built-in stars");
    }
    choice.all = true;
  } else if (const int status = run.Lookup(catalog, operand, choice.named); status != kRun) {
    return status;
  }
  double latitude = 0.0;
  double longitude = 0.0;
  if (const int status = run.Latitude(latitude); status != kRun) return status;
  if (const int status = run.Longitude(longitude); status != kRun) return status;
  Tabulation dates;
  if (const int status = run.Dates(Scale::kUt, 0.0, 1, dates); status != kRun) return status;
  return run.Write([&](TableSink& sink) {
    return EveryInstant(dates, sink, [&](double jdUt) {
      return NavigationTable(run.TheEngine(), catalog, choice, jdUt, latitude, longitude, sink);
    });
  });
}

int RunConfiguration(TableRun& run) {
  if (const int status = NoOperand(run); status != kRun) return status;
  if (const int status = run.Prepare(kDailyConfigurationAccuracy); status != kRun) return status;
  CatalogInMemory catalog;
  Tabulation dates;
  if (const int status = run.Dates(Scale::kTdt, 0.0, 1, dates); status != kRun) return status;
  return run.Write([&](TableSink& sink) {
    return EveryInstant(dates, sink,
                        [&](double t) { return DailyConfigurationTable(run.TheEngine(), catalog, t, sink); });
  });
}

int RunCatalog(TableRun& run) {
  const std::vector<std::string>& operands = run.Args().operands;
  const bool list = !operands.empty() && operands[0] == "list";
  const bool find = !operands.empty() && operands[0] == "find";
  if (!list && !find) return run.Mistake("list or find NAME must follow the command");
  if (list && operands.size() > 1) return run.Mistake("list takes no name, not " + ShownInMessage(operands[1]));
  if (find && operands.size() != 2) return run.Mistake("find takes one name");
  CatalogInMemory catalog;
  std::string shownName;
  if (const int status = run.Catalog(catalog, shownName); status != kRun) return status;
  if (list) {
    return run.Write([&](TableSink& sink) {
      CatalogListing(catalog, shownName, sink);
      return Status::kOk;
    });
  }
  ObjectDescriptor object;
  if (const int status = run.Lookup(catalog, operands[1], object); status != kRun) return status;
  return run.Write([&](TableSink& sink) {
    if (object.objectCode >= 0) {
      sink.Columns({"number", "name1", "name2", "name3", "ra_hours", "dec_deg", "pm_ra_s_per_century",
                    "pm_dec_arcsec_per_century", "parallax_arcsec", "radial_velocity_km_s", "magnitude"});
      TableRow row(11);
      row[1] = TrimmedNameText(object.objectName);
      sink.Row(Record().At(2, TrimmedNameText(object.objectName) + " is a body of the solar system, not a star of "
                                  "the catalog."),
               row);
      return Status::kOk;
    }
    const int slot = -object.objectCode;
    CatalogStarListing(shownName, catalog.page.pageFirst + slot - 1, catalog.page.Get(slot), sink);
    return Status::kOk;
  });
}

int RunHorizon(TableRun& run) {
  std::string operand;
  if (const int status = OneOperand(run, "an object's name", "object", operand); status != kRun) return status;
  if (const int status = run.Prepare(kHorizonAccuracy); status != kRun) return status;
  CatalogInMemory catalog;
  std::string shownName;
  if (const int status = run.Catalog(catalog, shownName); status != kRun) return status;
  ObjectDescriptor object;
  if (const int status = run.Lookup(catalog, operand, object); status != kRun) return status;
  if (object.objectCode == kEarth) return run.Mistake("the Earth has no place on its own sky");
  HorizonSite site;
  if (const int status = run.Latitude(site.latitudeDeg); status != kRun) return status;
  if (const int status = run.Longitude(site.longitudeDeg); status != kRun) return status;
  if (const int status = run.Zone(site.zoneHours); status != kRun) return status;
  if (const int status = run.Air(site.atmosphere); status != kRun) return status;
  Tabulation dates;
  if (const int status = run.Dates(Scale::kZoneTime, site.zoneHours, std::nullopt, dates); status != kRun) {
    return status;
  }
  const Result<Target> target = TargetOf(catalog.page, object.objectCode);
  return run.Write([&](TableSink& sink) { return HorizonTable(run.TheEngine(), object, target, site, dates, sink); });
}

int RunRiseSet(TableRun& run) {
  std::string operand;
  if (const int status = OneOperand(run, "an object's name", "object", operand); status != kRun) return status;
  if (const int status = run.Prepare(kRiseSetAccuracy); status != kRun) return status;
  CatalogInMemory catalog;
  std::string shownName;
  if (const int status = run.Catalog(catalog, shownName); status != kRun) return status;
  ObjectDescriptor object;
  if (const int status = run.Lookup(catalog, operand, object); status != kRun) return status;
  if (object.objectCode == kEarth) return run.Mistake("the Earth does not rise or set");
  const Result<Target> target = TargetOf(catalog.page, object.objectCode);
  const bool twilight = run.Args().Given(CommandOption::kTwilight);
  if (twilight && !HasTwilight(target)) return run.Mistake("--twilight is for the Sun");
  RiseSetSite site;
  if (const int status = run.Latitude(site.latitudeDeg); status != kRun) return status;
  if (const int status = run.Longitude(site.longitudeDeg); status != kRun) return status;
  if (const int status = run.Zone(site.zoneHours); status != kRun) return status;
  Tabulation dates;
  if (const int status = run.Dates(Scale::kZoneDate, site.zoneHours, std::nullopt, dates); status != kRun) {
    return status;
  }
  return run.Write([&](TableSink& sink) {
    TwilightDays days;
    const Status status =
        RiseSetTable(run.TheEngine(), object, target, dates.startJd, dates.count, site, twilight, sink, days);
    // The twilight table follows the lines, as the menu writes it on F1.
    if (status == Status::kOk && twilight) TwilightTable(days, sink);
    return status;
  });
}

// ----------------------------------------------------------------- sights and fixes

// The fastest ship a running fix is asked for: a fast ferry's 40 knots, with
// room.
constexpr double kFastestKnots = 60.0;

// The UT instant of a typed time: a Julian date (UT), yymmdd.hhmmss, an ISO
// 8601 date and time (a zone written after it is taken off), or now.
std::optional<double> UtOfText(std::string_view text) {
  const std::optional<DateText> date = ParseDateText(text, JulianDateNow());
  if (!date || date->form == DateForm::kDayCount || !std::isfinite(date->jd)) return std::nullopt;
  return date->jd - date->zoneHours.value_or(0.0) / 24.0;
}

constexpr char kTimeShape[] =
    "not a time: an ISO 8601 date and time (2027-03-15T18:42:10Z, \"2027-03-15 18:42:10\" is UT, or with a zone "
    "such as -05:00), a Julian date (UT), yymmdd.hhmmss, or now";

// A value of a sight's condition, as an option or a cell of a sights file
// reads it.
struct ConditionReader {
  CommandOption option;
  SightColumn column;
  const char* what;
  double low, high;
  double SextantReading::*field;
};
constexpr std::array<ConditionReader, 4> kConditions = {{
    {CommandOption::kIndexError, SightColumn::kIe, "the index error (minutes of arc, + on the arc)",
     -kLargestIndexErrorArcmin, kLargestIndexErrorArcmin, &SextantReading::indexErrorArcmin},
    {CommandOption::kHeightOfEye, SightColumn::kHeightOfEye, "the height of eye (metres)", 0.0, kHighestEyeM,
     &SextantReading::heightOfEyeM},
    {CommandOption::kTemperature, SightColumn::kTemperature, "the temperature (degrees Celsius)",
     kTemperatureRangeC[0], kTemperatureRangeC[1], &SextantReading::temperatureC},
    {CommandOption::kPressure, SightColumn::kPressure, "the pressure (hPa)", kPressureRangeHpa[0],
     kPressureRangeHpa[1], &SextantReading::pressureHpa},
}};

// The conditions the options give: IE, height of eye, air and limb.
int ReadConditionOptions(const TableRun& run, SextantReading& reading) {
  for (const ConditionReader& condition : kConditions) {
    const auto& text = run.Args().Of(condition.option);
    if (!text) continue;
    const OptionValue<double> value = ReadDecimalWithin(*text, condition.low, condition.high, condition.what);
    if (!value.value) return run.Refuse(condition.option, value.error);
    reading.*condition.field = *value.value;
  }
  if (const auto& text = run.Args().Of(CommandOption::kLimb)) {
    const OptionValue<Limb> limb = ReadLimb(*text);
    if (!limb.value) return run.Refuse(CommandOption::kLimb, limb.error);
    reading.limb = *limb.value;
  }
  return kRun;
}

// The options a command cannot do without.
int NeedOptions(const TableRun& run, std::initializer_list<std::pair<CommandOption, const char*>> needed) {
  for (const auto& [option, example] : needed) {
    if (!run.Args().Given(option)) return run.Mistake(std::string(NameOf(option)) + " is needed (" + example + ")");
  }
  return kRun;
}

// The body or star a navigator names, a whole name before an abbreviation
// (DENEB is Deneb, not Denebola); an empty why when found, else the reason.
std::string FindSightTarget(const TableRun& run, CatalogInMemory& catalog, const std::string& name, Target& target,
                            std::string& shownName) {
  const Name8 typed = ToName8(TypedTextToCp437(name, kBlankName8.size()));
  if (CountNonBlank(typed) == 0) return "an object's name must not be blank";
  ObjectDescriptor object;
  CatalogReadErrors errors;
  LookupWholeNameFirst(catalog, typed, object, errors);
  for (int16_t k = 0; k < errors.count; ++k) {
    run.Tell("the catalog file cannot be read at record " + std::to_string(errors.records[static_cast<size_t>(k)]));
  }
  if (object.objectCode == kObjectNotFound) {
    return "no object is named " + ShownInMessage(name) + " (a body of the solar system, or a star of the catalog: astrotab "
           "catalog list)";
  }
  if (object.objectCode == kEarth) return "the Earth has no place on its own sky";
  const Result<Target> found = TargetOf(catalog.page, object.objectCode);
  if (!found.Ok()) return ShownInMessage(name) + " has no place to sight";
  target = found.value;
  shownName = TrimmedNameText(object.objectName);
  return {};
}

// The same for the operand of the sight command; kRun, or the exit status.
int SightTarget(TableRun& run, CatalogInMemory& catalog, const std::string& name, Target& target,
                std::string& shownName) {
  const std::string why = FindSightTarget(run, catalog, name, target, shownName);
  return why.empty() ? kRun : run.Mistake(why);
}

// Why the engine could not reduce a sight, told; the exit status 1.
int TellSightFailure(const TableRun& run, const std::string& which, const ReducedSight& sight) {
  if (IsWindowStatus(sight.placeStatus)) {
    run.Tell(which + run.WindowText(sight.placeStatus));
  } else if (sight.placeStatus != Status::kOk) {
    run.Tell(which + std::string(StatusText(sight.placeStatus)));
  } else {
    run.Tell(which + std::string(SightStatusText(sight.status)));
  }
  return kEndedEarly;
}

int RunSight(TableRun& run) {
  std::string operand;
  if (const int status = OneOperand(run, "a body's or a star's name", "object", operand); status != kRun) {
    return status;
  }
  if (const int status = NeedOptions(run, {{CommandOption::kSextantAltitude, "--hs \"34 12.4\""},
                                           {CommandOption::kTime, "--time 2027-03-15T18:42:10Z"},
                                           {CommandOption::kLatitude, "--lat \"40 30 N\""},
                                           {CommandOption::kLongitude, "--lon \"70 00 W\""}});
      status != kRun) {
    return status;
  }
  if (const int status = run.Prepare(Accuracy::kFull); status != kRun) return status;
  CatalogInMemory catalog;
  std::string catalogName;
  if (const int status = run.Catalog(catalog, catalogName); status != kRun) return status;
  Sight sight;
  std::string name;
  if (const int status = SightTarget(run, catalog, operand, sight.target, name); status != kRun) return status;
  GeoPosition assumed;
  if (const int status = run.Latitude(assumed.latitudeDeg); status != kRun) return status;
  if (const int status = run.Longitude(assumed.longitudeDeg); status != kRun) return status;
  const OptionValue<double> hs = ReadSextantAltitude(*run.Args().Of(CommandOption::kSextantAltitude));
  if (!hs.value) return run.Refuse(CommandOption::kSextantAltitude, hs.error);
  sight.reading.sextantAltitudeDeg = *hs.value;
  const std::optional<double> jdUt = UtOfText(*run.Args().Of(CommandOption::kTime));
  if (!jdUt) return run.Refuse(CommandOption::kTime, kTimeShape);
  sight.jdUt = *jdUt;
  if (const int status = ReadConditionOptions(run, sight.reading); status != kRun) return status;

  const ReducedSight reduced = ReduceTargetSight(run.TheEngine(), sight, assumed);
  if (!reduced.Ok()) return TellSightFailure(run, "", reduced);
  return run.Write([&](TableSink& sink) {
    SightTable(name, sight, reduced, sink);
    return Status::kOk;
  });
}

// A sights file's row as a sight; kRun, or the exit status of a mistake in
// it ("SIGHTS line 3: ...").
int SightOfCells(TableRun& run, CatalogInMemory& catalog, const std::string& where, const SightCells& cells,
                 const SextantReading& defaults, Sight& sight, std::string& name) {
  const auto mistake = [&](const std::string& what) { return run.Mistake(where + ": " + what); };
  const std::string& body = cells.Of(SightColumn::kBody);
  if (body.empty()) return mistake("no body");
  if (const std::string why = FindSightTarget(run, catalog, body, sight.target, name); !why.empty()) {
    return mistake(why);
  }

  const std::optional<double> jdUt = UtOfText(cells.Of(SightColumn::kTime));
  if (!jdUt) return mistake("time " + ShownInMessage(cells.Of(SightColumn::kTime)) + ": " + kTimeShape);
  sight.jdUt = *jdUt;
  sight.reading = defaults;
  const OptionValue<double> hs = ReadSextantAltitude(cells.Of(SightColumn::kHs));
  if (!hs.value) return mistake("hs " + ShownInMessage(cells.Of(SightColumn::kHs)) + ": " + hs.error);
  sight.reading.sextantAltitudeDeg = *hs.value;
  for (const ConditionReader& condition : kConditions) {
    const std::string& text = cells.Of(condition.column);
    if (text.empty()) continue;
    const OptionValue<double> value = ReadDecimalWithin(text, condition.low, condition.high, condition.what);
    if (!value.value) return mistake(std::string(SightColumnName(condition.column)) + " " + ShownInMessage(text) + ": " + value.error);
    sight.reading.*condition.field = *value.value;
  }
  if (const std::string& text = cells.Of(SightColumn::kLimb); !text.empty()) {
    const OptionValue<Limb> limb = ReadLimb(text);
    if (!limb.value) return mistake("limb " + ShownInMessage(text) + ": " + limb.error);
    sight.reading.limb = *limb.value;
  }
  return kRun;
}

int RunFix(TableRun& run) {
  std::string path;
  if (const int status = OneOperand(run, "a file of sights (CSV with the columns body,time,hs)", "file", path);
      status != kRun) {
    return status;
  }
  if (const int status = NeedOptions(run, {{CommandOption::kLatitude, "the dead-reckoning --lat \"40 30 N\""},
                                           {CommandOption::kLongitude, "the dead-reckoning --lon \"70 00 W\""}});
      status != kRun) {
    return status;
  }
  if (run.Args().Given(CommandOption::kCourse) != run.Args().Given(CommandOption::kSpeed)) {
    return run.Mistake("a running fix needs both --course and --speed");
  }
  if (const int status = run.Prepare(Accuracy::kFull); status != kRun) return status;
  CatalogInMemory catalog;
  std::string catalogName;
  if (const int status = run.Catalog(catalog, catalogName); status != kRun) return status;

  SightFixRequest request;
  if (const int status = run.Latitude(request.start.latitudeDeg); status != kRun) return status;
  if (const int status = run.Longitude(request.start.longitudeDeg); status != kRun) return status;
  if (const auto& course = run.Args().Of(CommandOption::kCourse)) {
    const OptionValue<double> degrees = ReadDecimalWithin(*course, 0.0, kFullTurnDegrees, "the course (degrees, true)");
    if (!degrees.value) return run.Refuse(CommandOption::kCourse, degrees.error);
    const OptionValue<double> knots =
        ReadDecimalWithin(*run.Args().Of(CommandOption::kSpeed), 0.0, kFastestKnots, "the speed (knots)");
    if (!knots.value) return run.Refuse(CommandOption::kSpeed, knots.error);
    request.run = CourseAndSpeed{*degrees.value, *knots.value};
  }
  if (const auto& text = run.Args().Of(CommandOption::kTime)) {
    request.fixJdUt = UtOfText(*text);
    if (!request.fixJdUt) return run.Refuse(CommandOption::kTime, kTimeShape);
  }
  SextantReading defaults;
  if (const int status = ReadConditionOptions(run, defaults); status != kRun) return status;

  const SightsFileText file = ReadSightsFile(path);
  if (!file.error.empty()) return run.Mistake(ShownInMessage(path) + ": " + file.error);
  if (file.sights.size() < 2) return run.Mistake(ShownInMessage(path) + ": a fix needs two sights or more");
  std::vector<Sight> sights(file.sights.size());
  std::vector<std::string> names(file.sights.size());
  for (std::size_t k = 0; k < file.sights.size(); ++k) {
    const std::string where = ShownInMessage(path) + " line " + std::to_string(file.sights[k].line);
    if (const int status = SightOfCells(run, catalog, where, file.sights[k], defaults, sights[k], names[k]);
        status != kRun) {
      return status;
    }
  }

  const SightFix result = FixFromSights(run.TheEngine(), sights, request);
  if (result.failedSight) {
    const std::size_t k = *result.failedSight;
    return TellSightFailure(run, ShownInMessage(path) + " line " + std::to_string(file.sights[k].line) + " (" + names[k] +
                                     "): ", result.sights.back());
  }
  if (result.fix.status == FixStatus::kLinesNearlyParallel) {
    char angles[96];
    std::snprintf(angles, sizeof angles, ": they cross at %.1f degrees, and a fix needs %.0f or more; no fix",
                  result.fix.crossingAngleDeg, kSmallestCrossingAngleDeg);
    run.Tell(std::string(FixStatusText(result.fix.status)) + angles);
    return kEndedEarly;
  }
  if (result.fix.status != FixStatus::kOk) {
    run.Tell(std::string(FixStatusText(result.fix.status)) + "; no fix");
    return kEndedEarly;
  }
  return run.Write([&](TableSink& sink) {
    FixTable(names, sights, request, result, sink);
    return Status::kOk;
  });
}

constexpr CommandOptions kEditionOptions =
    CommandOption::kYear | CommandOption::kEdition | CommandOption::kAccuracy | CommandOption::kFormat |
    CommandOption::kOutput;
constexpr CommandOptions kTabulation = CommandOption::kFrom | CommandOption::kStep | CommandOption::kCount |
                                       CommandOption::kZone;

constexpr CommandOptions kSightConditions = CommandOption::kIndexError | CommandOption::kHeightOfEye |
                                           CommandOption::kTemperature | CommandOption::kPressure |
                                           CommandOption::kLimb;

const std::array<Command, 10> kCommands = {{
    {"positions", kEditionOptions | kTabulation | CommandOption::kKind | CommandOption::kCatalog,
     "Usage: astrotab positions OBJECT [--kind KIND] [--from DATE] [--step STEP] [--count N]\n"
     "                          [OPTIONS]\n"
     "The places of a body or a star at N instants from DATE, STEP apart: the menu's\n"
     "F3 table. OBJECT is a name as the menu takes it (MARS, sirius, MA, \"M 42\") or\n"
     "a catalog number. DATE is TDT for apparent and astrometric places and TDB for\n"
     "heliocentric and barycentric coordinates (a zone offset is taken off first).\n"
     "\n"
     "  --kind KIND         apparent (the default: true equator and equinox of date),\n"
     "                      astrometric (J2000.0), heliocentric (ecliptic and equinox\n"
     "                      of date) or barycentric (rectangular, J2000.0).\n",
     "Columns: apparent and astrometric jd_tdt, ra_hours, dec_deg, distance_au (empty\n"
     "for a star); heliocentric jd_tdb, longitude_deg, latitude_deg, distance_au;\n"
     "barycentric jd_tdb, x_au, y_au, z_au (docs/columns.md).\n"
     "Example:\n"
     "  astrotab positions MARS --from 1990-01-01 --step 1d --count 5 --format csv\n",
     RunPositions},
    {"physical", kEditionOptions | kTabulation | CommandOption::kKind,
     "Usage: astrotab physical PLANET [--kind illumination|rotation] [--from DATE]\n"
     "                         [--step STEP] [--count N] [OPTIONS]\n"
     "The physical ephemeris of a planet or the Moon: the menu's F4 table. DATE is\n"
     "dynamical time (TDB).\n"
     "\n"
     "  --kind KIND         illumination (the default: light time, magnitude,\n"
     "                      diameter, illuminated fraction, phase angle, defect) or\n"
     "                      rotation (sub-Earth and sub-solar points, the sub-solar\n"
     "                      point and the north pole on the disk).\n",
     "Columns: illumination jd_tdb, light_time_min, magnitude, surface_brightness,\n"
     "diameter_arcsec, polar_diameter_arcsec, illuminated_fraction, phase_angle_deg,\n"
     "defect_arcsec; rotation jd_tdb, sub_earth_longitude_deg, sub_earth_latitude_deg,\n"
     "sub_solar_longitude_deg, sub_solar_latitude_deg, sub_solar_distance_arcsec,\n"
     "sub_solar_position_angle_deg, north_pole_distance_arcsec,\n"
     "north_pole_position_angle_deg (docs/columns.md).\n"
     "Example:\n"
     "  astrotab physical JUPITER --kind rotation --from 2027-01-10 --step 2h --count 12\n",
     RunPhysical},
    {"sidereal", kEditionOptions | kTabulation | CommandOption::kLongitude,
     "Usage: astrotab sidereal [--lon ANGLE] [--from DATE] [--step STEP] [--count N]\n"
     "                         [OPTIONS]\n"
     "Greenwich apparent and mean sidereal time and the local apparent sidereal time\n"
     "of a longitude: the menu's F5 table. DATE is UT.\n",
     "Columns: jd_ut, gast_hours, gmst_hours, last_hours (docs/columns.md).\n"
     "Example:\n"
     "  astrotab sidereal --lon 151.2 --from \"2027-03-15 21:00\" --zone +10 --step 1h\n",
     RunSidereal},
    {"riseset",
     kEditionOptions | CommandOption::kFrom | CommandOption::kCount | CommandOption::kZone | CommandOption::kLatitude |
         CommandOption::kLongitude | CommandOption::kCatalog | CommandOption::kTwilight,
     "Usage: astrotab riseset OBJECT [--twilight] [--lat ANGLE] [--lon ANGLE] [--zone HOURS]\n"
     "                        [--from DATE] [--count N] [OPTIONS]\n"
     "Day by day the Greenwich transit (TDT) and the rise, transit and set of an\n"
     "object for the observer, with the azimuths and the altitude at transit, in\n"
     "the time of the zone: the menu's F6 table. The first line is the first\n"
     "Greenwich transit on or after 0 h of the date of DATE, read as written (the\n"
     "table's one number: the TDT of the places, the UT of sidereal time).\n"
     "\n"
     "  --twilight          for the Sun: the table of civil, nautical and astronomical\n"
     "                      twilight after the lines (as F1 answers the menu's\n"
     "                      question), and the twilight columns in CSV and JSON.\n",
     "Columns: date, transit_jd_tdt, rise, rise_azimuth_deg, transit,\n"
     "transit_altitude_deg, transit_apparent_altitude_deg, set, set_azimuth_deg, kind\n"
     "(rises_and_sets, always_up, never_up, rises_only, sets_only); with --twilight\n"
     "civil_morning, civil_evening, civil_kind, nautical_..., astronomical_...\n"
     "(docs/columns.md). Events are ISO 8601 instants of the zone, empty when there\n"
     "is none.\n"
     "Example:\n"
     "  astrotab riseset SUN --twilight --lat 70 --lon 25 --zone 2 --from 2027-06-15\n"
     "                   --count 10 --format csv\n",
     RunRiseSet},
    {"navigation",
     kEditionOptions | kTabulation | CommandOption::kLatitude | CommandOption::kLongitude | CommandOption::kDeltaT |
         CommandOption::kCatalog,
     "Usage: astrotab navigation OBJECT|all [--lat ANGLE] [--lon ANGLE] [--from DATE]\n"
     "                           [--step STEP --count N] [OPTIONS]\n"
     "The celestial navigation data at DATE (UT) for an assumed position: GHA,\n"
     "declination, computed altitude and azimuth and the altitude corrections of\n"
     "OBJECT and the Sun, or of the whole navigation list (all), and the GHA of\n"
     "Aries: the menu's F7 table. With --count, a table for each instant.\n",
     "Columns: jd_ut, object, gha_deg, dec_deg, hc_deg, zn_deg, refraction_arcmin,\n"
     "semidiameter_arcmin, parallax_arcmin, sum_arcmin (docs/columns.md).\n"
     "Example:\n"
     "  astrotab navigation all --from \"2027-06-15 19:30\" --zone -4 --lat \"41 30 N\"\n"
     "                          --lon \"70 40 W\" --format csv\n",
     RunNavigation},
    {"configuration", kEditionOptions | kTabulation,
     "Usage: astrotab configuration [--from DATE] [--step STEP --count N] [OPTIONS]\n"
     "The Sun, the Moon and the planets at DATE (TDT) from west to east of the Sun,\n"
     "with elongation, magnitude, diameter, illuminated part and the Moon's phase:\n"
     "the menu's F8 table. With --count, a table for each instant.\n",
     "Columns: jd_tdt, object, ra_hours, dec_deg, distance_au,\n"
     "hour_angle_difference_hours, elongation_deg, direction, magnitude,\n"
     "diameter_arcsec, illuminated_fraction, moon_phase (docs/columns.md).\n"
     "Example:\n"
     "  astrotab configuration --from 2027-08-02T12:00 --format json\n",
     RunConfiguration},
    {"catalog", CommandOption::kCatalog | CommandOption::kFormat | CommandOption::kOutput,
     "Usage: astrotab catalog list|find NAME [--catalog FILE|1..4] [OPTIONS]\n"
     "The stars of a catalog (list: the menu's F9 listing), or the one a name or a\n"
     "number selects (find), as the menu's object question would.\n",
     "Columns: number, name1, name2, name3, ra_hours, dec_deg, pm_ra_s_per_century,\n"
     "pm_dec_arcsec_per_century, parallax_arcsec, radial_velocity_km_s, magnitude\n"
     "(docs/columns.md).\n"
     "Example:\n"
     "  astrotab catalog find \"M 42\" --catalog 4\n",
     RunCatalog},
    {"horizon",
     kEditionOptions | kTabulation | CommandOption::kLatitude | CommandOption::kLongitude | CommandOption::kDeltaT |
         CommandOption::kCatalog | CommandOption::kTemperature | CommandOption::kPressure,
     "Usage: astrotab horizon OBJECT [--lat ANGLE] [--lon ANGLE] [--from DATE] [--zone HOURS]\n"
     "                        [--step STEP] [--count N] [--temperature C] [--pressure HPA]\n"
     "                        [OPTIONS]\n"
     "The altitude and azimuth of an object on the observer's sky over a night: the\n"
     "topocentric altitude without and with refraction, the azimuth (from north\n"
     "through east), the hour angle, the air mass and the parallactic angle. DATE is\n"
     "the time of the zone (a Julian date is UT), and so are the times of the table.\n"
     "\n"
     "  --temperature C     the air's temperature, degrees Celsius (10 unless given).\n"
     "  --pressure HPA      the air's pressure, hPa (1010 unless given; 0: no air).\n",
     "Columns: jd_ut, zone_time, altitude_deg, apparent_altitude_deg,\n"
     "refraction_arcmin, azimuth_deg, hour_angle_hours, air_mass,\n"
     "parallactic_angle_deg, ra_hours, dec_deg, distance_au (docs/columns.md).\n"
     "Example:\n"
     "  astrotab horizon JUPITER --from \"2027-01-10 18:00\" --zone -6 --step 30m --count 24\n"
     "                   --lat 40 --lon -90\n",
     RunHorizon},
    {"sight",
     kEditionOptions | kSightConditions | CommandOption::kTime | CommandOption::kSextantAltitude |
         CommandOption::kLatitude | CommandOption::kLongitude | CommandOption::kDeltaT | CommandOption::kCatalog,
     "Usage: astrotab sight OBJECT --hs ANGLE --time TIME --lat ANGLE --lon ANGLE\n"
     "                      [--ie MINUTES] [--height-of-eye METRES] [--temperature C]\n"
     "                      [--pressure HPA] [--limb lower|upper|center] [OPTIONS]\n"
     "A sextant sight reduced to its intercept: the sextant altitude Hs of OBJECT (a\n"
     "body or a star) at TIME, corrected step by step (index error, dip of the\n"
     "horizon, refraction with the temperature and pressure factor, semidiameter,\n"
     "parallax in altitude) to the observed altitude Ho, and compared with the\n"
     "computed altitude Hc at the assumed position: Zn and the intercept, toward or\n"
     "away, in nautical miles. The places are those of full accuracy at TIME + Delta T.\n"
     "A name typed in full is that body or star before it is an abbreviation\n"
     "(Deneb, not Denebola).\n"
     "\n"
     "  --hs ANGLE          the sextant altitude: \"34 12.4\" (degrees and minutes),\n"
     "                      \"34 12 24\", 34.2067; 0 to 90.\n"
     "  --time TIME         the watch time: 2027-03-15T18:42:10Z (UT unless a zone is\n"
     "                      written: -05:00), a Julian date (UT), or now.\n"
     "  --ie MINUTES        the index error: + on the arc (reads high), - off the arc.\n"
     "  --height-of-eye M   metres above the sea (0 unless given): dip 1.76' sqrt(M).\n"
     "  --temperature C     degrees Celsius (10 unless given), -90 to 60.\n"
     "  --pressure HPA      hPa (1010 unless given), 850 to 1090.\n"
     "  --limb LIMB         lower (the default), upper or center: the Sun and the Moon.\n",
     "Columns: object, kind, jd_ut, delta_t_s, jd_tdt, gha_deg, dec_deg,\n"
     "semidiameter_arcsec, parallax_arcsec, lat_deg, lon_deg, limb, hs_deg,\n"
     "index_correction_arcmin, dip_arcmin, ha_deg, standard_refraction_arcmin,\n"
     "atmosphere_factor, refraction_arcmin, semidiameter_arcmin,\n"
     "parallax_in_altitude_arcmin, oblateness_arcmin, ho_deg, hc_deg, zn_deg,\n"
     "intercept_nm, sense (docs/columns.md).\n"
     "Example:\n"
     "  astrotab sight SUN --hs \"28 36.1\" --time 2027-04-01T10:00:00Z --lat 20n --lon 30w\n"
     "                 --ie 0.8 --height-of-eye 3.5 --temperature 24 --pressure 1015\n",
     RunSight},
    {"fix",
     kEditionOptions | kSightConditions | CommandOption::kTime | CommandOption::kLatitude |
         CommandOption::kLongitude | CommandOption::kCourse | CommandOption::kSpeed | CommandOption::kDeltaT |
         CommandOption::kCatalog,
     "Usage: astrotab fix SIGHTS.csv --lat ANGLE --lon ANGLE [--course DEGREES --speed KNOTS]\n"
     "                    [--time TIME] [--ie ..] [--height-of-eye ..] [--temperature ..]\n"
     "                    [--pressure ..] [--limb ..] [OPTIONS]\n"
     "The least-squares fix from two or more sextant sights: each sight reduced as\n"
     "the sight command does at the dead-reckoning position of its instant, the fix\n"
     "iterated from --lat, --lon (the dead-reckoning position at the fix's instant)\n"
     "until it moves less than 0.01', with the residual of each sight, the crossing\n"
     "angle of the lines and the error ellipse. With\n"
     "--course and --speed a running fix: every line is advanced to the fix's instant\n"
     "(the last sight's unless --time gives it) by the run along the course. Lines\n"
     "crossing at less than 15 degrees give no fix (exit status 1).\n"
     "SIGHTS.csv: a header naming the columns body, time, hs and any of ie,\n"
     "height_of_eye, temperature, pressure, limb, then a sight a line; an empty cell\n"
     "or column takes the option's value; lines starting with # are skipped.\n"
     "\n"
     "  --course DEGREES    the true course made good, 0 to 360.\n"
     "  --speed KNOTS       the speed made good, 0 to 60.\n"
     "  --time TIME         the fix's instant (see astrotab sight --help).\n"
     "  --ie, --height-of-eye, --temperature, --pressure, --limb  as for sight, for the\n"
     "                      sights that leave them out.\n",
     "Columns: index, the columns of astrotab sight (at the dead-reckoning position),\n"
     "residual_arcmin, zn_at_fix_deg, lat_at_sight_deg, lon_at_sight_deg,\n"
     "fix_lat_deg, fix_lon_deg, fix_jd_ut, iterations, last_step_nm,\n"
     "crossing_angle_deg, sigma_arcmin, semi_major_nm, semi_minor_nm, major_axis_deg,\n"
     "unit_semi_major_nm, unit_semi_minor_nm, unit_major_axis_deg (docs/columns.md).\n"
     "Example:\n"
     "  printf 'body,time,hs,limb\\nSUN,2027-04-01T09:30:00Z,22 26.6,lower\\n...' > sights.csv\n"
     "  astrotab fix sights.csv --lat 20.25 --lon -29.7 --course 250 --speed 12\n"
     "               --height-of-eye 6\n",
     RunFix},
}};

const Command* FindCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// The arguments after the command; kRun, or the exit status of a mistake.
int ReadArguments(const Command& command, int argc, char** argv, Arguments& arguments) {
  const std::string name(command.name);
  const auto mistake = [&name](const std::string& what) {
    std::fprintf(stderr, "astrotab: %s: %s; try 'astrotab %s --help'\n", name.c_str(), what.c_str(), name.c_str());
    return kUsageError;
  };
  bool operandsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (operandsOnly || word.empty() || word[0] != '-' || word == "-") {
      arguments.operands.emplace_back(word);
      continue;
    }
    if (word == "--") {
      operandsOnly = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      arguments.help = true;
      continue;
    }
    // --name VALUE or --name=VALUE.
    const size_t equals = word.find('=');
    const std::string_view optionName = word.substr(0, equals);
    const OptionName* option = nullptr;
    for (const OptionName& candidate : kOptionNames) {
      if (candidate.name == optionName) option = &candidate;
    }
    if (option == nullptr) return mistake("unknown option " + ShownInMessage(word));
    if (!Has(command.options, option->option)) {
      return mistake(std::string(optionName) + " does not apply to this table");
    }
    std::string value;
    if (!option->takesValue) {
      if (equals != std::string_view::npos) return mistake(std::string(optionName) + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = std::string(word.substr(equals + 1));
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      return mistake("a value must follow " + std::string(optionName));
    }
    arguments.values[static_cast<size_t>(IndexOf(option->option))] = value;
  }
  return kRun;
}

constexpr char kSummary[] =
    "Tables without the menu, one table a command (astrotab COMMAND --help):\n"
    "  astrotab positions OBJECT     apparent, astrometric, heliocentric or barycentric places\n"
    "  astrotab physical PLANET      illumination or rotation of a planet or the Moon\n"
    "  astrotab sidereal             Greenwich and local sidereal time\n"
    "  astrotab riseset OBJECT       rise, transit and set day by day; twilight for the Sun\n"
    "  astrotab navigation OBJECT|all  the celestial navigation data at an instant\n"
    "  astrotab configuration        the Sun, the Moon and the planets from west to east\n"
    "  astrotab catalog list|find NAME  the stars of a catalog\n"
    "  astrotab horizon OBJECT       altitude, azimuth, air mass over a night\n"
    "  astrotab sight OBJECT --hs ..  a sextant sight reduced to its intercept\n"
    "  astrotab fix SIGHTS.csv       the fix from several sights, running or not\n"
    "  astrotab almanac              the daily pages of a nautical almanac\n"
    "  astrotab chart daylight|moon|planets  a year drawn: daylight and twilight at a place, the\n"
    "                                Moon's phases, the planets' elongations (SVG, PDF, PNG, CSV)\n"
    "with --from DATE --step STEP --count N --lat ANGLE --lon ANGLE --zone HOURS\n"
    "--year YYYY --edition FILE --accuracy full|reduced --format text|csv|json\n"
    "--output FILE (man astrotab; docs/columns.md for the columns).\n";

}  // namespace

bool IsTableCommand(std::string_view word) { return FindCommand(word) != nullptr; }

std::string_view TableCommandsSummary() { return kSummary; }

int RunTableCommand(int argc, char** argv, const TableCommandServices& services) {
  const Command* command = argc >= 1 ? FindCommand(argv[0]) : nullptr;
  if (command == nullptr) {
    std::fprintf(stderr, "astrotab: no such command; try 'astrotab --help'\n");
    return kUsageError;
  }
  Arguments arguments;
  if (const int status = ReadArguments(*command, argc, argv, arguments); status != kRun) return status;
  if (arguments.help) {
    std::fputs(CommandHelp(command->text, command->options, command->columns).c_str(), stdout);
    return std::fflush(stdout) == 0 ? kDone : kEndedEarly;
  }
  TableRun run(*command, std::move(arguments), services);
  return command->run(run);
}

}  // namespace astrotab
