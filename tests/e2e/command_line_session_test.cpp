// The command line's tables through the real program: each command's text
// against the output file of the scripted menu for the same values, the
// horizon table against ERFA's observed places (tests/e2e/data/
// horizon_reference.csv, made by tools/horizon_reference.py), the end of the
// editions' window, the output file, and malformed invocations.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "csv_table.h"
#include "e2e/session.h"

namespace astrotab {

namespace {

using e2e::RunSession;
using e2e::SessionOptions;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF4(e2e::kF4), kF5(e2e::kF5), kF6(e2e::kF6),
    kF7(e2e::kF7), kF8(e2e::kF8), kF9(e2e::kF9), kF10(e2e::kF10);

// The F1 dialog with the given answers (empty: kept), then leave it.
std::string Values(const std::string& start, const std::string& latitude = "", const std::string& longitude = "",
                   const std::string& interval = "", const std::string& lines = "", const std::string& zone = "") {
  std::string keys = kF1;
  const std::pair<const std::string*, const std::string*> fields[] = {
      {&start, &kF1}, {&latitude, &kF2}, {&longitude, &kF3}, {&interval, &kF4}, {&lines, &kF5}, {&zone, &kF6}};
  for (const auto& [value, key] : fields) {
    if (!value->empty()) keys += *key + *value + "\n";
  }
  return keys + kF7;
}

const std::string kOpenOutput = kF2 + "out.txt\n\n";

e2e::Session RunCommand(const std::vector<std::string>& arguments, std::vector<e2e::SessionFile> files = {}) {
  SessionOptions options;
  options.arguments = arguments;
  options.files = std::move(files);
  options.withStarCatalog = true;
  return RunSession("", options);
}

// The output file of a scripted menu session that writes the same table.
std::string MenuOutputFile(const std::string& keys, std::vector<std::string> arguments = {},
                           std::vector<e2e::SessionFile> files = {}) {
  SessionOptions options;
  arguments.emplace_back("--utf8");  // the command line's text is UTF-8
  options.arguments = arguments;
  options.files = std::move(files);
  options.withStarCatalog = true;
  const auto session = RunSession(kOpenOutput + keys + kF10, options);
  EXPECT_EQ(session.exitStatus, 0) << session.errors;
  return session.File("out.txt");
}

double Field(const std::vector<std::string>& row, size_t index) {
  return index < row.size() && !row[index].empty() ? std::stod(row[index]) : NAN;
}

CsvTable ParseCsv(const std::string& text) {
  CsvTable table;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (table.columns.empty()) {
      table.columns = SplitCsvLine(line);
    } else {
      table.rows.push_back(SplitCsvLine(line));
    }
  }
  return table;
}

struct SameTable {
  const char* what;
  std::vector<std::string> command;  // the command line's arguments
  std::string menuKeys;              // after the output file is opened
  std::vector<std::string> menuArguments = {};
};

// The text form is the menu's table, byte for byte as its output file holds it.
TEST(CommandLineSession, TextIsTheMenusTable) {
  const std::string edition2027 = ASTRO_EDITION_2027;
  const std::vector<SameTable> cases = {
      {"positions apparent", {"positions", "MARS", "--from", "1990-01-01", "--step", "1d", "--count", "5"},
       kF3 + kF1 + "MARS\n\n"},
      {"positions astrometric, a Julian date and a step in days",
       {"positions", "MOON", "--kind", "astrometric", "--from", "2447896.5", "--step", "0.1", "--count", "12"},
       Values("2447896.5", "", "", "0.1", "12") + kF3 + kF2 + "MOON\n\n"},
      {"positions of a star, 30 days apart", {"positions", "sirius", "--count", "8", "--step", "30"},
       Values("", "", "", "30", "8") + kF3 + kF1 + "SIRIUS\n\n"},
      {"heliocentric", {"positions", "EARTH", "--kind", "heliocentric"}, kF3 + kF3 + "EARTH\n\n"},
      {"barycentric", {"positions", "JUPITER", "--kind", "barycentric"}, kF3 + kF4 + "JUPITER\n\n"},
      {"positions in 2027, the shipped editions against the edition file",
       {"positions", "MOON", "--from", "2027-03-15T06:00", "--step", "6h", "--count", "9"},
       Values("270315.06", "", "", "0.06", "9") + kF3 + kF1 + "MOON\n\n", {"--edition", edition2027}},
      {"illumination", {"physical", "MARS", "--step", "7", "--count", "4"},
       Values("", "", "", "7", "4") + kF4 + "MARS\nI\n\n"},
      {"illumination of the Moon", {"physical", "MOON", "--kind", "illumination", "--step", "7", "--count", "4"},
       Values("", "", "", "7", "4") + kF4 + "MOON\nI\n\n"},
      {"rotation", {"physical", "JUPITER", "--kind", "rotation"}, kF4 + "JUPITER\nR\n\n"},
      {"rotation of the Moon", {"physical", "MOON", "--kind", "rotation", "--count", "3"},
       Values("", "", "", "", "3") + kF4 + "MOON\nR\n\n"},
      {"sidereal time", {"sidereal", "--lon", "270", "--step", "6h", "--count", "6"},
       Values("2447892.5", "", "270", "0.25", "6") + kF5},
      {"navigation of the Sun", {"navigation", "SUN", "--from", "1990-01-01T18:00"}, Values("900101.18") + kF7 + "SUN\n\n"},
      {"navigation of the whole list",
       {"navigation", "all", "--from", "900615.12", "--lat", "33.9s", "--lon", "151 12 E"},
       Values("900615.12", "-33.9", "151.2") + kF7 + "ALL\n\n"},
      {"navigation in 2027", {"navigation", "moon", "--from", "2027-05-01 20:00"},
       Values("270501.20") + kF7 + "moon\n\n", {"--edition", edition2027}},
      {"rise and set of the Sun, and twilight", {"riseset", "SUN", "--twilight", "--count", "10"},
       Values("", "", "", "", "10") + kF6 + "SUN\n" + kF1 + "\n"},
      {"rise and set of the Sun without twilight", {"riseset", "SUN", "--count", "3"},
       Values("", "", "", "", "3") + kF6 + "SUN\n" + kF2},
      {"the Moon at 60 degrees north", {"riseset", "MOON", "--lat", "60", "--count", "15"},
       Values("", "60", "", "", "15") + kF6 + "MOON\n\n"},
      {"a star east of Greenwich",
       {"riseset", "ARCTURUS", "--lon", "120", "--lat", "-35", "--zone", "8", "--count", "6"},
       Values("", "-35", "120", "", "6", "8") + kF6 + "ARCTURUS\n\n"},
      {"the polar summer",
       {"riseset", "SUN", "--twilight", "--from", "900601.0", "--lat", "75", "--count", "8", "--zone", "0"},
       Values("900601.0", "75", "", "", "8", "0") + kF6 + "SUN\n" + kF1 + "\n"},
      {"configuration", {"configuration", "--from", "900704.06"}, Values("900704.06") + kF8},
      {"configuration at two instants", {"configuration", "--from", "2447900.5", "--step", "10", "--count", "2"},
       Values("2447900.5") + kF8 + Values("2447910.5") + kF8},
  };
  for (const SameTable& c : cases) {
    const auto command = RunCommand(c.command);
    EXPECT_EQ(command.exitStatus, 0) << c.what << ": " << command.errors;
    EXPECT_EQ(command.errors, "") << c.what;
    EXPECT_FALSE(command.screen.empty()) << c.what;
    EXPECT_EQ(command.screen, MenuOutputFile(c.menuKeys, c.menuArguments)) << c.what;
  }
}

// The rows of the rise and set table in CSV, by column name.
std::vector<std::map<std::string, std::string>> RiseSetRows(const std::vector<std::string>& arguments) {
  const auto command = RunCommand(arguments);
  EXPECT_EQ(command.exitStatus, 0) << command.errors;
  const CsvTable table = ParseCsv(command.screen);
  std::vector<std::map<std::string, std::string>> rows;
  for (const auto& fields : table.rows) {
    std::map<std::string, std::string> row;
    for (size_t k = 0; k < table.columns.size(); ++k) row[table.columns[k]] = k < fields.size() ? fields[k] : "";
    rows.push_back(row);
  }
  return rows;
}

// At 70 degrees north in June the Sun neither rises nor sets: the kind
// column says so where the times would stand, and twilight has none
// either; in December it does not come up, though the twilights come and go;
// at 40 degrees every event has its instant in the zone.
TEST(CommandLineSession, MidnightSunInTheKindColumn) {
  const auto june = RiseSetRows({"riseset", "SUN", "--twilight", "--format", "csv", "--lat", "70", "--lon", "25",
                                 "--zone", "2", "--from", "2027-06-10", "--count", "10"});
  ASSERT_EQ(june.size(), 10u);
  for (const auto& row : june) {
    EXPECT_EQ(row.at("kind"), "always_up") << row.at("date");
    EXPECT_EQ(row.at("rise"), "");
    EXPECT_EQ(row.at("set"), "");
    EXPECT_EQ(row.at("rise_azimuth_deg"), "");
    EXPECT_EQ(row.at("civil_kind"), "always_up");
    EXPECT_EQ(row.at("civil_morning"), "");
    EXPECT_NE(row.at("transit").find("T12:"), std::string::npos) << row.at("transit");
  }
  EXPECT_EQ(june.front().at("date"), "2027-06-10");

  const auto december = RiseSetRows({"riseset", "SUN", "--twilight", "--format", "csv", "--lat", "70", "--lon",
                                     "25", "--zone", "2", "--from", "2027-12-15", "--count", "3"});
  ASSERT_EQ(december.size(), 3u);
  for (const auto& row : december) {
    EXPECT_EQ(row.at("kind"), "never_up");
    EXPECT_EQ(row.at("rise"), "");
    EXPECT_EQ(row.at("civil_kind"), "begins_and_ends");
    EXPECT_NE(row.at("civil_morning"), "");
  }

  // Every event of a day at 40 degrees north, in the zone.
  const auto ordinary = RiseSetRows({"riseset", "SUN", "--twilight", "--format", "csv", "--lat", "40", "--lon",
                                     "-90", "--zone", "-6", "--from", "2027-03-20", "--count", "2"});
  ASSERT_EQ(ordinary.size(), 2u);
  EXPECT_EQ(ordinary[0].at("date"), "2027-03-20");
  EXPECT_EQ(ordinary[0].at("kind"), "rises_and_sets");
  EXPECT_EQ(ordinary[0].at("rise").substr(0, 11), "2027-03-20T");
  EXPECT_EQ(ordinary[0].at("rise").substr(19), "-06:00");
  EXPECT_EQ(ordinary[0].at("astronomical_kind"), "begins_and_ends");

  // A zone of three quarters of an hour: the instants carry it.
  const auto nepal = RiseSetRows({"riseset", "SUN", "--format", "csv", "--lat", "27.7", "--lon", "85.3", "--zone",
                                  "5.75", "--from", "2027-01-20", "--count", "2"});
  ASSERT_EQ(nepal.size(), 2u);
  EXPECT_EQ(nepal[0].at("kind"), "rises_and_sets");
  EXPECT_EQ(nepal[0].at("rise").substr(0, 11), "2027-01-20T");
  EXPECT_EQ(nepal[0].at("rise").substr(19), "+05:45");
  const auto text = RunCommand({"riseset", "SUN", "--lat", "27.7", "--lon", "85.3", "--zone", "5.75", "--from",
                                "2027-01-20", "--count", "2"});
  EXPECT_NE(text.screen.find("Time Zone   UT +5:45"), std::string::npos) << text.screen;
}

// EP.DFT gives the values the options do not, as the menu starts with them.
TEST(CommandLineSession, DefaultsFileGivesTheMissingValues) {
  const std::vector<e2e::SessionFile> defaults = {{"EP.DFT",
                                                   "Start date             900315.12\n"
                                                   "Latitude                    51.5\n"
                                                   "Longitude                   -0.1\n"
                                                   "Interval                    0.06\n"
                                                   "Number of lines         12\n"
                                                   "Time zone                0\n"}};
  const auto command = RunCommand({"positions", "VENUS"}, defaults);
  EXPECT_EQ(command.exitStatus, 0) << command.errors;
  EXPECT_EQ(command.screen, MenuOutputFile(kF3 + kF1 + "VENUS\n\n", {}, defaults));
  const auto sidereal = RunCommand({"sidereal"}, defaults);
  EXPECT_EQ(sidereal.screen, MenuOutputFile(kF5, {}, defaults));
  // A value without its decimal point is told, as the menu tells it.
  const auto implied = RunCommand({"sidereal", "--count", "1"}, {{"EP.DFT",
                                                                  "Start date             900315.12\n"
                                                                  "Latitude                    51.5\n"
                                                                  "Longitude               -10\n"
                                                                  "Interval                    0.06\n"
                                                                  "Number of lines         12\n"
                                                                  "Time zone                0\n"}});
  EXPECT_EQ(implied.exitStatus, 0);
  EXPECT_EQ(implied.errors,
            "astrotab: sidereal: EP.DFT line 3: '-10' read as -0.00010 (no decimal point: five implied decimals)\n");
}

// The listing of a catalog is the menu's (on its screen: the listing is not
// copied to the output file).
TEST(CommandLineSession, CatalogListingIsTheMenus) {
  SessionOptions menu;
  menu.withStarCatalog = true;
  const auto session = RunSession(kF9 + "1\nY\n\n" + kF10, menu);
  const auto lines = session.Lines();
  const int title = e2e::FindLineContaining(lines, "Catalog File STAR1.CAT");
  const int pause = e2e::FindLine(lines, e2e::kPauseLine, title);
  ASSERT_GE(title, 0) << session.screen;
  ASSERT_GT(pause, title);
  std::string listing;
  for (int i = title; i < pause; ++i) listing += e2e::WithoutTrailingBlanks(lines[static_cast<size_t>(i)]) + "\n";

  const auto command = RunCommand({"catalog", "list", "--catalog", "1"});
  EXPECT_EQ(command.exitStatus, 0) << command.errors;
  EXPECT_EQ(command.screen, listing);
  // Without a file catalog 1 is the built-in stars, listed from memory.
  SessionOptions bare;
  bare.arguments = {"catalog", "list"};
  const auto builtIn = RunSession("", bare);
  EXPECT_EQ(builtIn.screen, listing);

  const auto found = RunCommand({"catalog", "find", "sirius", "--format", "csv"});
  EXPECT_EQ(found.exitStatus, 0);
  EXPECT_NE(found.screen.find("\n18,ALP  CMA,SIRIUS,"), std::string::npos) << found.screen;
}

double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

// The horizon table against ERFA's observed places: altitude and azimuth
// within 0.01 degree (the models differ by well under an arcsecond: IAU
// 1976/1980 against 2006/2000A, the diurnal aberration), the refraction
// within 0.1' of Bennett's formula at the apparent altitude.
TEST(CommandLineSession, HorizonAgreesWithErfa) {
  const CsvTable cases = ReadCsvTable(ASTRO_E2E_DATA_DIR "/horizon_cases.csv");
  const CsvTable reference = ReadCsvTable(ASTRO_E2E_DATA_DIR "/horizon_reference.csv");
  std::map<std::string, std::vector<const std::vector<std::string>*>> expected;
  for (const auto& row : reference.rows) expected[row[0]].push_back(&row);
  ASSERT_EQ(cases.rows.size(), 6u);
  for (const auto& c : cases.rows) {
    const std::string name = c[cases.Column("case")];
    const auto command = RunCommand({"horizon", c[cases.Column("object")], "--from", c[cases.Column("from")], "--zone",
                                     c[cases.Column("zone")], "--step", c[cases.Column("step_minutes")] + "m",
                                     "--count", c[cases.Column("count")], "--lat", c[cases.Column("latitude")],
                                     "--lon", c[cases.Column("longitude")], "--delta-t", c[cases.Column("delta_t")],
                                     "--temperature", c[cases.Column("temperature")], "--pressure",
                                     c[cases.Column("pressure")], "--format", "csv"});
    ASSERT_EQ(command.exitStatus, 0) << name << ": " << command.errors;
    const CsvTable table = ParseCsv(command.screen);
    const auto& rows = expected[name];
    ASSERT_EQ(table.rows.size(), rows.size()) << name;
    const double temperature = std::stod(c[cases.Column("temperature")]);
    const double pressure = std::stod(c[cases.Column("pressure")]);
    const double factor = pressure / 1010.0 * 283.0 / (273.0 + temperature);
    int refracted = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
      const auto& got = table.rows[k];
      const auto& want = *rows[k];
      const auto col = [&](const char* column) { return Field(got, table.Column(column)); };
      const auto ref = [&](const char* column) { return Field(want, reference.Column(column)); };
      const std::string where = name + " line " + std::to_string(k + 1);
      EXPECT_NEAR(col("jd_ut"), ref("jd_ut"), 1e-8) << where;
      EXPECT_NEAR(col("altitude_deg"), ref("altitude_deg"), 0.01) << where;
      EXPECT_NEAR(AngleDifference(col("azimuth_deg"), ref("azimuth_deg")), 0.0, 0.01) << where;
      EXPECT_NEAR(col("apparent_altitude_deg"), ref("apparent_altitude_deg"), 0.01) << where;
      EXPECT_NEAR(col("hour_angle_hours"), ref("hour_angle_hours"), 0.01 / 15.0) << where;
      EXPECT_NEAR(AngleDifference(col("parallactic_angle_deg"), ref("parallactic_angle_deg")), 0.0, 0.01) << where;
      if (std::isnan(ref("air_mass"))) {
        EXPECT_TRUE(std::isnan(col("air_mass"))) << where;
      } else {
        EXPECT_NEAR(col("air_mass"), ref("air_mass"), 1e-3 * ref("air_mass")) << where;
      }
      // Bennett's formula at the program's own apparent altitude.
      const double apparent = col("apparent_altitude_deg");
      const double refraction = col("refraction_arcmin");
      EXPECT_NEAR(refraction, (apparent - col("altitude_deg")) * 60.0, 1e-6) << where;
      if (apparent >= -1.0) {
        const double bennett = factor / std::tan((apparent + 7.31 / (apparent + 4.4)) * M_PI / 180.0);
        EXPECT_NEAR(refraction, bennett, 0.1) << where;
        ++refracted;
      } else {
        EXPECT_EQ(refraction, 0.0) << where;
      }
    }
    EXPECT_GT(refracted, 0) << name;
  }
}

