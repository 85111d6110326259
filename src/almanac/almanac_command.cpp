#include "almanac/almanac_command.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "almanac/almanac_layout.h"
#include "almanac/almanac_output.h"
#include "almanac/almanac_pdf.h"
#include "astrotab/almanac.h"
#include "astrotab/engine.h"
#include "format/date_text.h"
#include "format/julian_date.h"
#include "format/record.h"
#include "format/regular_file.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr char kUsage[] =
    "Usage: astrotab almanac [--from DATE] [--days N] [--format text|pdf|csv]\n"
    "                        [--paper a4|letter] [--output FILE]\n"
    "       astrotab almanac --year YYYY [--format ...] [--paper ...] [--output FILE]\n"
    "The daily pages of a nautical almanac, three days to a page pair: for every\n"
    "hour of UT the GHA and declination of Aries, Venus, Mars, Jupiter, Saturn,\n"
    "the Sun and the Moon (with v, d and HP), the SHA and declination of the 57\n"
    "navigational stars, twilight, sunrise, sunset, moonrise and moonset for\n"
    "latitudes 72 N to 60 S, the equation of time, meridian passages and the\n"
    "Moon's age and phase.\n"
    "\n"
    "  --from DATE      the first day: 2027-03-15, now, or a Julian date or packed\n"
    "                   date yymmdd of the tables (default: today, UT). A time or\n"
    "                   a zone written with it picks the UT day that holds it.\n"
    "  --days N         the number of days, a multiple of 3 up to 3660 (default 3).\n"
    "  --year YYYY      the whole year: 122 page pairs from January 1 (a common\n"
    "                   year's last pair ends on January 1 of the next year).\n"
    "  --format FORMAT  text (plain UTF-8, a form feed between pages; the\n"
    "                   default), pdf (a left and a right page for every three\n"
    "                   days) or csv (the hourly places only).\n"
    "  --paper PAPER    a4 (default) or letter, for the PDF.\n"
    "  --output FILE    write to FILE (replaced whole) instead of standard output.\n"
    "  --help           this text.\n"
    "Dates from 1960 December 15 to 2060 January 19 (the editions that come with\n"
    "the program). Exit status: 0 done; 1 a date outside the editions or output\n"
    "that could not be written; 2 a usage error.\n";

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr long kDefaultDays = 3;
constexpr long kMostDays = 3660;  // ten years of pages
constexpr long kYearPages = 122;
constexpr long kFirstYear = 1961;
constexpr long kLastYear = 2059;

enum class Format { kText, kPdf, kCsv };

struct Options {
  std::optional<std::string> from;
  std::optional<long> days;
  std::optional<long> year;
  Format format = Format::kText;
  Paper paper = Paper::kA4;
  std::optional<std::string> output;
  bool help = false;
};

int Usage(std::FILE* err, const std::string& what) {
  std::fprintf(err, "astrotab almanac: %s\n", what.c_str());
  std::fputs(kUsage, err);
  return kUsageError;
}

bool ParseWhole(std::string_view text, long& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Reads the options; an empty text when they are all good, the message otherwise.
std::string ReadOptions(const std::vector<std::string>& arguments, Options& options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    const size_t equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (name == "--help") {
      options.help = true;
      continue;
    }
    const bool takesValue = name == "--from" || name == "--days" || name == "--year" || name == "--format" ||
                            name == "--paper" || name == "--output";
    if (!takesValue) return "unknown option: " + ShownInMessage(arguments[i]);
    if (!value) {
      if (i + 1 >= arguments.size()) return "missing value of " + name;
      value = arguments[++i];
    }
    if (name == "--from") {
      options.from = *value;
    } else if (name == "--days") {
      long days = 0;
      if (!ParseWhole(*value, days) || days < kAlmanacDays || days > kMostDays || days % kAlmanacDays != 0)
        return "--days takes a multiple of 3 from 3 to 3660: " + ShownInMessage(*value);
      options.days = days;
    } else if (name == "--year") {
      long year = 0;
      if (!ParseWhole(*value, year) || year < kFirstYear || year > kLastYear)
        return "--year takes a year from 1961 to 2059: " + ShownInMessage(*value);
      options.year = year;
    } else if (name == "--format") {
      if (*value == "text") {
        options.format = Format::kText;
      } else if (*value == "pdf") {
        options.format = Format::kPdf;
      } else if (*value == "csv") {
        options.format = Format::kCsv;
      } else {
        return "--format takes text, pdf or csv: " + ShownInMessage(*value);
      }
    } else if (name == "--paper") {
      if (*value == "a4" || *value == "A4") {
        options.paper = Paper::kA4;
      } else if (*value == "letter") {
        options.paper = Paper::kLetter;
      } else {
        return "--paper takes a4 or letter: " + ShownInMessage(*value);
      }
    } else {
      if (value->empty()) return "--output takes a file name";
      options.output = *value;
    }
  }
  if (options.year && (options.from || options.days)) return "--year stands alone: without --from and --days";
  return "";
}

