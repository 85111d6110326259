#include "charts/chart_command.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>

#include "astrotab/engine.h"
#include "charts/chart_data.h"
#include "charts/chart_style.h"
#include "charts/daylight_chart.h"
#include "charts/moon_chart.h"
#include "charts/planets_chart.h"
#include "drawing/drawing.h"
#include "format/date_text.h"
#include "format/julian_date.h"
#include "format/record.h"
#include "format/regular_file.h"

namespace astrotab {

namespace {

constexpr char kUsage[] =
    "Usage: astrotab chart daylight --lat DEG --lon DEG [--zone HOURS] [--year YYYY] OUTPUT\n"
    "       astrotab chart moon [--zone HOURS] [--year YYYY] OUTPUT\n"
    "       astrotab chart planets [--zone HOURS] [--year YYYY] OUTPUT\n"
    "where OUTPUT is --output FILE.svg|.pdf|.png|.csv or --format svg|pdf|png|csv.\n"
    "Charts of a year:\n"
    "  daylight  the zone times of sunrise and sunset and of civil, nautical and\n"
    "            astronomical twilight of every day as bands, with moonrise and\n"
    "            moonset as marks, at a place (the rise and set table's events)\n"
    "  moon      a calendar with each day's Moon at 12h, drawn at its illuminated\n"
    "            fraction and the angle of its bright limb, and the instants of\n"
    "            new Moon, first quarter, full Moon and last quarter\n"
    "  planets   the elongations of Mercury, Venus, Mars, Jupiter and Saturn from\n"
    "            the Sun at 0h of every day, east and west, the magnitude as the\n"
    "            line's width, with the conjunctions and oppositions\n"
    "\n"
    "  --year YYYY      the year (default: this year); the editions hold 1961 to 2059\n"
    "  --lat DEG        latitude, degrees, north positive (daylight)\n"
    "  --lon DEG        longitude, degrees, east positive (daylight)\n"
    "  --zone HOURS     zone time minus UT, hours, in quarters of an hour from -14\n"
    "                   to 14 (whole hours for daylight); default 0, UT\n"
    "  --output FILE    write to FILE (replaced whole); its extension chooses the\n"
    "                   format unless --format does\n"
    "  --format FORMAT  svg, pdf, png (the chart) or csv (the figures behind it);\n"
    "                   needed for standard output\n"
    "  --help           this text\n"
    "Exit status: 0 done; 1 a year outside the editions, or output that could not\n"
    "be written; 2 a usage error.\n";

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr long kFirstYear = 1;  // the calendar's; the editions' years are checked by the engine
constexpr long kLastYear = 9999;
constexpr double kMostZoneHours = 14.0;
constexpr double kZoneQuarters = 4.0;
constexpr double kMostLatitude = 90.0;
constexpr double kMostLongitude = 360.0;

enum class ChartKind { kDaylight, kMoon, kPlanets };
enum class OutputFormat { kSvg, kPdf, kPng, kCsv };

struct Options {
  std::optional<ChartKind> kind;
  std::optional<long> year;
  std::optional<double> latitude;
  std::optional<double> longitude;
  double zone = 0.0;
  std::optional<OutputFormat> format;
  std::optional<std::string> output;
  bool help = false;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool ParseWhole(std::string_view text, long& value) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseNumber(std::string_view text, double& value) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::optional<OutputFormat> FormatOfWord(std::string_view word) {
  if (word == "svg") return OutputFormat::kSvg;
  if (word == "pdf") return OutputFormat::kPdf;
  if (word == "png") return OutputFormat::kPng;
  if (word == "csv") return OutputFormat::kCsv;
  return std::nullopt;
}

std::optional<OutputFormat> FormatOfName(std::string_view name) {
  if (name.size() >= 4) {
    std::string ending(name.substr(name.size() - 4));
    for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ending == ".csv") return OutputFormat::kCsv;
  }
  const std::optional<DrawingFormat> drawing = DrawingFormatOfName(name);
  if (!drawing) return std::nullopt;
  switch (*drawing) {
    case DrawingFormat::kSvg: return OutputFormat::kSvg;
    case DrawingFormat::kPdf: return OutputFormat::kPdf;
    case DrawingFormat::kPng: return OutputFormat::kPng;
  }
  return std::nullopt;
}

// The value of an option that takes one.
std::string ReadValue(const std::string& name, const std::string& value, Options& options) {
  if (name == "--year") {
    long year = 0;
    if (!ParseWhole(value, year) || year < kFirstYear || year > kLastYear)
      return "--year takes a year (1961 to 2059 in the editions): " + ShownInMessage(value);
    options.year = year;
  } else if (name == "--lat") {
    double latitude = 0.0;
    if (!ParseNumber(value, latitude) || std::fabs(latitude) > kMostLatitude)
      return "--lat takes degrees from -90 to 90: " + ShownInMessage(value);
    options.latitude = latitude;
  } else if (name == "--lon") {
    double longitude = 0.0;
    if (!ParseNumber(value, longitude) || std::fabs(longitude) > kMostLongitude)
      return "--lon takes degrees from -360 to 360, east positive: " + ShownInMessage(value);
    options.longitude = longitude;
  } else if (name == "--zone") {
    double zone = 0.0;
    if (!ParseNumber(value, zone) || std::fabs(zone) > kMostZoneHours ||
        zone * kZoneQuarters != std::round(zone * kZoneQuarters))
      return "--zone takes hours from -14 to 14 in quarters of an hour: " + ShownInMessage(value);
    options.zone = zone;
  } else if (name == "--format") {
    options.format = FormatOfWord(value);
    if (!options.format) return "--format takes svg, pdf, png or csv: " + ShownInMessage(value);
  } else {
    if (value.empty()) return "--output takes a file name";
    options.output = value;
  }
  return "";
}

// Reads the arguments; an empty text when they are all good, the message otherwise.
std::string ReadOptions(const std::vector<std::string>& arguments, Options& options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    if (i == 0 && name.rfind("--", 0) != 0) {
      if (name == "daylight") {
        options.kind = ChartKind::kDaylight;
      } else if (name == "moon") {
        options.kind = ChartKind::kMoon;
      } else if (name == "planets") {
        options.kind = ChartKind::kPlanets;
      } else {
        return "no such chart: " + ShownInMessage(name) + " (daylight, moon or planets)";
      }
      continue;
    }
    std::optional<std::string> value;
    const size_t equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (name == "--help" && !value) {
      options.help = true;
      continue;
    }
    const bool takesValue = name == "--year" || name == "--lat" || name == "--lon" || name == "--zone" ||
                            name == "--format" || name == "--output";
    if (!takesValue) return "unknown option: " + ShownInMessage(arguments[i]);
    if (!value) {
      if (i + 1 >= arguments.size()) return "missing value of " + name;
      value = arguments[++i];
    }
    if (std::string problem = ReadValue(name, *value, options); !problem.empty()) return problem;
  }
  return "";
}

// What the options lack or hold in excess for their chart; empty when they fit.
std::string CheckOptions(Options& options) {
  if (!options.kind) return "which chart: daylight, moon or planets";
  const bool daylight = *options.kind == ChartKind::kDaylight;
  if (daylight && (!options.latitude || !options.longitude)) return "the daylight chart needs --lat and --lon";
  if (!daylight && (options.latitude || options.longitude)) return "--lat and --lon belong to the daylight chart";
  if (daylight && options.zone != std::round(options.zone)) return "the daylight chart takes --zone in whole hours";
  if (!options.format && options.output) {
    options.format = FormatOfName(*options.output);
    if (!options.format) return "the name of --output chooses the format by .svg, .pdf, .png or .csv; or give --format";
  }
  if (!options.format) return "give --output FILE.svg|.pdf|.png|.csv, or --format for standard output";
  return "";
}

int Usage(std::ostream& err, const std::string& what) {
  err << "astrotab chart: " << what << " (astrotab chart --help tells more)\n";
  return kUsageError;
}

int Failure(std::ostream& err, const std::string& what) {
  err << "astrotab chart: " << what << "\n";
  return kFailed;
}

bool ToStandardOutput(const Options& options) { return !options.output || *options.output == "-"; }

int Write(const Options& options, std::string_view bytes, std::ostream& out, std::ostream& err) {
  if (!ToStandardOutput(options)) {
    const int error = ReplaceFile(*options.output, bytes);
    if (error != 0) return Failure(err, "cannot write " + ShownInMessage(*options.output) + ": " + std::strerror(error));
    return kDone;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) return Failure(err, "cannot write the standard output");
  return kDone;
}

DrawingFormat DrawingFormatOf(OutputFormat format) {
  switch (format) {
    case OutputFormat::kPdf: return DrawingFormat::kPdf;
    case OutputFormat::kPng: return DrawingFormat::kPng;
    case OutputFormat::kSvg:
    case OutputFormat::kCsv: break;
  }
  return DrawingFormat::kSvg;
}

// The chart's file or its CSV, or the message why there is none.
struct Made {
  std::string bytes;
  std::string problem;
};

std::string_view Title(ChartKind kind) {
  switch (kind) {
    case ChartKind::kDaylight: return "Daylight and twilight";
    case ChartKind::kMoon: return "The Moon";
    case ChartKind::kPlanets: return "The planets and the Sun";
  }
  return "";
}

Made Draw(const Options& options, const PageDrawer& draw) {
  const DrawingDocument document =
      RenderDrawing(DrawingFormatOf(*options.format), kChartPage, 1, draw, Title(*options.kind));
  if (!document.ok) return {"", "the chart could not be drawn: " + document.error};
  return {document.bytes, ""};
}

std::string YearProblem(const ChartYear& year, Status status) {
  return "the year " + std::to_string(year.year) + ": " + std::string(StatusText(status)) +
         " (the editions hold 1961 to 2059)";
}

Made MakeMoonChart(Engine& engine, const Options& options, const ChartYear& year) {
  MoonChart chart;
  const Status status = ComputeMoonChart(engine, year, chart);
  if (status != Status::kOk) return {"", YearProblem(year, status)};
  if (*options.format == OutputFormat::kCsv) return {MoonChartCsv(chart), ""};
  return Draw(options, [&chart](cairo_t* cairo, const DrawingFonts& fonts, int) { DrawMoonChart(cairo, fonts, chart); });
}

Made MakePlanetsChart(Engine& engine, const Options& options, const ChartYear& year) {
  PlanetsChart chart;
  const Status status = ComputePlanetsChart(engine, year, chart);
  if (status != Status::kOk) return {"", YearProblem(year, status)};
  if (*options.format == OutputFormat::kCsv) return {PlanetsChartCsv(chart), ""};
  return Draw(options,
              [&chart](cairo_t* cairo, const DrawingFonts& fonts, int) { DrawPlanetsChart(cairo, fonts, chart); });
}

Made MakeDaylightChart(Engine& engine, const Options& options, const ChartYear& year) {
  DaylightChart chart;
  const DaylightPlace place{*options.latitude, *options.longitude};
  const Status status = ComputeDaylightChart(engine, year, place, chart);
  if (status != Status::kOk) return {"", YearProblem(year, status)};
  if (*options.format == OutputFormat::kCsv) return {DaylightChartCsv(chart), ""};
  return Draw(options,
              [&chart](cairo_t* cairo, const DrawingFonts& fonts, int) { DrawDaylightChart(cairo, fonts, chart); });
}

long ThisYear() { return FromJulianDate(JulianDateNow()).year; }

}  // namespace

int RunChartCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  Options options;
  const std::string problem = ReadOptions(arguments, options);
  if (options.help && problem.empty()) {
    out << kUsage;
    out.flush();
    return out ? kDone : kFailed;
  }
  if (!problem.empty()) return Usage(err, problem);
  if (std::string missing = CheckOptions(options); !missing.empty()) return Usage(err, missing);
  const bool binary = *options.format == OutputFormat::kPdf || *options.format == OutputFormat::kPng;
  if (binary && ToStandardOutput(options) && &out == &std::cout && isatty(STDOUT_FILENO) != 0)
    return Usage(err, "a PDF or a PNG is not written to a terminal: give --output FILE");

  const ChartYear year{static_cast<int>(options.year.value_or(ThisYear())), options.zone};
  Engine engine;
  Made made;
  switch (*options.kind) {
    case ChartKind::kDaylight: made = MakeDaylightChart(engine, options, year); break;
    case ChartKind::kMoon: made = MakeMoonChart(engine, options, year); break;
    case ChartKind::kPlanets: made = MakePlanetsChart(engine, options, year); break;
  }
  if (!made.problem.empty()) return Failure(err, made.problem);
  return Write(options, made.bytes, out, err);
}

}  // namespace astrotab
