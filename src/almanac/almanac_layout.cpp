#include "almanac/almanac_layout.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "astrotab/physical.h"
#include "format/angle_format.h"
#include "format/julian_date.h"
#include "format/number_fields.h"
#include "format/astronomical_constants.h"

namespace astrotab {

namespace {

// The marks of the event columns, and the key that tells them.
constexpr std::string_view kAboveMark = "  \u25A1  ";  // white square
constexpr std::string_view kBelowMark = "  \u25A0  ";  // black square
constexpr std::string_view kAllNightMark = "//// ";
constexpr std::string_view kNoEventMark = "--:--";
constexpr std::string_view kNotComputedMark = "     ";
constexpr std::string_view kMarksKey =
    "\u25A1 above the horizon all day   \u25A0 below the horizon all day (twilight: the Sun below its "
    "depression)";
constexpr std::string_view kMoreMarksKey = "//// twilight all night   --:-- none on this day";
constexpr std::string_view kNoEventsKey = "The event columns were not computed.";
constexpr std::string_view kTimesNote =
    "Hours of UT; events in local mean time (the UT of the event at longitude 0).";

constexpr std::array<std::string_view, 12> kMonthNames = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                           "Thursday", "Friday", "Saturday"};

constexpr int kAngleWidth = 8;
constexpr int kHoursInBlock = 6;

// ---- The left page's columns ----
constexpr int kHourColumn = 0;         // "  00"
constexpr int kAriesColumn = 6;        // GHA
constexpr int kFirstPlanetColumn = 17;
constexpr int kPlanetStride = 20;      // GHA, a blank, Dec, three blanks
constexpr int kPlanetDecOffset = 9;
constexpr int kStarColumn = 97;        // name, SHA, Dec
constexpr int kStarShaOffset = 16;
constexpr int kStarDecOffset = 25;

// ---- The right page's columns ----
constexpr int kSunColumn = 6;
constexpr int kSunDecOffset = 9;
constexpr int kMoonColumn = 26;
constexpr int kMoonVOffset = 9;
constexpr int kMoonDecOffset = 14;
constexpr int kMoonDOffset = 23;
constexpr int kMoonHpOffset = 29;
constexpr int kEventColumn = 62;
constexpr int kEventFirstTime = 6;  // after the latitude
constexpr int kEventStride = 7;

// The body of a page: a heading line per day and its 24 hours.
constexpr int kDayBlockLines = 1 + kAlmanacHoursPerDay;
constexpr int kBodyLines = kAlmanacDays * kDayBlockLines;

// Texts one after another.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text.append(part);
  return text;
}

// A line being set: characters (code points) placed at columns.
class LineBuilder {
 public:
  void Put(int column, std::string_view text) {
    if (column < 0) return;
    auto at = static_cast<size_t>(column);
    size_t i = 0;
    while (i < text.size()) {
      const auto lead = static_cast<unsigned char>(text[i]);
      size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (i + length > text.size()) length = text.size() - i;
      char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
      for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      if (at >= cells_.size()) cells_.resize(at + 1, U' ');
      cells_[at++] = code;
      i += length;
    }
  }

  std::string Text() const {
    size_t end = cells_.size();
    while (end > 0 && cells_[end - 1] == U' ') --end;
    std::string text;
    text.reserve(end + 8);
    for (size_t k = 0; k < end; ++k) AppendUtf8(cells_[k], text);
    return text;
  }

 private:
  static void AppendUtf8(char32_t code, std::string& text) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::vector<char32_t> cells_;
};

struct DayName {
  int year = 0;
  int month = 0;
  int day = 0;
  int weekday = 0;
};

DayName DayOf(double jd) {
  CalendarDate date;
  FromJulianDate(jd + 0.5 / kMinutesPerDay, date.year, date.month, date.day, date.monthName, date.hours);
  DayName name;
  name.year = date.year;
  name.month = date.month;
  name.day = date.day;
  const double days = std::floor(jd + 1.5);
  name.weekday = static_cast<int>(std::fmod(std::fmod(days, 7.0) + 7.0, 7.0));
  return name;
}

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[static_cast<size_t>(month - 1)] : std::string_view("?");
}

