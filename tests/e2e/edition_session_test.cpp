// Sessions with an edition other than the built-in 1990 one: the shipped
// 2027 edition (data/editions/edition-2027.ate, tools/fit_edition.py
// --year 2027 on DE405, checked by tools/check_editions.sh), given as a file
// and found by --year beside the program or in the cache; its tables against
// ERFA on the raw DE405 (tests/e2e/data/edition_2027_reference.csv,
// tools/edition_reference.py); every shipped edition at July 1 of its year
// (editions_july_reference.csv, the same tool); the 1990 edition chosen by
// --year 1990 against the program without options; and the ways an edition
// cannot be had.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/session.h"

namespace astrotab {

namespace {

namespace fs = std::filesystem;
using e2e::Columns;
using e2e::ParseSexagesimal;
using e2e::AtColumn;
using e2e::FindLine;
using e2e::FindLineContaining;
using e2e::LineAt;
using e2e::RunSession;
using e2e::SessionOptions;

const std::string kF1(e2e::kF1), kF2(e2e::kF2), kF3(e2e::kF3), kF4(e2e::kF4), kF5(e2e::kF5), kF6(e2e::kF6),
    kF7(e2e::kF7), kF8(e2e::kF8), kF9(e2e::kF9), kF10(e2e::kF10);
using e2e::kPauseLine;

const std::string kEdition2027 = ASTRO_EDITION_2027;
const std::string kYear2027Title = AtColumn(24, "║ Astrotabulator for the year 2027 ║");
const std::string kYear1990Title = AtColumn(24, "║ Astrotabulator for the year 1990 ║");

// A printed angle or time may differ from the exact value by half its last
// digit, and the tables from the reference by this much more.
constexpr double kTableToleranceArcsec = 0.002;

// The fifth X coefficient of Mars in an edition file: after the header (184
// bytes) and the 1950 doubles of the Sun, Mercury, Venus, the Earth and its
// velocity.
constexpr std::size_t kMarsCoefficientAt = 184 + 8 * (1950 + 4);

// The 64-bit FNV-1a hash that closes an edition file.
uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const e2e::ReferenceTable& References() {
  static const auto rows = e2e::LoadReferenceTable(ASTRO_E2E_DATA_DIR "/edition_2027_reference.csv");
  return rows;
}

const std::vector<e2e::ReferenceRow>& ReferenceRows(const std::string& name) {
  static const std::vector<e2e::ReferenceRow> kNone;
  const auto it = References().find(name);
  EXPECT_NE(it, References().end()) << name;
  return it == References().end() ? kNone : it->second;
}

SessionOptions WithEdition(const std::string& path) {
  SessionOptions options;
  options.arguments = {"--edition", path};
  return options;
}

// A scratch folder, removed at the end of the test.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : path_(fs::temp_directory_path() / ("astro-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A copy of the program in a folder of its own, without the editions that
// the build puts beside it: it finds them only in the installation's folder,
// which a build tree does not have, so it goes to its cache.
std::string ProgramWithoutEditions(const Scratch& scratch) {
  const fs::path bin = scratch.path() / "bin";
  fs::create_directories(bin);
  fs::copy_file(e2e::BuiltProgram(), bin / "astrotab", fs::copy_options::overwrite_existing);
  return (bin / "astrotab").string();
}

// Start date and line count through the initial values dialog.
std::string SetValues(const std::string& startDate, const std::string& lines) {
  return kF1 + kF1 + startDate + "\n" + kF5 + lines + "\n" + kF7;
}

const char* kJanuaryDates[] = {"2461406.50000  2027 Jan  1  0 00 00", "2461407.50000  2027 Jan  2  0 00 00",
                               "2461408.50000  2027 Jan  3  0 00 00", "2461409.50000  2027 Jan  4  0 00 00",
                               "2461410.50000  2027 Jan  5  0 00 00"};

// Apparent places with the defaults (January 1 to 5 of the edition's year)
// against ERFA on DE405.
void ExpectApparentPlaces(const std::string& name, const std::string& referenceName) {
  const auto session = RunSession(kF3 + kF1 + name + "\n\n" + kF10, WithEdition(kEdition2027));
  const auto lines = session.Lines();
  std::string padded = name;
  padded.resize(8, ' ');
  const int title = FindLine(lines, AtColumn(28, "Apparent Places of " + padded));
  ASSERT_GE(title, 0) << session.screen;
  const auto& reference = ReferenceRows(referenceName);
  ASSERT_EQ(reference.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    const std::string& line = LineAt(lines, title + 3 + static_cast<int>(k));
    EXPECT_EQ(Columns(line, 2, 36), kJanuaryDates[k]);
    // Right ascension to 0.001 s of time, declination to 0.01".
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), reference[k].a, (0.0005 + kTableToleranceArcsec / 15.0) / 3600.0)
        << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 66), 3), reference[k].b, (0.005 + kTableToleranceArcsec) / 3600.0) << line;
    EXPECT_NEAR(std::stod(Columns(line, 67, 78)), reference[k].c, 0.6e-7) << line;
  }
}

