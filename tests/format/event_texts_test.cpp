#include "format/event_texts.h"

#include <gtest/gtest.h>

#include <limits>

namespace astrotab {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DayMarkTest, MarksTheDateOfAnEvent) {
  struct Case {
    double hours;
    char mark;
  };
  const Case cases[] = {
      {-48.0, '<'}, {-30.0, '<'}, {-24.0, 'p'}, {-0.5, 'p'}, {0.0, ' '},  {23.99, ' '},  {24.0 + 10.0 / 60.0, 'f'},
      {47.9, 'f'},  {48.0, '>'},  {71.9, '>'},  {72.0, ' '}, {-48.1, ' '}, {-1e300, ' '}, {1e300, ' '},
      {kNaN, ' '},  {std::numeric_limits<double>::infinity(), ' '},
  };
  for (const auto& c : cases) EXPECT_EQ(DayMark(c.hours), c.mark) << c.hours;
}

TEST(HoursMinutesTextTest, ClockTimeToTheMinute) {
  EXPECT_EQ(HoursMinutesText(6.0 + 5.0 / 60.0), " 6 05");
  EXPECT_EQ(HoursMinutesText(13.5), "13 30");
  EXPECT_EQ(HoursMinutesText(-0.5), "23 30");       // the previous date's clock
  EXPECT_EQ(HoursMinutesText(25.2), " 1 12");       // the next date's clock
  EXPECT_EQ(HoursMinutesText(23.9999), " 0 00");    // rounds up to the full day: the next day's 0 h
  EXPECT_EQ(HoursMinutesText(23.0 + 59.49 / 60.0), "23 59");
}

// The mark belongs to the minute the text shows.
TEST(EventClockTextTest, MarkOfTheRoundedMinute) {
  constexpr double kMidnight = 2447892.5 + 0.25;  // 0 h zone time at zone -6
  struct Case {
    double minutes;  // after the midnight
    char mark;
    const char* text;
  };
  const Case cases[] = {
      {0.0, ' ', " 0 00"},          {1439.4, ' ', "23 59"},        {1439.6, 'f', " 0 00"},
      {-0.4, ' ', " 0 00"},         {-0.6, 'p', "23 59"},          {1440.0 + 61.0, 'f', " 1 01"},
      {-1440.0 - 30.0, '<', "23 30"}, {2 * 1440.0 + 5.0, '>', " 0 05"},
  };
  for (const auto& c : cases) {
    const EventClock clock = EventClockText(kMidnight + c.minutes / 1440.0, kMidnight);
    EXPECT_EQ(clock.mark, c.mark) << c.minutes;
    EXPECT_EQ(clock.text, c.text) << c.minutes;
  }
}

TEST(AltitudeAndAzimuthTextTest, RoundedThenCut) {
  EXPECT_EQ(AltitudeText(45.3), "45");
  EXPECT_EQ(AltitudeText(5.2), " 5");
  EXPECT_EQ(AltitudeText(89.6), "90");
  EXPECT_EQ(AltitudeText(-1.9), "-2");
  EXPECT_EQ(AltitudeText(-2.0), "--");
  EXPECT_EQ(AltitudeText(-40.0), "--");
  EXPECT_EQ(AzimuthText(123.4), "123");
  EXPECT_EQ(AzimuthText(45.0), " 45");
  EXPECT_EQ(AzimuthText(359.7), "360");
  EXPECT_EQ(AzimuthText(kNaN), "***");
}

}  // namespace

}  // namespace astrotab
