#include "reports/sidereal_time_report.h"

#include <cmath>
#include <string>

#include "ephemeris/sidereal_time.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "console/initial_values.h"
#include "console/pause.h"
#include "console/records.h"
#include "ephemeris/engine_state.h"

namespace {

constexpr char kTitle[] = "* * Sidereal Times for Longitude ";
constexpr char kTitleEnd[] = " * *";
constexpr char kGreenwich[] = "Greenwich Sidereal Times";
constexpr char kLocalApparent[] = "Local Apparent";
constexpr char kHms[] = "h  m  s";

void WriteHeadings(const std::string& longitudeText) {
  WriteTableRecord(Record().At(18, kTitle + longitudeText + kTitleEnd));
  WriteTableRecord(" ");
  WriteTableRecord(Record().At(41, kGreenwich).At(67, kLocalApparent));
  WriteTableRecord(Record().At(13, "Date").At(31, "Time").At(42, "Apparent").At(56, "Mean").At(68, "Sidereal Time"));
  WriteTableRecord(Record()
                       .At(3, "Julian Date")
                       .At(17, "Year")
                       .At(22, "Mon")
                       .At(26, "Da")
                       .At(30, kHms)
                       .At(40, kHms)
                       .At(54, kHms)
                       .At(69, kHms));
  RepeatAsColumnHeadings(3);
}

std::string HoursText(double hours, int16_t length) {
  return FormatSexagesimal(hours, WithLength(kSiderealTimeField, length));
}

void WriteLine(double t, double longitude) {
  // The whole days and the fraction apart, so the fraction keeps its digits.
  const double whole = std::trunc(t);
  const double fraction = t - whole;
  double mean = 0.0;
  double apparent = 0.0;
  SiderealTime(whole, fraction, 0, mean);
  SiderealTime(whole, fraction, 1, apparent);
  const double local = apparent + longitude / 15.0;  // brought into the day by the text
  std::string dateColumns;
  DateTimeColumns(t, dateColumns);
  WriteTableRecord(Record()
                       .At(2, dateColumns)
                       .At(38, HoursText(apparent, 14))
                       .At(53, HoursText(mean, 13))
                       .At(67, HoursText(local, 14)));
}

}  // namespace

void SiderealTimeReport() {
  engineState.evaluationLevel = 1;
  double t = 0.0;
  double step = 0.0;
  ToJulianDate(initialValues.startDate, t);
  ToJulianDate(initialValues.interval, step);
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(initialValues.longitude, 0.0, longitudeText, latitudeText);
  WriteHeadings(longitudeText);
  for (int line = 1; line <= initialValues.lineCount; ++line) {
    WriteLine(t, initialValues.longitude);
    t += step;
  }
  Pause();
}