TEST(EditionSession, ApparentPlacesOfTheSunMarsAndTheMoonIn2027) {
  ExpectApparentPlaces("SUN", "sun_apparent");
  ExpectApparentPlaces("MARS", "mars_apparent");
  ExpectApparentPlaces("MOON", "moon_apparent");
}

TEST(EditionSession, TitleAndStartDateNameTheEditionsYear) {
  const auto session = RunSession(kF5 + "\n" + kF10, WithEdition(kEdition2027));
  const auto lines = session.Lines();
  EXPECT_EQ(LineAt(lines, 5), kYear2027Title) << session.screen;
  EXPECT_EQ(FindLine(lines, kYear1990Title), -1);
  // The built-in start date is January 1 of 2027.
  const int title = FindLineContaining(lines, "* * Sidereal Times for Longitude");
  ASSERT_GE(title, 0) << session.screen;
  const auto& reference = ReferenceRows("sidereal");
  ASSERT_EQ(reference.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    const std::string& line = LineAt(lines, title + 5 + static_cast<int>(k));
    EXPECT_EQ(Columns(line, 2, 36), kJanuaryDates[k]);
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), reference[k].a, 0.00011 / 3600.0) << line;
    EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 65), 3), reference[k].b, 0.00011 / 3600.0) << line;
  }
  EXPECT_EQ(session.exitStatus, 0);
}

// The Sun's transits, rises and sets with the defaults against the exact
// events (tools/edition_reference.py): the Greenwich transit to its printed
// 0.1 s, rise and set to the minute with the one-step method's 0.01 minute,
// azimuths to the degree.
TEST(EditionSession, RiseAndSetOfTheSunIn2027) {
  const auto session = RunSession(kF6 + "SUN\n" + kF2 + "\n" + kF10, WithEdition(kEdition2027));
  const auto lines = session.Lines();
  const int title = FindLine(lines, AtColumn(27, "Topocentric Ephemeris of SUN     "));
  ASSERT_GE(title, 0) << session.screen;
  const auto nearest = [](const std::string& kind, double jd) {
    const e2e::ReferenceRow* best = nullptr;
    for (const auto& r : ReferenceRows(kind)) {
      if (best == nullptr || std::fabs(r.jd - jd) < std::fabs(best->jd - jd)) best = &r;
    }
    return best;
  };
  const char* dates[] = {"2027 Jan  1", "2027 Jan  2", "2027 Jan  3", "2027 Jan  4", "2027 Jan  5"};
  for (int k = 0; k < 5; ++k) {
    const std::string& line = LineAt(lines, title + 8 + k);
    EXPECT_EQ(Columns(line, 2, 12), dates[k]);
    const double shownTransit = std::stod(Columns(line, 15, 28));
    const e2e::ReferenceRow* transit = nearest("sun_transit", shownTransit);
    ASSERT_NE(transit, nullptr);
    EXPECT_NEAR(shownTransit, transit->jd, 7e-7) << line;
    std::istringstream hms(Columns(line, 31, 40));
    double h = 0.0, m = 0.0, s = 0.0;
    hms >> h >> m >> s;
    const double dayStart = std::floor(transit->jd - 0.5) + 0.5;
    EXPECT_NEAR(h * 3600.0 + m * 60.0 + s, (transit->jd - dayStart) * 86400.0, 0.1) << line;
    // Zone time UT - 6 h.
    const double localMidnight = std::trunc(shownTransit - 0.5) + 6.0 / 24.0 + 0.5;
    for (const auto& [kind, column, azimuthColumn] :
         {std::tuple<std::string, int, int>{"sun_rise", 44, 51}, {"sun_set", 70, 77}}) {
      const std::string hhmm = Columns(line, column, column + 4);
      const double printed = std::stod(hhmm.substr(0, 2)) * 60.0 + std::stod(hhmm.substr(3, 2));
      const e2e::ReferenceRow* exact = nearest(kind, localMidnight + printed / 1440.0);
      ASSERT_NE(exact, nullptr);
      EXPECT_NEAR(printed, (exact->jd - localMidnight) * 1440.0, 0.51) << kind << " " << line;
      EXPECT_NEAR(std::stod(Columns(line, azimuthColumn, azimuthColumn + 2)), exact->a, 0.7) << line;
    }
  }
}