std::string_view WeekdayName(int weekday) {
  return weekday >= 0 && weekday < 7 ? kWeekdayNames[static_cast<size_t>(weekday)] : std::string_view("?");
}

// "2027 January 30, 31, February 1 (Saturday, Sunday, Monday)"
std::string PageTitle(double firstDay) {
  std::string title;
  std::string weekdays;
  DayName previous;
  for (int k = 0; k < kAlmanacDays; ++k) {
    const DayName day = DayOf(firstDay + k);
    if (k > 0) {
      title += ", ";
      weekdays += ", ";
    }
    if (k == 0 || day.year != previous.year) title += std::to_string(day.year) + " ";
    if (k == 0 || day.month != previous.month) title += std::string(MonthName(day.month)) + " ";
    title += std::to_string(day.day);
    weekdays += WeekdayName(day.weekday);
    previous = day;
  }
  return title + "  (" + weekdays + ")";
}

std::string DayHeading(double jd) {
  const DayName day = DayOf(jd);
  return std::string(WeekdayName(day.weekday)) + " " + std::to_string(day.day) + " " +
         std::string(MonthName(day.month));
}

// Two digits of a number 0 .. 99.
std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string HourText(int hour) { return Join({"  ", TwoDigits(hour)}); }

// Arcminutes with one decimal, `width` wide, a sign when asked.
std::string Arcminutes(double value, int width, bool sign) { return FormatFixed(value, width, 1, sign); }

// A signed number of minutes of time as [-mm:ss].
std::string EquationOfTimeText(double minutes) {
  if (!std::isfinite(minutes) || std::fabs(minutes) >= 59.0) return "******";
  const int seconds = static_cast<int>(std::lround(std::fabs(minutes) * kSecondsPerMinute));
  return Join({minutes < 0.0 ? "-" : "+", TwoDigits(seconds / 60), ":", TwoDigits(seconds % 60)});
}

std::string PassageText(const MeridianPassage& passage) {
  return passage.has_value() ? TimeText(*passage) : std::string(kNoEventMark);
}

std::string MagnitudeText(double magnitude) {
  return magnitude >= kNoMagnitude ? std::string("    ") : FormatFixed(magnitude, 4, 1, true);
}

// A latitude's degrees, two wide (the table's latitudes are whole degrees below 90).
std::string LatitudeDegrees(double latitude) { return FormatInteger(std::lround(std::fabs(latitude)), 2); }

std::string LatitudeText(double latitude) {
  if (latitude == 0.0) return "   0";
  return Join({latitude > 0.0 ? "N " : "S ", LatitudeDegrees(latitude)});
}

// Southern and northern latitudes after the first of their hemisphere are
// given by number only, as the almanacs do.
std::string LatitudeLabel(size_t row) {
  const double latitude = kAlmanacLatitudes[row];
  const bool first = row == 0 || latitude == 0.0 || (latitude < 0.0 && kAlmanacLatitudes[row - 1] >= 0.0);
  if (first) return LatitudeText(latitude);
  return Join({"  ", LatitudeDegrees(latitude)});
}

std::string DeltaTText(const AlmanacPage& page) {
  char text[160];
  const std::string_view source(page.editionSource.data(),
                                std::string_view(page.editionSource.data(), page.editionSource.size()).find('\0'));
  if (page.deltaT.uncertaintySeconds > 0.0) {
    std::snprintf(text, sizeof text, "\u0394T = TT - UT used: %.1f s (extrapolated, \u00B1%.1f s).  Edition %d (%.*s).",
                  page.deltaT.seconds, page.deltaT.uncertaintySeconds, page.editionYear,
                  static_cast<int>(source.size()), source.data());
  } else {
    std::snprintf(text, sizeof text, "\u0394T = TT - UT used: %.1f s.  Edition %d (%.*s).", page.deltaT.seconds,
                  page.editionYear, static_cast<int>(source.size()), source.data());
  }
  return text;
}

// The title and the column headings of a page.
void StartPage(TextPage& text, int width, double firstDay) {
  text.width = width;
  const std::string title = PageTitle(firstDay);
  text.lines.push_back({title, {{0, DisplayWidth(title)}}, false});
  text.lines.push_back({});
}

