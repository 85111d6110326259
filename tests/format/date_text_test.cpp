// Dates as people write them, against Julian dates worked by hand from
// 2000 January 1.5 = JD 2451545.0 and the day counts of the months.

#include "format/date_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace astrotab {

namespace {

constexpr double kNow = 2461389.75;  // any instant
constexpr double kHour = 1.0 / 24.0;
constexpr double kMinute = kHour / 60.0;
constexpr double kSecond = kMinute / 60.0;

TEST(DateText, CalendarDatesAndTimes) {
  const struct {
    const char* text;
    double jd;
    DateForm form;
  } cases[] = {
      {"2000-01-01", 2451544.5, DateForm::kIso},
      {"2000-01-01T12:00", 2451545.0, DateForm::kIso},
      {"1990-01-01", 2447892.5, DateForm::kIso},  // 3653 days (3 leap days) before 2000
      {"2027-03-15", 2461479.5, DateForm::kIso},  // 2451544.5 + 9935 (27 years, 7 leap days, Jan 31 + Feb 28 + 14)
      {"2027-03-15 18:30", 2461479.5 + 18 * kHour + 30 * kMinute, DateForm::kIso},
      {"2027-03-15T18:30:05", 2461479.5 + 18 * kHour + 30 * kMinute + 5 * kSecond, DateForm::kIso},
      {"2027-03-15T18:30:05.25", 2461479.5 + 18 * kHour + 30 * kMinute + 5.25 * kSecond, DateForm::kIso},
      {"  2024-02-29  ", 2460369.5, DateForm::kIso},  // a leap day
      {"1961-01-01", 2437300.5, DateForm::kIso},
      {"2059-12-31", 2473458.5, DateForm::kIso},  // 2060 January 1 is 21915 days (15 leap days) after 2000
      {"0001-01-01", 1721425.5, DateForm::kIso},  // the first day of the Gregorian era
      // The numbers of the tables.
      {"2447892.5", 2447892.5, DateForm::kJulianDate},
      {"900101.12", 2447893.0, DateForm::kCalendar},
      {"900101", 2447892.5, DateForm::kCalendar},
      {"1.5", 1.0 + 50 * kHour, DateForm::kDayCount},  // .5 is .hhmmss: 50 hours
  };
  for (const auto& c : cases) {
    const auto date = ParseDateText(c.text, kNow);
    ASSERT_TRUE(date.has_value()) << c.text;
    EXPECT_NEAR(date->jd, c.jd, 1e-9) << c.text;
    EXPECT_EQ(date->form, c.form) << c.text;
    EXPECT_FALSE(date->zoneHours.has_value()) << c.text;
  }
}

TEST(DateText, ZonesAreReturnedApart) {
  const struct {
    const char* text;
    double zone;
  } cases[] = {
      {"2027-03-15T18:42:10Z", 0.0}, {"2027-03-15T18:42+05:30", 5.5}, {"2027-03-15T18:42-0430", -4.5},
      {"2027-03-15 18:42 +05", 5.0}, {"2027-03-15T18:42+05:45", 5.75}, {"2027-03-15T18:42+14:00", 14.0},
  };
  for (const auto& c : cases) {
    const auto date = ParseDateText(c.text, kNow);
    ASSERT_TRUE(date.has_value()) << c.text;
    ASSERT_TRUE(date->zoneHours.has_value()) << c.text;
    EXPECT_EQ(*date->zoneHours, c.zone) << c.text;
  }
  // The time is the one written, not moved by the zone.
  EXPECT_NEAR(ParseDateText("2027-03-15T18:30+05:30", kNow)->jd, 2461479.5 + 18.5 * kHour, 1e-9);
}

TEST(DateText, NowIsTheInstantGiven) {
  for (const char* text : {"now", " NOW ", "Now"}) {
    const auto date = ParseDateText(text, kNow);
    ASSERT_TRUE(date.has_value()) << text;
    EXPECT_EQ(date->jd, kNow);
    EXPECT_EQ(date->zoneHours, 0.0);
  }
  // The clock's own instant lies in this century.
  EXPECT_GT(JulianDateNow(), 2451544.5);
  EXPECT_LT(JulianDateNow(), 2488069.5);
}

TEST(DateText, WhatIsNoDate) {
  for (const char* text :
       {"", "  ", "2027-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "2027-3-15", "27-03-15", "2027-03-15T24:00",
        "2027-03-15T18:60", "2027-03-15T18:30:60", "2027-03-15T18", "2027-03-15T18:30:", "2027-03-15T18:30:05.",
        "2027-03-15T18:30+5", "2027-03-15T18:30+05:10", "2027-03-15T18:30+15:00", "2027-03-15X18:30",
        "2027-03-15T18:30 junk", "0000-01-01", "nan", "inf", "1e400", "0x10", "twelve", "2027-03-15-", "now please"}) {
    EXPECT_FALSE(ParseDateText(text, kNow).has_value()) << "[" << text << "]";
  }
  EXPECT_FALSE(ParseDateText("now", std::nan("")).has_value());
}

// After a date written in full the interval is a plain number of days.
TEST(DateText, IntervalAfterAFullDateIsDays) {
  EXPECT_EQ(IntervalInDays(0.5, DateForm::kIso), 0.5);
  EXPECT_EQ(IntervalInDays(1.25, DateForm::kIso), 1.25);
}

}  // namespace

}  // namespace astrotab
