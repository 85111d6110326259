// The daily pages' layout: every line within its page, the two pages of three
// days, the fields' texts, and the hourly rows in order under their columns.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "almanac/almanac_layout.h"
#include "astrotab/almanac.h"
#include "astrotab/engine.h"
#include "format/date_text.h"

namespace astrotab {
namespace {

AlmanacPage PageOf(int year, int month, int day) {
  Engine engine(EditionSet::BuiltIn());
  AlmanacPage page;
  EXPECT_EQ(ComputeAlmanacPage(engine, JulianDateOfCalendarDay(year, month, day), page), Status::kOk);
  return page;
}

// Events of every kind, so that the widest texts stand in every column.
AlmanacEvents EveryKindOfEvent() {
  AlmanacEvents events;
  constexpr AlmanacEventKind kinds[] = {AlmanacEventKind::kAt,          AlmanacEventKind::kAboveAllDay,
                                        AlmanacEventKind::kBelowAllDay, AlmanacEventKind::kTwilightAllNight,
                                        AlmanacEventKind::kNoneThisDay, AlmanacEventKind::kNotComputed};
  for (size_t row = 0; row < events.latitudes.size(); ++row) {
    AlmanacLatitudeEvents& at = events.latitudes[row];
    at.latitude = kAlmanacLatitudes[row];
    const auto kind = [&](size_t k) { return AlmanacEvent{kinds[(row + k) % 6], 23.99}; };
    at.nauticalDawn = kind(0);
    at.civilDawn = kind(1);
    at.sunrise = kind(2);
    at.sunset = kind(3);
    at.civilDusk = kind(4);
    at.nauticalDusk = kind(5);
    for (size_t d = 0; d < kAlmanacDays; ++d) {
      at.moonrise[d] = kind(d);
      at.moonset[d] = kind(d + 3);
    }
  }
  return events;
}

TEST(AlmanacLayout, EveryLineFitsItsPage) {
  const AlmanacEvents events = EveryKindOfEvent();
  // A year's turn and a month's, the solstices.
  const int dates[][3] = {{1990, 1, 1}, {1990, 6, 20}, {1990, 1, 30}, {1990, 12, 30}, {1990, 12, 21}};
  for (const auto& date : dates) {
    const std::array<TextPage, 2> pages = ComposeAlmanacPages(PageOf(date[0], date[1], date[2]), events);
    EXPECT_EQ(pages[0].width, kLeftPageWidth);
    EXPECT_EQ(pages[1].width, kRightPageWidth);
    for (const TextPage& page : pages) {
      EXPECT_LE(page.lines.size(), static_cast<size_t>(kPageLineCount));
      EXPECT_LE(page.ruleWidth, page.width);
      for (const PageLine& line : page.lines) {
        EXPECT_LE(DisplayWidth(line.text), page.width) << date[0] << "-" << date[1] << "-" << date[2] << ": "
                                                       << line.text;
        for (const ColumnSpan& span : line.bold) EXPECT_LE(span.end, page.width);
      }
      for (const ColumnRule& rule : page.rules) {
        EXPECT_LT(rule.column, page.width);
        EXPECT_LT(rule.lastLine, static_cast<int>(page.lines.size()));
      }
    }
  }
}

TEST(AlmanacLayout, TitlesNameTheThreeDays) {
  const AlmanacEvents events = EveryKindOfEvent();
  EXPECT_EQ(ComposeAlmanacPages(PageOf(1990, 1, 1), events)[0].lines[0].text,
            "1990 January 1, 2, 3  (Monday, Tuesday, Wednesday)");
  EXPECT_EQ(ComposeAlmanacPages(PageOf(1990, 1, 30), events)[1].lines[0].text,
            "1990 January 30, 31, February 1  (Tuesday, Wednesday, Thursday)");
  EXPECT_EQ(ComposeAlmanacPages(PageOf(1990, 12, 31), events)[0].lines[0].text,
            "1990 December 31, 1991 January 1, 2  (Monday, Tuesday, Wednesday)");
}

// Every hour's figures stand on that hour's line, in order, under their
// columns: the Sun's GHA of the right page and Aries's of the left.
TEST(AlmanacLayout, HourlyRowsInOrder) {
  const AlmanacPage page = PageOf(1990, 3, 19);
  const std::array<TextPage, 2> pages = ComposeAlmanacPages(page, EveryKindOfEvent());
  for (int side = 0; side < 2; ++side) {
    int hour = 0;
    for (const PageLine& line : pages[static_cast<size_t>(side)].lines) {
      const std::string label = hour < kAlmanacHours ? "  " + std::string(hour % 24 < 10 ? "0" : "") +
                                                           std::to_string(hour % 24) + "  "
                                                     : std::string();
      if (hour >= kAlmanacHours || line.text.rfind(label, 0) != 0) continue;
      const auto h = static_cast<size_t>(hour);
      const std::string expected = side == 0 ? GhaText(page.ariesGha[h]) : GhaText(page.sun.hours[h].gha);
      EXPECT_EQ(line.text.substr(6, 8), expected) << "hour " << hour << ": " << line.text;
      ++hour;
    }
    EXPECT_EQ(hour, kAlmanacHours) << "page " << side;
  }
}

TEST(AlmanacLayout, FieldTexts) {
  struct AngleCase {
    double degrees;
    const char* gha;
    const char* dec;
  };
  const AngleCase angles[] = {
      {0.0, "  0 00.0", "N 0 00.0"},
      {359.99999, "  0 00.0", "********"},
      {5.2055, "  5 12.3", "N 5 12.3"},
      {-5.2055, "354 47.7", "S 5 12.3"},
      {23.436, " 23 26.2", "N23 26.2"},
      {-89.99999, "270 00.0", "S90 00.0"},
  };
  for (const AngleCase& c : angles) {
    EXPECT_EQ(GhaText(c.degrees), c.gha) << c.degrees;
    if (std::fabs(c.degrees) <= 90.0) {
      EXPECT_EQ(DeclinationText(c.degrees), c.dec) << c.degrees;
    }
  }
  EXPECT_EQ(DeclinationText(NAN), "********");

  struct TimeCase {
    double hours;
    const char* text;
  };
  const TimeCase times[] = {{0.0, "00:00"}, {5.5, "05:30"}, {12.991, "12:59"}, {23.999, "24:00"},
                            {-0.1, "**:**"}, {NAN, "**:**"}, {1e300, "**:**"}};
  for (const TimeCase& c : times) EXPECT_EQ(TimeText(c.hours), c.text) << c.hours;

  EXPECT_EQ(EventText({AlmanacEventKind::kAt, 6.25}), "06:15");
  EXPECT_EQ(EventText({AlmanacEventKind::kAboveAllDay, 0.0}), "  \u25A1  ");
  EXPECT_EQ(EventText({AlmanacEventKind::kBelowAllDay, 0.0}), "  \u25A0  ");
  EXPECT_EQ(EventText({AlmanacEventKind::kTwilightAllNight, 0.0}), "//// ");
  EXPECT_EQ(EventText({AlmanacEventKind::kNoneThisDay, 0.0}), "--:--");
  for (const AlmanacEventKind kind : {AlmanacEventKind::kAt, AlmanacEventKind::kAboveAllDay,
                                      AlmanacEventKind::kBelowAllDay, AlmanacEventKind::kTwilightAllNight,
                                      AlmanacEventKind::kNoneThisDay, AlmanacEventKind::kNotComputed}) {
    EXPECT_EQ(DisplayWidth(EventText({kind, 1.0})), 5);
  }
}

TEST(AlmanacLayout, DisplayWidthCountsCharacters) {
  EXPECT_EQ(DisplayWidth(""), 0);
  EXPECT_EQ(DisplayWidth("GHA"), 3);
  EXPECT_EQ(DisplayWidth("15\u00B000.0\u2032"), 8);
  EXPECT_EQ(DisplayWidth("\u25A1\u25A0"), 2);
}

}  // namespace
}  // namespace astrotab