// A page's body lines: a heading per day, then its hours.
template <class HourLine>
void AddBody(TextPage& text, double firstDay, HourLine hourLine) {
  for (int day = 0; day < kAlmanacDays; ++day) {
    LineBuilder heading;
    heading.Put(kHourColumn, DayHeading(firstDay + day));
    const std::string headingText = heading.Text();
    text.lines.push_back({headingText, {{0, DisplayWidth(headingText)}}, false});
    for (int hour = 0; hour < kAlmanacHoursPerDay; ++hour) {
      LineBuilder line;
      line.Put(kHourColumn, HourText(hour));
      hourLine(line, day * kAlmanacHoursPerDay + hour);
      const bool rule = hour % kHoursInBlock == kHoursInBlock - 1 && hour != kAlmanacHoursPerDay - 1;
      text.lines.push_back({line.Text(), {}, rule});
    }
  }
}

// Lays the side column's rows over the body lines (the body's first line is
// bodyStart).
void Overlay(TextPage& text, int bodyStart, int column, const std::vector<LineBuilder>& side,
             const std::vector<bool>& boldSide) {
  for (size_t row = 0; row < side.size(); ++row) {
    const std::string sideText = side[row].Text();
    if (sideText.empty()) continue;
    PageLine& line = text.lines[static_cast<size_t>(bodyStart) + row];
    LineBuilder merged;
    merged.Put(0, line.text);
    merged.Put(column, sideText);
    line.text = merged.Text();
    if (row < boldSide.size() && boldSide[row]) line.bold.push_back({column, column + DisplayWidth(sideText)});
  }
}

// Vertical rules at the given columns: through the column headings and
// through the hours of each day, leaving the days' heading lines free.
void AddRules(TextPage& text, int bodyStart, std::initializer_list<int> columns) {
  constexpr int kFirstHeadingLine = 2;
  for (const int column : columns) {
    text.rules.push_back({column, kFirstHeadingLine, bodyStart - 1});
    for (int day = 0; day < kAlmanacDays; ++day) {
      const int first = bodyStart + day * kDayBlockLines + 1;
      text.rules.push_back({column, first, first + kAlmanacHoursPerDay - 1});
    }
  }
}

// ---- Left page ----