// A table that runs past the editions' window ends after the lines it could
// write, with status 1 and one line on standard error.
TEST(CommandLineSession, TableEndsAtTheWindow) {
  const auto shipped = RunCommand({"positions", "MARS", "--from", "2060-01-15T12:00", "--count", "10"});
  EXPECT_EQ(shipped.exitStatus, 1);
  // 2060 January 15 to 18, 12h (the last edition ends on January 19, 0h):
  // four lines after the three of the headings.
  EXPECT_EQ(e2e::CountOccurrences(shipped.screen, "\n"), 3 + 4) << shipped.screen;
  EXPECT_NE(shipped.screen.find("2060 Jan 18"), std::string::npos);
  EXPECT_EQ(e2e::CountOccurrences(shipped.errors, "\n"), 1) << shipped.errors;
  EXPECT_NE(shipped.errors.find("the date lies after the last date of the tables"), std::string::npos);

  // Into a file: the lines before the end stand in it.
  const auto horizon = RunCommand({"horizon", "SUN", "--from", "2060-01-18T00:00", "--zone", "0", "--step", "12h",
                                   "--count", "6", "--format", "csv", "--output", "sun.csv"});
  EXPECT_EQ(horizon.exitStatus, 1) << horizon.errors;
  EXPECT_EQ(horizon.screen, "");
  const std::string file = horizon.File("sun.csv");
  EXPECT_EQ(file.substr(0, 6), "jd_ut,");
  // 2060 January 18, 0h and 12h: the editions end at 2060 January 19, 0h TDB, a minute before 0h UT.
  EXPECT_EQ(e2e::CountOccurrences(file, "\n"), 1 + 2) << file;
  EXPECT_EQ(e2e::CountOccurrences(horizon.errors, "\n"), 1) << horizon.errors;
}