// A named edition serves the dates of its window; the shipped editions go
// on before and after it, and the window messages come only at their ends,
// 1960 December 15 and 2060 January 19.
TEST(EditionSession, WindowMessagesComeOnlyAtTheEndsOfTheShippedEditions) {
  // Heliocentric coordinates are asked for at TDB: both ends are allowed dates.
  const std::string title = AtColumn(23, "Heliocentric Coordinates of EARTH   ");
  struct Case {
    const char* start;
    const char* lines;
    std::vector<std::string> dates;  // the lines of the table; then the message, if any
    const char* message;
  };
  const Case cases[] = {
      {"261214.0", "2", {"2461388.50000  2026 Dec 14  0 00 00", "2461389.50000  2026 Dec 15  0 00 00"}, nullptr},
      {"280118.0", "3",
       {"2461788.50000  2028 Jan 18  0 00 00", "2461789.50000  2028 Jan 19  0 00 00",
        "2461790.50000  2028 Jan 20  0 00 00"},
       nullptr},
      {"2437282.5", "2", {}, "Julian Date before first allowed date."},
      {"2437283.5", "1", {"2437283.50000  1960 Dec 15  0 00 00"}, nullptr},
      {"2473476.5", "3", {"2473476.50000  2060 Jan 18  0 00 00", "2473477.50000  2060 Jan 19  0 00 00"},
       "Julian Date after last allowed date."},
  };
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--edition", kEdition2027}, std::vector<std::string>{"--year", "2027"},
        std::vector<std::string>{}}) {
    for (const Case& c : cases) {
      SessionOptions options;
      options.arguments = arguments;
      const auto session = RunSession(SetValues(c.start, c.lines) + kF3 + kF3 + "EARTH\n\n" + kF10, options);
      const auto lines = session.Lines();
      const int at = FindLine(lines, title);
      ASSERT_GE(at, 0) << session.screen;
      int line = at + 3;
      for (const std::string& date : c.dates) {
        EXPECT_EQ(Columns(LineAt(lines, line++), 2, 36), date) << c.start;
      }
      if (c.message != nullptr) {
        EXPECT_EQ(LineAt(lines, line++), c.message) << c.start;
      }
      EXPECT_EQ(e2e::CountOccurrences(session.screen, "allowed date."), c.message != nullptr ? 1 : 0) << c.start;
    }
  }
}

// Delta T under the title of the navigation table, against the table of
// observations read by tools/edition_reference.py --one-run.
std::string DeltaTHeading(const e2e::ReferenceRow& row) {
  char text[96];
  if (row.c == 1.0) {
    std::snprintf(text, sizeof text, "Delta T (TT - UT) %6.2f s, observed", row.a);
  } else {
    std::snprintf(text, sizeof text, "Delta T (TT - UT) %6.2f s, extrapolated ± %.1f s", row.a, row.b);
  }
  return AtColumn(18, text);
}

const e2e::ReferenceRow& DeltaTReference(double jd) {
  static const auto rows = e2e::LoadReferenceTable(ASTRO_E2E_DATA_DIR "/one_run_reference.csv");
  for (const auto& row : rows.at("delta_t")) {
    if (row.jd == jd) return row;
  }
  ADD_FAILURE() << "no Delta T reference for " << jd;
  static const e2e::ReferenceRow kNone{};
  return kNone;
}

