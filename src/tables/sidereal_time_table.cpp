#include "tables/sidereal_time_table.h"

#include <cmath>
#include <string>

#include "format/angle_format.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

constexpr char kTitle[] = "* * Sidereal Times for Longitude ";
constexpr char kTitleEnd[] = " * *";
constexpr char kGreenwich[] = "Greenwich Sidereal Times";
constexpr char kLocalApparent[] = "Local Apparent";
constexpr char kHms[] = "h  m  s";

void WriteHeadings(TableSink& sink, const std::string& longitudeText) {
  sink.Heading(Record().At(18, kTitle + longitudeText + kTitleEnd));
  sink.Heading(Record());
  sink.Heading(Record().At(41, kGreenwich).At(67, kLocalApparent));
  sink.Heading(Record().At(13, "Date").At(31, "Time").At(42, "Apparent").At(56, "Mean").At(68, "Sidereal Time"));
  sink.Heading(Record()
                   .At(3, "Julian Date")
                   .At(17, "Year")
                   .At(22, "Mon")
                   .At(26, "Da")
                   .At(30, kHms)
                   .At(40, kHms)
                   .At(54, kHms)
                   .At(69, kHms));
  sink.ColumnHeadings(3);
}

std::string HoursText(double hours, int16_t length) {
  return FormatSexagesimal(hours, WithLength(kSiderealTimeField, length));
}

// Hours brought into [0, 24).
double WithinDay(double hours) {
  double h = std::fmod(hours, kHoursPerDay);
  if (h < 0.0) h += kHoursPerDay;
  return h >= kHoursPerDay ? 0.0 : h;
}

void WriteLine(const Engine& engine, double t, double longitude, TableSink& sink) {
  // The whole days and the fraction apart, so the fraction keeps its digits.
  const double whole = std::trunc(t);
  const double fraction = t - whole;
  const double mean = engine.SiderealTime(whole, fraction, SiderealKind::kMean);
  const double apparent = engine.SiderealTime(whole, fraction, SiderealKind::kApparent);
  const double local = apparent + longitude / kDegreesPerHour;  // brought into the day by the text
  std::string dateColumns;
  DateTimeColumns(t, dateColumns);
  sink.Row(Record()
               .At(2, dateColumns)
               .At(38, HoursText(apparent, 14))
               .At(53, HoursText(mean, 13))
               .At(67, HoursText(local, 14)),
           {t, apparent, mean, WithinDay(local)});
}

}  // namespace

void SiderealTimeTable(const Engine& engine, double longitude, const Tabulation& dates, TableSink& sink) {
  sink.Columns({"jd_ut", "gast_hours", "gmst_hours", "last_hours"});
  std::string longitudeText;
  std::string latitudeText;
  // The longitude is kept as the heading shows it (brought within one turn).
  FormatLocation(longitude, 0.0, longitudeText, latitudeText);
  WriteHeadings(sink, longitudeText);
  double t = dates.startJd;
  for (int line = 1; line <= dates.count; ++line) {
    WriteLine(engine, t, longitude, sink);
    t += dates.stepDays;
  }
}

}  // namespace astrotab