// --output replaces the file whole; a name that is no regular file is refused.
TEST(CommandLineSession, OutputFile) {
  SessionOptions options;
  options.files = {{"old.txt", "an old table that is no longer wanted\nwith two lines\n"}};
  options.arguments = {"configuration", "--output", "old.txt"};
  const auto written = RunSession("", options);
  EXPECT_EQ(written.exitStatus, 0) << written.errors;
  EXPECT_EQ(written.screen, "");
  const auto plain = RunCommand({"configuration"});
  EXPECT_EQ(written.File("old.txt"), plain.screen);

  SessionOptions fifo;
  fifo.specialFiles = {{"pipe", e2e::SessionSpecialFile::Kind::kFifo, ""}};
  fifo.arguments = {"configuration", "--output", "pipe"};
  const auto refused = RunSession("", fifo);
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_EQ(refused.errors, "astrotab: --output pipe: is not a regular file\n");

  const auto missing = RunCommand({"configuration", "--output", "no/such/folder/out.txt"});
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_EQ(missing.errors, "astrotab: --output no/such/folder/out.txt: No such file or directory\n");
}

// Standard output that can take no more (a file-size limit): the lines
// before stand whole, the one that did not fit is not there in part, and the
// failure is told.
TEST(CommandLineSession, FullOutputKeepsWholeLines) {
  SessionOptions options;
  options.arguments = {"positions", "MARS", "--count", "50"};
  options.fileSizeLimit = 1000;
  const auto session = RunSession("", options);
  EXPECT_EQ(session.exitStatus, 1);
  EXPECT_EQ(session.errors, "astrotab: standard output: File too large\n");
  ASSERT_FALSE(session.screen.empty());
  // The first lines of the whole table, as many as fit.
  const auto whole = RunCommand(options.arguments);
  ASSERT_EQ(whole.screen.compare(0, session.screen.size(), session.screen), 0) << session.screen;
  EXPECT_EQ(session.screen.back(), '\n');
  const size_t next = whole.screen.find('\n', session.screen.size());
  ASSERT_NE(next, std::string::npos);
  EXPECT_GT(next + 1, 1000u) << "the next line would have fitted";
}