TEST(EditionSession, NavigationTitleShowsTheDeltaTInUse) {
  const std::string keys = kF7 + "SUN\n\n" + kF10;
  auto session = RunSession(keys, WithEdition(kEdition2027));
  const std::string under = "Celestial Navigation Data for 2027 Jan  1 at  0 00 00 UT (GMT)";
  auto lines = session.Lines();
  int title = FindLine(lines, AtColumn(10, under));
  ASSERT_GE(title, 0) << session.screen;
  // 2027 January 1 lies after the last measurement (2026 October): the
  // value of that instant, extrapolated.
  EXPECT_EQ(LineAt(lines, title + 1), DeltaTHeading(DeltaTReference(2461406.5)));
  EXPECT_EQ(LineAt(lines, title + 1), AtColumn(18, "Delta T (TT - UT)  69.24 s, extrapolated ± 0.1 s"));
  EXPECT_EQ(LineAt(lines, title + 2), AtColumn(18, "For Assumed Location:  Longitude   W  90 00.0"));

  SessionOptions given = WithEdition(kEdition2027);
  given.arguments.insert(given.arguments.end(), {"--delta-t", "75"});
  session = RunSession(keys, given);
  lines = session.Lines();
  title = FindLine(lines, AtColumn(10, under));
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1), AtColumn(18, "Delta T (TT - UT)  75.00 s, given"));

  // The built-in edition keeps its heading as it always was.
  session = RunSession(keys);
  lines = session.Lines();
  title = FindLineContaining(lines, "Celestial Navigation Data for 1990 Jan  1");
  ASSERT_GE(title, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, title + 1), "");
}

// --year finds the edition in the cache folder: the same session as with the file.
TEST(EditionSession, YearFindsTheEditionInTheCache) {
  const std::string keys = kF3 + kF1 + "MARS\n\n" + kF7 + "SUN\n\n" + kF10;
  const auto direct = RunSession(keys, WithEdition(kEdition2027));
  const fs::path cache = fs::temp_directory_path() / ("astro-cache-" + std::to_string(getpid()));
  fs::create_directories(cache / "astrotabulator");
  fs::copy_file(kEdition2027, cache / "astrotabulator" / "edition-2027.ate", fs::copy_options::overwrite_existing);
  const Scratch scratch("cache-program");
  SessionOptions options;
  options.program = ProgramWithoutEditions(scratch);
  options.arguments = {"--year", "2027"};
  // An empty ephemeris folder: nothing may be fitted, the cache must serve.
  options.environment = {{"XDG_CACHE_HOME", cache.string()}, {"ASTRO_EPHEMERIS_DIR", cache.string()}};
  const auto cached = RunSession(keys, options);
  // Renamed as another year's, the same file is refused.
  fs::rename(cache / "astrotabulator" / "edition-2027.ate", cache / "astrotabulator" / "edition-2030.ate");
  options.arguments = {"--year", "2030"};
  const auto renamed = RunSession(keys, options);
  fs::remove_all(cache);
  EXPECT_EQ(renamed.exitStatus, 2);
  EXPECT_NE(renamed.errors.find("edition-2030.ate holds the edition of another year"), std::string::npos)
      << renamed.errors;
  EXPECT_EQ(renamed.screen, "");
  EXPECT_EQ(cached.exitStatus, 0) << cached.errors;
  EXPECT_FALSE(direct.screen.empty());
  EXPECT_EQ(cached.screen, direct.screen);
}