std::string PlanetName(Body body) {
  std::string name(BodyName(body));
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

TextPage LeftPage(const AlmanacPage& page) {
  TextPage text;
  StartPage(text, kLeftPageWidth, page.firstDay);

  LineBuilder names, columns, units;
  names.Put(kHourColumn, " UT");
  names.Put(kAriesColumn + 1, "ARIES");
  columns.Put(kAriesColumn + 2, "GHA");
  units.Put(kHourColumn + 2, "h");
  units.Put(kAriesColumn, "   \u00B0   \u2032");
  for (size_t p = 0; p < page.planets.size(); ++p) {
    const int column = kFirstPlanetColumn + static_cast<int>(p) * kPlanetStride;
    names.Put(column + 1, Join({PlanetName(page.planets[p].body), " ", MagnitudeText(page.planets[p].magnitude)}));
    columns.Put(column + 2, "GHA");
    columns.Put(column + kPlanetDecOffset + 3, "Dec");
    units.Put(column, "   \u00B0   \u2032");
    units.Put(column + kPlanetDecOffset, "   \u00B0   \u2032");
  }
  names.Put(kStarColumn, "STARS (12h of the middle day)");
  columns.Put(kStarColumn, "Name");
  columns.Put(kStarColumn + kStarShaOffset + 3, "SHA");
  columns.Put(kStarColumn + kStarDecOffset + 3, "Dec");
  units.Put(kStarColumn + kStarShaOffset, "   \u00B0   \u2032");
  units.Put(kStarColumn + kStarDecOffset, "   \u00B0   \u2032");
  text.lines.push_back({names.Text(), {{0, text.width}}, false});
  text.lines.push_back({columns.Text(), {{0, text.width}}, false});
  text.lines.push_back({units.Text(), {}, true});

  // The star column: the 57 stars, then the meridian passages of the middle day.
  std::vector<LineBuilder> side(static_cast<size_t>(kBodyLines));
  for (size_t k = 0; k < page.stars.size(); ++k) {
    const AlmanacStar& star = page.stars[k];
    side[k].Put(0, star.name);
    side[k].Put(kStarShaOffset, GhaText(star.sha));
    side[k].Put(kStarDecOffset, DeclinationText(star.dec));
  }
  size_t row = page.stars.size() + 1;
  side[row++].Put(0, "Mer. pass. (middle day, UT)");
  side[row].Put(0, "Aries");
  side[row++].Put(kStarShaOffset + 3, PassageText(page.ariesPassage[1]));
  for (const AlmanacPlanet& planet : page.planets) {
    side[row].Put(0, BodyName(planet.body));
    side[row++].Put(kStarShaOffset + 3, PassageText(planet.meridianPassage[1]));
  }

  const int bodyStart = static_cast<int>(text.lines.size());
  AddBody(text, page.firstDay, [&page](LineBuilder& line, int hour) {
    const auto h = static_cast<size_t>(hour);
    line.Put(kAriesColumn, GhaText(page.ariesGha[h]));
    for (size_t p = 0; p < page.planets.size(); ++p) {
      const int column = kFirstPlanetColumn + static_cast<int>(p) * kPlanetStride;
      line.Put(column, GhaText(page.planets[p].hours[h].gha));
      line.Put(column + kPlanetDecOffset, DeclinationText(page.planets[p].hours[h].dec));
    }
  });
  std::vector<bool> bold(side.size(), false);
  bold[page.stars.size() + 1] = true;
  Overlay(text, bodyStart, kStarColumn, side, bold);

  LineBuilder foot;
  foot.Put(kHourColumn, Join({"Mer.pass ", PassageText(page.ariesPassage[1])}));
  for (size_t p = 0; p < page.planets.size(); ++p) {
    const int column = kFirstPlanetColumn + static_cast<int>(p) * kPlanetStride;
    const AlmanacPlanet& planet = page.planets[p];
    foot.Put(column, Join({"v ", Arcminutes(planet.v, 5, false), "   d ", Arcminutes(planet.d, 5, true)}));
  }
  text.lines.push_back({foot.Text(), {}, false});
  text.lines.push_back({});
  text.lines.push_back({"v: the hourly GHA change less 15\u00B000.0\u2032; d: the hourly change of declination, + "
                        "northwards (the mean of the middle day).",
                        {}, false});
  text.lines.push_back({DeltaTText(page), {}, false});
  text.ruleWidth = kStarColumn - 2;

  constexpr int kBeforePlanet = kFirstPlanetColumn - 2;
  AddRules(text, bodyStart,
           {kAriesColumn - 1, kBeforePlanet, kBeforePlanet + kPlanetStride, kBeforePlanet + 2 * kPlanetStride,
            kBeforePlanet + 3 * kPlanetStride, kStarColumn - 2});
  return text;
}

// ---- Right page ----

void EventTable(const AlmanacPage& page, const AlmanacEvents& events, std::vector<LineBuilder>& side,
                std::vector<bool>& bold) {
  const auto times = [](LineBuilder& line, int index, std::string_view text) {
    line.Put(kEventFirstTime + index * kEventStride, text);
  };
  std::array<std::string, kAlmanacDays> dayNumbers;
  for (int k = 0; k < kAlmanacDays; ++k) dayNumbers[static_cast<size_t>(k)] = std::to_string(DayOf(page.firstDay + k).day);

  size_t row = 0;
  bold[row] = true;
  side[row].Put(0, "Lat.");
  times(side[row], 0, "  Twilight");
  times(side[row], 2, "Sunrise");
  times(side[row++], 4, "Moonrise");
  bold[row] = true;
  times(side[row], 0, "Naut.");
  times(side[row], 1, "Civil");
  for (int k = 0; k < kAlmanacDays; ++k) times(side[row], 3 + k, "  " + dayNumbers[static_cast<size_t>(k)]);
  ++row;
  for (size_t k = 0; k < events.latitudes.size(); ++k, ++row) {
    const AlmanacLatitudeEvents& at = events.latitudes[k];
    side[row].Put(0, LatitudeLabel(k));
    times(side[row], 0, EventText(at.nauticalDawn));
    times(side[row], 1, EventText(at.civilDawn));
    times(side[row], 2, EventText(at.sunrise));
    for (int d = 0; d < kAlmanacDays; ++d) times(side[row], 3 + d, EventText(at.moonrise[static_cast<size_t>(d)]));
  }
  ++row;
  bold[row] = true;
  side[row].Put(0, "Lat.");
  times(side[row], 0, "Sunset");
  times(side[row], 1, "  Twilight");
  times(side[row++], 4, "Moonset");
  bold[row] = true;
  times(side[row], 1, "Civil");
  times(side[row], 2, "Naut.");
  for (int k = 0; k < kAlmanacDays; ++k) times(side[row], 3 + k, "  " + dayNumbers[static_cast<size_t>(k)]);
  ++row;
  for (size_t k = 0; k < events.latitudes.size(); ++k, ++row) {
    const AlmanacLatitudeEvents& at = events.latitudes[k];
    side[row].Put(0, LatitudeLabel(k));
    times(side[row], 0, EventText(at.sunset));
    times(side[row], 1, EventText(at.civilDusk));
    times(side[row], 2, EventText(at.nauticalDusk));
    for (int d = 0; d < kAlmanacDays; ++d) times(side[row], 3 + d, EventText(at.moonset[static_cast<size_t>(d)]));
  }

  // The Sun's and the Moon's figures of each day.
  ++row;
  bold[row] = true;
  side[row].Put(7, "SUN");
  side[row++].Put(31, "MOON");
  bold[row] = true;
  side[row].Put(0, "Day Eqn. of time  Mer.  Mer. pass.  Age Ill.");
  ++row;
  bold[row] = true;
  side[row].Put(0, "      00h    12h pass.  Upper Lower   d    %");
  ++row;
  const AlmanacSun& sun = page.sun;
  const AlmanacMoon& moon = page.moon;
  for (size_t d = 0; d < kAlmanacDays; ++d, ++row) {
    char age[16];
    if (std::isfinite(moon.age[d])) {
      std::snprintf(age, sizeof age, "%4.1f", moon.age[d]);
    } else {
      std::snprintf(age, sizeof age, "  --");
    }
    side[row].Put(0, FormatInteger(DayOf(page.firstDay + static_cast<double>(d)).day, 3));
    side[row].Put(4, EquationOfTimeText(sun.equationOfTime0h[d]));
    side[row].Put(11, EquationOfTimeText(sun.equationOfTime12h[d]));
    side[row].Put(18, PassageText(sun.meridianPassage[d]));
    side[row].Put(24, PassageText(moon.upperPassage[d]));
    side[row].Put(30, PassageText(moon.lowerPassage[d]));
    side[row].Put(36, age);
    side[row].Put(41, std::isfinite(moon.illuminatedPercent[d])
                          ? FormatInteger(std::lround(moon.illuminatedPercent[d]), 4)
                          : std::string("  --"));
  }
}

TextPage RightPage(const AlmanacPage& page, const AlmanacEvents& events) {
  TextPage text;
  StartPage(text, kRightPageWidth, page.firstDay);

  LineBuilder names, columns, units;
  names.Put(kHourColumn, " UT");
  names.Put(kSunColumn + 7, "SUN");
  names.Put(kMoonColumn + 14, "MOON");
  columns.Put(kSunColumn + 2, "GHA");
  columns.Put(kSunColumn + kSunDecOffset + 3, "Dec");
  columns.Put(kMoonColumn + 2, "GHA");
  columns.Put(kMoonColumn + kMoonVOffset + 2, "v");
  columns.Put(kMoonColumn + kMoonDecOffset + 3, "Dec");
  columns.Put(kMoonColumn + kMoonDOffset + 3, "d");
  columns.Put(kMoonColumn + kMoonHpOffset + 1, "HP");
  units.Put(kHourColumn + 2, "h");
  units.Put(kSunColumn, "   \u00B0   \u2032");
  units.Put(kSunColumn + kSunDecOffset, "   \u00B0   \u2032");
  units.Put(kMoonColumn, "   \u00B0   \u2032");
  units.Put(kMoonColumn + kMoonVOffset + 2, "\u2032");
  units.Put(kMoonColumn + kMoonDecOffset, "   \u00B0   \u2032");
  units.Put(kMoonColumn + kMoonDOffset + 3, "\u2032");
  units.Put(kMoonColumn + kMoonHpOffset + 2, "\u2032");
  text.lines.push_back({names.Text(), {{0, text.width}}, false});
  text.lines.push_back({columns.Text(), {{0, text.width}}, false});
  text.lines.push_back({units.Text(), {}, true});

  std::vector<LineBuilder> side(static_cast<size_t>(kBodyLines));
  std::vector<bool> bold(side.size(), false);
  EventTable(page, events, side, bold);

  const int bodyStart = static_cast<int>(text.lines.size());
  AddBody(text, page.firstDay, [&page](LineBuilder& line, int hour) {
    const auto h = static_cast<size_t>(hour);
    line.Put(kSunColumn, GhaText(page.sun.hours[h].gha));
    line.Put(kSunColumn + kSunDecOffset, DeclinationText(page.sun.hours[h].dec));
    const AlmanacMoonHour& moon = page.moon.hours[h];
    line.Put(kMoonColumn, GhaText(moon.gha));
    line.Put(kMoonColumn + kMoonVOffset, Arcminutes(moon.v, 4, false));
    line.Put(kMoonColumn + kMoonDecOffset, DeclinationText(moon.dec));
    line.Put(kMoonColumn + kMoonDOffset, Arcminutes(moon.d, 5, true));
    line.Put(kMoonColumn + kMoonHpOffset, Arcminutes(moon.hp, 4, false));
  });
  Overlay(text, bodyStart, kEventColumn, side, bold);

  LineBuilder foot;
  foot.Put(kSunColumn, Join({"SD ", Arcminutes(page.sun.sd, 4, false), "   d ", Arcminutes(page.sun.d, 4, true)}));
  std::string moonSd = "SD";
  for (const double sd : page.moon.sd) moonSd += Join({" ", Arcminutes(sd, 4, false)});
  foot.Put(kMoonColumn, moonSd);
  text.lines.push_back({foot.Text(), {}, false});
  text.lines.push_back({});
  bool computed = false;
  for (const AlmanacLatitudeEvents& at : events.latitudes) computed = computed || at.sunrise.kind != AlmanacEventKind::kNotComputed;
  text.lines.push_back({std::string(computed ? kMarksKey : kNoEventsKey), {}, false});
  if (computed) text.lines.push_back({std::string(kMoreMarksKey), {}, false});
  text.lines.push_back({std::string(kTimesNote), {}, false});
  text.lines.push_back({DeltaTText(page), {}, false});
  text.ruleWidth = kEventColumn - 2;

  AddRules(text, bodyStart, {kSunColumn - 1, kMoonColumn - 2, kEventColumn - 2});
  return text;
}

}  // namespace