// Every command tells its usage with an example, and the program's help
// names the commands.
TEST(CommandLineSession, Help) {
  for (const char* command :
       {"positions", "physical", "sidereal", "riseset", "navigation", "configuration", "catalog", "horizon"}) {
    const auto help = RunCommand({command, "--help"});
    EXPECT_EQ(help.exitStatus, 0) << command;
    EXPECT_EQ(help.screen.rfind(std::string("Usage: astrotab ") + command, 0), 0u) << help.screen;
    EXPECT_NE(help.screen.find("Example:\n  astrotab " + std::string(command)), std::string::npos) << help.screen;
    EXPECT_NE(help.screen.find("Columns: "), std::string::npos) << help.screen;
    EXPECT_EQ(help.errors, "");
  }
  const auto program = RunCommand({"--help"});
  EXPECT_EQ(program.exitStatus, 0);
  EXPECT_NE(program.screen.find("astrotab horizon OBJECT"), std::string::npos) << program.screen;
}

struct Malformed {
  std::vector<std::string> arguments;
  std::string message;  // the one line on standard error
};

// A mistake in the arguments: exit status 2, one line on standard error
// naming the option and the value, nothing on standard output.
TEST(CommandLineSession, MalformedInvocations) {
  const std::vector<Malformed> cases = {
      {{"horizon", "MARS", "--lat", "95"}, "astrotab: --lat 95: latitude must be between -90 and 90\n"},
      {{"horizon", "MARS", "--lat", "40x"},
       "astrotab: --lat 40x: latitude must be degrees, north positive, such as 40.5, -33.9, 40n or 40 30.5 S\n"},
      {{"horizon", "MARS", "--lat", "-40n"},
       "astrotab: --lat -40n: latitude must be degrees, north positive, such as 40.5, -33.9, 40n or 40 30.5 S (a "
       "sign or a letter, not both)\n"},
      {{"horizon", "MARS", "--lat", "40 61 N"},
       "astrotab: --lat 40 61 N: latitude must be degrees, north positive, such as 40.5, -33.9, 40n or 40 30.5 S "
       "(minutes and seconds below 60)\n"},
      {{"navigation", "SUN", "--lon", "400"}, "astrotab: --lon 400: longitude must be between -360 and 360\n"},
      {{"navigation", "SUN", "--lon", "90n"},
       "astrotab: --lon 90n: longitude must be degrees, east positive, such as -90, 151.2, 90w or 0 07 39 W\n"},
      {{"positions", "MARS", "--from", "2027-02-30"},
       "astrotab: --from 2027-02-30: not a date: a Julian date, yymmdd.hhmmss, 2027-03-15T21:00 (an optional zone "
       "such as +05:30 after the time), or now\n"},
      {{"positions", "MARS", "--from", "yesterday"},
       "astrotab: --from yesterday: not a date: a Julian date, yymmdd.hhmmss, 2027-03-15T21:00 (an optional zone "
       "such as +05:30 after the time), or now\n"},
      {{"positions", "MARS", "--step", "5x"},
       "astrotab: --step 5x: the interval must be a number of days, or a number with s, m, h or d (90s, 30m, 1h, "
       "1d)\n"},
      {{"positions", "MARS", "--count", "0"}, "astrotab: --count 0: the number of lines must be a whole number from 1 "
                                              "to 100000\n"},
      {{"positions", "MARS", "--count", "2.5"}, "astrotab: --count 2.5: the number of lines must be a whole number "
                                                "from 1 to 100000\n"},
      {{"horizon", "MOON", "--zone", "5.2"},
       "astrotab: --zone 5.2: the zone must be hours east of Greenwich within 14, in whole quarters of an hour (-6, "
       "5.5, +05:30, -03:45)\n"},
      {{"horizon", "MOON", "--zone", "+15:00"},
       "astrotab: --zone +15:00: the zone must be hours east of Greenwich within 14, in whole quarters of an hour "
       "(-6, 5.5, +05:30, -03:45)\n"},
      {{"positions", "MARS", "--format", "xml"}, "astrotab: --format xml: the format is text, csv or json\n"},
      {{"positions", "MARS", "--kind", "polar"},
       "astrotab: --kind polar: the kind is apparent, astrometric, heliocentric or barycentric\n"},
      {{"physical", "MARS", "--kind", "apparent"}, "astrotab: --kind apparent: the kind is illumination or rotation\n"},
      {{"positions", "MARS", "--accuracy", "high"}, "astrotab: --accuracy high: the accuracy is full or reduced\n"},
      {{"positions", "MARS", "--year", "1960"}, "astrotab: --year 1960: editions cover the years 1961 to 2059\n"},
      {{"positions", "MARS", "--year", "2027", "--edition", "x.ate"},
       "astrotab: positions: --year and --edition exclude each other; try 'astrotab positions --help'\n"},
      {{"horizon", "SUN", "--temperature", "-300"},
       "astrotab: --temperature -300: the temperature (degrees Celsius) must be a decimal number from -90 to 60\n"},
      {{"horizon", "SUN", "--pressure", "1e3"},
       "astrotab: --pressure 1e3: the pressure (hPa) must be a decimal number from 0 to 1100\n"},
      {{"navigation", "SUN", "--delta-t", "500"},
       "astrotab: --delta-t 500: Delta T (seconds) must be a decimal number from -99.99 to 200\n"},
      {{"positions", "XYZZY"},
       "astrotab: XYZZY: no object of this name (a body of the solar system, or a star of the catalog: astrotab "
       "catalog list)\n"},
      {{"positions"}, "astrotab: positions: an object's name must follow the command; try 'astrotab positions "
                      "--help'\n"},
      {{"positions", "MARS", "VENUS"},
       "astrotab: positions: one object only, not also VENUS; try 'astrotab positions --help'\n"},
      {{"positions", "EARTH"}, "astrotab: positions: EARTH has no geocentric coordinates; try 'astrotab positions "
                               "--help'\n"},
      {{"positions", "SIRIUS", "--kind", "barycentric"},
       "astrotab: positions: heliocentric and barycentric coordinates are for bodies of the solar system only; try "
       "'astrotab positions --help'\n"},
      {{"physical", "SUN"},
       "astrotab: physical: SUN: the physical ephemeris is for a planet (not the Earth) or the Moon; try 'astrotab "
       "physical --help'\n"},
      {{"positions", "MARS", "--colour"},
       "astrotab: positions: unknown option --colour; try 'astrotab positions --help'\n"},
      {{"positions", "MARS", "--lat", "40"},
       "astrotab: positions: --lat does not apply to this table; try 'astrotab positions --help'\n"},
      {{"horizon", "MARS", "--lat"}, "astrotab: horizon: a value must follow --lat; try 'astrotab horizon --help'\n"},
      {{"navigation", "all", "--catalog", "4"},
       "astrotab: navigation: the navigation list (all) needs catalog 1, the built-in stars; try 'astrotab "
       "navigation --help'\n"},
      {{"catalog", "show"}, "astrotab: catalog: list or find NAME must follow the command; try 'astrotab catalog "
                            "--help'\n"},
      {{"catalog", "list", "--catalog", "none.cat"},
       "astrotab: --catalog none.cat: cannot be opened, or is not a regular file\n"},
      {{"--year", "2027", "positions", "MARS"},
       "astrotab: a command comes first, its options after it: positions; try 'astrotab --help'\n"},
      {{"riseset", "MARS", "--twilight"},
       "astrotab: riseset: --twilight is for the Sun; try 'astrotab riseset --help'\n"},
      {{"riseset", "SUN", "--step", "1d"},
       "astrotab: riseset: --step does not apply to this table; try 'astrotab riseset --help'\n"},
      {{"sidereal", "--twilight"}, "astrotab: sidereal: --twilight does not apply to this table; try 'astrotab "
                                   "sidereal --help'\n"},
  };
  for (const Malformed& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += " " + a;
    const auto session = RunCommand(c.arguments);
    EXPECT_EQ(session.exitStatus, 2) << shown;
    EXPECT_EQ(session.errors, c.message) << shown;
    EXPECT_EQ(session.screen, "") << shown;
  }
}

}  // namespace

}  // namespace astrotab