// --year 1990 and no option: the built-in edition, the same bytes, in every command.
TEST(EditionSession, Year1990IsTheBuiltInEdition) {
  const std::string keys = kF1 + kF7 + kF2 + "out.txt\n\n" + kF3 + kF1 + "MARS\n\n" + kF3 + kF3 + "MOON\n\n" + kF4 +
                           kF1 + "VENUS\n\n" + kF5 + "\n" + kF6 + "SUN\n" + kF1 + "\n" + kF7 + "ALL\n\n" + kF8 + "\n" +
                           kF9 + "1\n\n" + kF2 + kF10;
  SessionOptions plain;
  plain.withStarCatalog = true;
  SessionOptions year = plain;
  year.arguments = {"--year", "1990"};
  const auto a = RunSession(keys, plain);
  const auto b = RunSession(keys, year);
  EXPECT_EQ(a.exitStatus, 0);
  EXPECT_EQ(b.exitStatus, 0);
  EXPECT_EQ(a.screen, b.screen);
  EXPECT_EQ(a.File("out.txt"), b.File("out.txt"));
  EXPECT_FALSE(a.File("out.txt").empty());
  const auto lines = b.Lines();
  EXPECT_EQ(LineAt(lines, 5), kYear1990Title);
  // The 1990 defaults and DE200 tables: Mars on 1990 January 1 as ever.
  EXPECT_GE(FindLineContaining(lines, "2447892.50000  1990 Jan  1  0 00 00"), 0);
  EXPECT_GE(FindLineContaining(lines, "Celestial Navigation Data for 1990 Jan  1"), 0);
}

struct Refusal {
  const char* what;
  std::vector<std::string> arguments;
  const char* message;  // a part of standard error
};