int DisplayWidth(std::string_view text) {
  int width = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

std::string GhaText(double degrees) {
  std::string text;
  FormatNavigationAngle(degrees, 1, kAngleWidth, text);
  return text;
}

std::string DeclinationText(double degrees) {
  std::string angle;
  FormatNavigationAngle(std::fabs(degrees), 1, kAngleWidth, angle);
  if (angle.find('*') != std::string::npos) return std::string(kAngleWidth, '*');
  return Join({degrees < 0.0 ? "S" : "N", std::string_view(angle).substr(1)});
}

std::string TimeText(double hours) {
  if (!std::isfinite(hours) || hours < 0.0 || hours > 24.0) return "**:**";
  const int minutes = static_cast<int>(std::lround(hours * kMinutesPerHour));
  return Join({TwoDigits(minutes / 60), ":", TwoDigits(minutes % 60)});
}

std::string EventText(const AlmanacEvent& event) {
  switch (event.kind) {
    case AlmanacEventKind::kAt: return TimeText(event.hours);
    case AlmanacEventKind::kAboveAllDay: return std::string(kAboveMark);
    case AlmanacEventKind::kBelowAllDay: return std::string(kBelowMark);
    case AlmanacEventKind::kTwilightAllNight: return std::string(kAllNightMark);
    case AlmanacEventKind::kNoneThisDay: return std::string(kNoEventMark);
    case AlmanacEventKind::kNotComputed: break;
  }
  return std::string(kNotComputedMark);
}

std::array<TextPage, 2> ComposeAlmanacPages(const AlmanacPage& page, const AlmanacEvents& events) {
  return {LeftPage(page), RightPage(page, events)};
}

}  // namespace astrotab
