#include "menu/sidereal_time_report.h"

#include <cmath>
#include <string>

#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/record.h"
#include "format/table_columns.h"
#include "console/pause.h"
#include "console/records.h"

namespace astrotab {

namespace {

constexpr char kTitle[] = "* * Sidereal Times for Longitude ";
constexpr char kTitleEnd[] = " * *";
constexpr char kGreenwich[] = "Greenwich Sidereal Times";
constexpr char kLocalApparent[] = "Local Apparent";
constexpr char kHms[] = "h  m  s";

void WriteHeadings(OutputFile& file, const std::string& longitudeText) {
  WriteTableRecord(file, Record().At(18, kTitle + longitudeText + kTitleEnd));
  WriteTableRecord(file, " ");
  WriteTableRecord(file, Record().At(41, kGreenwich).At(67, kLocalApparent));
  WriteTableRecord(file, Record().At(13, "Date").At(31, "Time").At(42, "Apparent").At(56, "Mean").At(68, "Sidereal Time"));
  WriteTableRecord(file, Record()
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

void WriteLine(Session& session, double t, double longitude) {
  // The whole days and the fraction apart, so the fraction keeps its digits.
  const double whole = std::trunc(t);
  const double fraction = t - whole;
  const double mean = session.engine.SiderealTime(whole, fraction, SiderealKind::kMean);
  const double apparent = session.engine.SiderealTime(whole, fraction, SiderealKind::kApparent);
  const double local = apparent + longitude / 15.0;  // brought into the day by the text
  std::string dateColumns;
  DateTimeColumns(t, dateColumns);
  WriteTableRecord(session.outputFile, Record()
                       .At(2, dateColumns)
                       .At(38, HoursText(apparent, 14))
                       .At(53, HoursText(mean, 13))
                       .At(67, HoursText(local, 14)));
}

}  // namespace

void SiderealTimeReport(Session& session) {
  session.engine.SetAccuracy(Accuracy::kFull);
  InitialValues& values = session.initialValues;
  const TypedDate start = session.StartDate();
  const double step = IntervalInDays(values.interval, start.form);
  std::string longitudeText;
  std::string latitudeText;
  // The longitude is kept as the heading shows it (brought within one turn).
  FormatLocation(values.longitude, 0.0, longitudeText, latitudeText);
  WriteHeadings(session.outputFile, longitudeText);
  double t = start.jd;
  for (int line = 1; line <= values.lineCount; ++line) {
    WriteLine(session, t, values.longitude);
    t += step;
  }
  Pause(session.outputFile);
}

}  // namespace astrotab