// The ways an edition cannot be had: exit status 2, a message, and not a single table.
TEST(EditionSession, EditionsThatCannotBeHadEndTheProgramWithStatus2) {
  const fs::path scratch = fs::temp_directory_path() / ("astro-editions-" + std::to_string(getpid()));
  fs::create_directories(scratch / "empty");
  const std::string good = ReadBytes(kEdition2027);
  ASSERT_EQ(good.size(), 26784u);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(scratch / name, std::ios::binary) << bytes;
    return (scratch / name).string();
  };
  std::string flipped = good;
  flipped[20000] = static_cast<char>(flipped[20000] ^ 0x10);
  const std::string damaged = write("damaged.ate", flipped);
  const std::string truncated = write("truncated.ate", good.substr(0, 26000));
  const std::string text = write("text.ate", "not an edition\n");
  const std::string fifo = (scratch / "fifo.ate").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A coefficient of Mars of 1e300, the hash made anew.
  std::string absurd = good;
  const double huge = 1e300;
  std::memcpy(&absurd[kMarsCoefficientAt], &huge, sizeof huge);
  const uint64_t hash = Fnv1a64(std::string_view(absurd).substr(0, absurd.size() - 8));
  for (std::size_t i = 0; i < 8; ++i) absurd[absurd.size() - 8 + i] = static_cast<char>(hash >> (8 * i));
  const std::string forged = write("forged.ate", absurd);

  const std::vector<Refusal> cases = {
      {"year before", {"--year", "1960"}, "no edition for the year 1960"},
      {"year after", {"--year", "2060"}, "no edition for the year 2060"},
      {"year huge", {"--year", "99999999999999999999"}, "--year takes one year"},
      {"year text", {"--year", "MMXXVII"}, "--year takes one year"},
      {"year with a blank inside", {"--year", "20 27"}, "--year takes one year"},
      {"year with a fraction", {"--year", "2027.0"}, "--year takes one year"},
      {"no value", {"--edition"}, "a value must follow"},
      {"both", {"--year", "2027", "--edition", kEdition2027}, "exclude each other"},
      {"delta t nan", {"--delta-t", "nan"}, "--delta-t takes a decimal number of seconds"},
      {"delta t hexadecimal", {"--delta-t", "0x10"}, "--delta-t takes a decimal number of seconds"},
      {"delta t infinite", {"--delta-t", "inf"}, "--delta-t takes a decimal number of seconds"},
      {"delta t exponent", {"--delta-t", "1e400"}, "--delta-t takes a decimal number of seconds"},
      {"delta t 1000", {"--delta-t", "1000"}, "--delta-t takes a decimal number of seconds"},
      {"delta t 200.01", {"--delta-t", "200.01"}, "--delta-t takes a decimal number of seconds"},
      {"delta t -100", {"--delta-t", "-100"}, "--delta-t takes a decimal number of seconds"},
      {"delta t with a unit", {"--delta-t", "69.2s"}, "--delta-t takes a decimal number of seconds"},
      {"delta t empty", {"--delta-t", ""}, "--delta-t takes a decimal number of seconds"},
      {"delta t two points", {"--delta-t", "6.9.2"}, "--delta-t takes a decimal number of seconds"},
      {"unknown", {"--colour"}, "unknown option"},
      {"damaged", {"--edition", damaged}, "is damaged: its checksum does not match"},
      {"truncated", {"--edition", truncated}, "has the wrong size"},
      {"not an edition", {"--edition", text}, "is not an edition file"},
      {"missing", {"--edition", (scratch / "none.ate").string()}, "cannot be opened"},
      {"folder", {"--edition", scratch.string()}, "is not a regular file"},
      {"fifo", {"--edition", fifo}, "is not a regular file"},
      {"forged Mars", {"--edition", forged}, "a table gives distances or speeds its body never has"},
  };
  for (const Refusal& c : cases) {
    SessionOptions options;
    options.arguments = c.arguments;
    const auto session = RunSession(kF3 + kF1 + "MARS\n\n" + kF10, options);
    EXPECT_EQ(session.exitStatus, 2) << c.what;
    EXPECT_NE(session.errors.find(c.message), std::string::npos) << c.what << ": " << session.errors;
    EXPECT_EQ(session.screen, "") << c.what;
    // A value refused is told in one line; an unknown option adds the usage.
    if (std::string_view(c.message).find(" takes ") != std::string_view::npos) {
      EXPECT_EQ(e2e::CountOccurrences(session.errors, "\n"), 1) << c.what << ": " << session.errors;
    }
  }

  // No edition beside the program, none in the cache and no DE405 to fit
  // one (an empty ephemeris folder).
  const Scratch program("refusals-program");
  SessionOptions missing;
  missing.program = ProgramWithoutEditions(program);
  missing.arguments = {"--year", "2031"};
  missing.environment = {{"XDG_CACHE_HOME", (scratch / "cache").string()},
                         {"ASTRO_EPHEMERIS_DIR", (scratch / "empty").string()}};
  const auto session = RunSession(kF10, missing);
  EXPECT_EQ(session.exitStatus, 2);
  EXPECT_NE(session.errors.find("JPL DE405 is not installed"), std::string::npos) << session.errors;
  EXPECT_NE(session.errors.find("casacore-data-jpl-de405"), std::string::npos) << session.errors;
  EXPECT_EQ(session.screen, "");
  EXPECT_FALSE(fs::exists(scratch / "cache" / "astrotabulator" / "edition-2031.ate"));

  // A damaged edition in the cache is not fitted over: it is named, with the remedy.
  fs::create_directories(scratch / "cache" / "astrotabulator");
  fs::copy_file(damaged, scratch / "cache" / "astrotabulator" / "edition-2027.ate");
  missing.arguments = {"--year", "2027"};
  const auto cached = RunSession(kF10, missing);
  EXPECT_EQ(cached.exitStatus, 2);
  EXPECT_NE(cached.errors.find("edition-2027.ate is damaged"), std::string::npos) << cached.errors;
  EXPECT_NE(cached.errors.find("remove it, and --year 2027 fits it again"), std::string::npos) << cached.errors;
  EXPECT_EQ(cached.screen, "");
  fs::remove_all(scratch);
}

TEST(EditionSession, HelpExplainsTheEditionOptions) {
  SessionOptions options;
  options.arguments = {"--help"};
  const auto session = RunSession("", options);
  EXPECT_EQ(session.exitStatus, 0);
  for (const char* part :
       {"--year YYYY", "--edition FILE", "--delta-t SECONDS", "1961 to 2059", "DE405", ".cache/astrotabulator"}) {
    EXPECT_NE(session.screen.find(part), std::string::npos) << part;
  }
}

}  // namespace