// The first day (0h UT) the options ask for, or the message why there is none.
std::optional<double> FirstDay(const Options& options, std::string& message) {
  if (options.year) return JulianDateOfCalendarDay(static_cast<int>(*options.year), 1, 1);
  const std::string text = options.from.value_or("now");
  const std::optional<DateText> date = ParseDateText(text, JulianDateNow());
  if (!date || date->form == DateForm::kDayCount || !std::isfinite(date->jd)) {
    message = "--from takes a date (2027-03-15, now, a Julian date or yymmdd): " + ShownInMessage(text);
    return std::nullopt;
  }
  const double jdUt = date->jd - date->zoneHours.value_or(0.0) / kHoursPerDay;
  return AlmanacDayStart(jdUt);
}

std::string DayText(double jd) {
  CalendarDate date;
  FromJulianDate(jd + 1e-6, date.year, date.month, date.day, date.monthName, date.hours);
  char text[32];
  std::snprintf(text, sizeof text, "%d %.3s %d", date.year, date.monthName.data(), date.day);
  return text;
}

int Write(const Options& options, std::string_view bytes, std::FILE* out, std::FILE* err) {
  if (options.output && *options.output != "-") {
    const int error = ReplaceFile(*options.output, bytes);
    if (error != 0) {
      std::fprintf(err, "astrotab almanac: cannot write %s: %s\n", ShownInMessage(*options.output).c_str(),
                   std::strerror(error));
      return kFailed;
    }
    return kDone;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) {
    std::fprintf(err, "astrotab almanac: cannot write the standard output\n");
    return kFailed;
  }
  return kDone;
}

}  // namespace

int RunAlmanacCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
  Options options;
  const std::string problem = ReadOptions(arguments, options);
  if (options.help && problem.empty()) {
    std::fputs(kUsage, out);
    return kDone;
  }
  if (!problem.empty()) return Usage(err, problem);
  std::string message;
  const std::optional<double> firstDay = FirstDay(options, message);
  if (!firstDay) return Usage(err, message);
  const bool toStandardOutput = !options.output || *options.output == "-";
  if (options.format == Format::kPdf && toStandardOutput && isatty(fileno(out)) != 0)
    return Usage(err, "a PDF is not written to a terminal: give --output FILE");

  const long days = options.year ? kYearPages * kAlmanacDays : options.days.value_or(kDefaultDays);
  const long pages = days / kAlmanacDays;
  Engine engine;
  std::vector<TextPage> textPages;
  std::string csv = options.format == Format::kCsv ? AlmanacCsvHeading() : std::string();
  AlmanacPage page;
  AlmanacEvents events;
  for (long p = 0; p < pages; ++p) {
    const double first = *firstDay + static_cast<double>(p * kAlmanacDays);
    Status status = ComputeAlmanacPage(engine, first, page);
    if (status == Status::kOk && options.format != Format::kCsv) status = ComputeAlmanacEvents(engine, first, events);
    if (status != Status::kOk) {
      std::fprintf(err, "astrotab almanac: the page of %s: %.*s\n", DayText(first).c_str(),
                   static_cast<int>(StatusText(status).size()), StatusText(status).data());
      return kFailed;
    }
    if (options.format == Format::kCsv) {
      AppendAlmanacCsv(page, csv);
    } else {
      for (TextPage& text : ComposeAlmanacPages(page, events)) textPages.push_back(std::move(text));
    }
  }
  switch (options.format) {
    case Format::kText: return Write(options, AlmanacText(textPages), out, err);
    case Format::kCsv: return Write(options, csv, out, err);
    case Format::kPdf: break;
  }
  const PdfDocument pdf = RenderAlmanacPdf(textPages, options.paper);
  if (!pdf.ok) {
    std::fprintf(err, "astrotab almanac: the PDF could not be made: %s\n", pdf.error.c_str());
    return kFailed;
  }
  return Write(options, pdf.bytes, out, err);
}

int RunAlmanacCommand(const std::vector<std::string>& arguments) {
  return RunAlmanacCommand(arguments, stdout, stderr);
}

}  // namespace astrotab
