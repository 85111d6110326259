#include "almanac/almanac_output.h"

#include <cmath>
#include <cstdio>

#include "format/julian_date.h"

namespace astrotab {

namespace {

constexpr char kPageSeparator[] = "\f\n";
constexpr char kCsvHeading[] = "date,hour_ut,object,gha_deg,dec_deg,v_arcmin,d_arcmin,hp_arcmin\n";

std::string IsoDate(double jd) {
  CalendarDate date;
  FromJulianDate(jd + 1e-6, date.year, date.month, date.day, date.monthName, date.hours);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

void Row(std::string& csv, const std::string& date, int hour, std::string_view object, double gha,
         const double* dec, const AlmanacMoonHour* moon) {
  char text[192];
  int length = std::snprintf(text, sizeof text, "%s,%d,%.*s,%.7f,", date.c_str(), hour,
                             static_cast<int>(object.size()), object.data(), gha);
  if (dec != nullptr) length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "%.7f", *dec);
  if (moon != nullptr) {
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), ",%.4f,%.4f,%.4f\n", moon->v, moon->d,
                  moon->hp);
  } else {
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), ",,,\n");
  }
  csv += text;
}

}  // namespace

std::string AlmanacText(const std::vector<TextPage>& pages) {
  std::string text;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) text += kPageSeparator;
    for (const PageLine& line : pages[p].lines) {
      text += line.text;
      text += '\n';
    }
  }
  return text;
}

std::string AlmanacCsvHeading() { return kCsvHeading; }

void AppendAlmanacCsv(const AlmanacPage& page, std::string& csv) {
  for (int day = 0; day < kAlmanacDays; ++day) {
    const std::string date = IsoDate(page.firstDay + day);
    for (int hour = 0; hour < kAlmanacHoursPerDay; ++hour) {
      const auto h = static_cast<size_t>(day * kAlmanacHoursPerDay + hour);
      Row(csv, date, hour, "Aries", page.ariesGha[h], nullptr, nullptr);
      Row(csv, date, hour, "Sun", page.sun.hours[h].gha, &page.sun.hours[h].dec, nullptr);
      Row(csv, date, hour, "Moon", page.moon.hours[h].gha, &page.moon.hours[h].dec, &page.moon.hours[h]);
      for (const AlmanacPlanet& planet : page.planets) {
        Row(csv, date, hour, BodyName(planet.body), planet.hours[h].gha, &planet.hours[h].dec, nullptr);
      }
    }
  }
}

}  // namespace astrotab