namespace {

// Every year 1961 to 2059 with nothing but the program: no Python on the
// PATH, an empty cache, no ephemeris. Each --year starts, names its year,
// and gives the apparent places of the Sun and the Moon on July 1 as ERFA
// does on the raw DE405, to the printed digit. 1990 July 1 lies inside the
// built-in tables, fitted to DE200, and agrees with ERFA on the raw DE200;
// the shipped DE405 file of 1990, named, is preferred to them and agrees
// with DE405.
TEST(EditionSession, EveryShippedEditionServesItsYearWithNothingInstalled) {
  const Scratch scratch("shipped");
  fs::create_directories(scratch.path() / "empty");
  static const auto july = e2e::LoadReferenceTable(ASTRO_E2E_DATA_DIR "/editions_july_reference.csv");
  const auto& sun = july.at("sun_july");
  const auto& moon = july.at("moon_july");
  ASSERT_EQ(sun.size(), 99u);
  ASSERT_EQ(moon.size(), 99u);
  struct Run {
    int year;
    std::vector<std::string> arguments;
    const e2e::ReferenceRow& sun;
    const e2e::ReferenceRow& moon;
  };
  std::vector<Run> runs;
  for (int year = 1961; year <= 2059; ++year) {
    const std::size_t k = static_cast<std::size_t>(year - 1961);
    if (year == 1990) {
      runs.push_back({year, {"--year", "1990"}, july.at("sun_july_de200").at(0), july.at("moon_july_de200").at(0)});
      runs.push_back({year, {"--edition", ASTRO_EDITIONS_DIR "/edition-1990.ate"}, sun[k], moon[k]});
    } else {
      runs.push_back({year, {"--year", std::to_string(year)}, sun[k], moon[k]});
    }
  }
  for (const Run& run : runs) {
    const int year = run.year;
    SessionOptions options;
    options.arguments = run.arguments;
    options.environment = {{"PATH", (scratch.path() / "empty").string()},
                           {"XDG_CACHE_HOME", (scratch.path() / "cache").string()},
                           {"ASTRO_EPHEMERIS_DIR", (scratch.path() / "empty").string()}};
    char julianDate[32];
    std::snprintf(julianDate, sizeof julianDate, "%.1f", run.sun.jd);
    const auto session =
        RunSession(SetValues(julianDate, "1") + kF3 + kF1 + "SUN\n\n" + kF3 + kF1 + "MOON\n\n" + kF10, options);
    ASSERT_EQ(session.exitStatus, 0) << year << ": " << session.errors;
    const auto lines = session.Lines();
    EXPECT_EQ(LineAt(lines, 5), AtColumn(24, "║ Astrotabulator for the year " + std::to_string(year) + " ║")) << year;
    for (const auto& [name, reference] : {std::pair<std::string, const e2e::ReferenceRow&>{"SUN     ", run.sun},
                                          {"MOON    ", run.moon}}) {
      const int title = FindLine(lines, AtColumn(28, "Apparent Places of " + name));
      ASSERT_GE(title, 0) << year << " " << name << session.screen;
      const std::string& line = LineAt(lines, title + 3);
      EXPECT_NEAR(std::stod(Columns(line, 2, 14)), reference.jd, 1e-6) << line;
      EXPECT_NEAR(ParseSexagesimal(Columns(line, 38, 51), 3), reference.a,
                  (0.0005 + kTableToleranceArcsec / 15.0) / 3600.0)
          << year << " " << line;
      EXPECT_NEAR(ParseSexagesimal(Columns(line, 53, 66), 3), reference.b, (0.005 + kTableToleranceArcsec) / 3600.0)
          << year << " " << line;
      EXPECT_NEAR(std::stod(Columns(line, 67, 78)), reference.c, 0.6e-7) << year << " " << line;
    }
  }
  EXPECT_FALSE(fs::exists(scratch.path() / "cache")) << "nothing is written to the cache";
}

// A damaged edition among the shipped ones: --year of its year ends at once
// with one line; a run without options serves its dates from the
// neighbours' windows where they reach and says the rest lies outside.
TEST(EditionSession, ADamagedShippedEditionIsToldAtTheStart) {
  const Scratch scratch("damaged-shipped");
  const fs::path bin = scratch.path() / "bin";
  fs::create_directories(bin / "editions");
  fs::copy_file(e2e::BuiltProgram(), bin / "astrotab");
  for (int year : {2030, 2031, 2032}) {
    const std::string name = "edition-" + std::to_string(year) + ".ate";
    fs::copy_file(std::string(ASTRO_EDITIONS_DIR) + "/" + name, bin / "editions" / name);
  }
  std::string bytes = ReadBytes((bin / "editions" / "edition-2031.ate").string());
  bytes[20000] = static_cast<char>(bytes[20000] ^ 0x10);
  std::ofstream((bin / "editions" / "edition-2031.ate").string(), std::ios::binary) << bytes;

  SessionOptions options;
  options.program = (bin / "astrotab").string();
  options.arguments = {"--year", "2031"};
  options.environment = {{"XDG_CACHE_HOME", (scratch.path() / "cache").string()}};
  auto session = RunSession(kF3 + kF1 + "MARS\n\n" + kF10, options);
  EXPECT_EQ(session.exitStatus, 2);
  EXPECT_EQ(e2e::CountOccurrences(session.errors, "\n"), 1) << session.errors;
  EXPECT_NE(session.errors.find("edition-2031.ate is damaged"), std::string::npos) << session.errors;
  EXPECT_EQ(session.screen, "");
  EXPECT_FALSE(fs::exists(scratch.path() / "cache"));

  options.arguments = {};
  session = RunSession(SetValues("310105.0", "1") + kF3 + kF3 + "EARTH\n\n" + SetValues("310701.0", "1") + kF3 +
                           kF3 + "EARTH\n\n" + kF10,
                       options);
  EXPECT_EQ(session.exitStatus, 0);
  const auto lines = session.Lines();
  const int january = FindLine(lines, AtColumn(23, "Heliocentric Coordinates of EARTH   "));
  ASSERT_GE(january, 0) << session.screen;
  EXPECT_EQ(Columns(LineAt(lines, january + 3), 2, 36), "2462871.50000  2031 Jan  5  0 00 00");  // 2030's window
  const int july = FindLine(lines, AtColumn(23, "Heliocentric Coordinates of EARTH   "), january + 1);
  ASSERT_GE(july, 0) << session.screen;
  EXPECT_EQ(LineAt(lines, july + 3), "Julian Date after last allowed date.");
}

// Blanks around the year do not change it.
TEST(EditionSession, BlanksAroundTheYearAreIgnored) {
  const std::string keys = kF3 + kF1 + "MOON\n\n" + kF10;
  SessionOptions plain;
  plain.arguments = {"--year", "2027"};
  const auto expected = RunSession(keys, plain);
  ASSERT_EQ(expected.exitStatus, 0) << expected.errors;
  for (const char* year : {" 2027", "2027 ", "\t2027\n"}) {
    SessionOptions options;
    options.arguments = {"--year", year};
    const auto session = RunSession(keys, options);
    EXPECT_EQ(session.exitStatus, 0) << session.errors;
    EXPECT_EQ(session.screen, expected.screen) << "[" << year << "]";
  }
}

// Without a shipped edition the cache folder needs an absolute XDG_CACHE_HOME
// or HOME, and the message says which of them is wrong.
TEST(EditionSession, ACacheWithoutAnAbsoluteFolderIsExplained) {
  const Scratch scratch("home");
  struct Case {
    const char* xdg;
    const char* home;
    const char* message;
  };
  const Case cases[] = {
      {"", "relative/home", "HOME (relative/home) is a relative path."},
      {"", "", "neither XDG_CACHE_HOME nor HOME is set."},
      {"cache", "", "XDG_CACHE_HOME (cache) is a relative path, and HOME is not set."},
      {"cache", "home", "XDG_CACHE_HOME (cache) is a relative path, and HOME (home) is a relative path."},
  };
  for (const Case& c : cases) {
    SessionOptions options;
    options.program = ProgramWithoutEditions(scratch);
    options.arguments = {"--year", "2031"};
    options.environment = {{"XDG_CACHE_HOME", c.xdg}, {"HOME", c.home}};
    const auto session = RunSession(kF10, options);
    EXPECT_EQ(session.exitStatus, 2) << c.message;
    EXPECT_EQ(session.errors, std::string("astrotab: no cache folder for editions: ") + c.message + "\n");
    EXPECT_EQ(session.screen, "");
  }
}

}  // namespace

}  // namespace astrotab
