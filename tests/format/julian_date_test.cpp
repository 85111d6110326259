#include "format/julian_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace astrotab {

namespace {

// A start date's Julian date.
double Convert(double value) { return ToJulianDate(value).jd; }

constexpr double kHour = 1.0 / 24.0;
constexpr double kMinute = 1.0 / 1440.0;
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kTolerance = 1e-9;  // days; far below the 1e-6 of a packed second

struct CalendarCase {
  double packed;
  double julianDate;  // hand-calculated (2000 Jan 1.5 = 2451545.0 and day counts)
};

TEST(ToJulianDateTest, PackedCalendarDates) {
  const CalendarCase cases[] = {
      {900101.0, 2447892.5},                                         // 1990 Jan 1, 0h
      {900101.12, 2447893.0},                                        // .12 is 12h
      {100101.0, 2455197.5},                                         // year 10 is 2010
      {991231.0, 2451543.5},                                         // 1999 Dec 31
      {500101.0, 2433282.5},                                         // 50 is 1950
      {491231.0, 2451544.5 + 49 * 365 + 13 + 364},                   // 49 is 2049 (13 leap days 2000-2048)
      {900231.0, 2447892.5 + 31 + 28 + 2},                           // Feb 31 runs on to Mar 3
      {900101.123456, 2447892.5 + 12 * kHour + 34 * kMinute + 56 * kSecond},
      {900101.95, 2447892.5 + 0.95},                                 // above .9: a decimal fraction
      {1000.0, 2451544.5 + 273},                                     // 2000, month 10, day 0 = Sep 30
      {-900101.12, 2447892.5 - 12 * kHour},                          // the sign stays on the hours
  };
  for (const auto& c : cases) {
    const TypedDate date = ToJulianDate(c.packed);
    EXPECT_NEAR(date.jd, c.julianDate, kTolerance) << c.packed;
    EXPECT_EQ(date.form, DateForm::kCalendar) << c.packed;
  }
}

TEST(ToJulianDateTest, EveryCalendarDayOfThePackedRangeRoundTrips) {
  // Consecutive days give consecutive Julian dates, and FromJulianDate gives
  // the day back: two independent algorithms agreeing over 1950-2049.
  const int monthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  double expected = 2433282.5;  // 1950 Jan 1
  for (int year = 1950; year <= 2049; ++year) {
    for (int month = 1; month <= 12; ++month) {
      const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
      const int length = monthLengths[month - 1] + (month == 2 && leap ? 1 : 0);
      for (int day = 1; day <= length; ++day) {
        const double packed = (year % 100) * 10000.0 + month * 100.0 + day;
        if (packed <= 999.0) {  // 2000 Jan 1 to 9 cannot be typed in packed form
          expected += 1.0;
          continue;
        }
        ASSERT_EQ(Convert(packed), expected) << packed;
        int16_t y = 0, m = 0, d = 0;
        std::array<char, 3> name{};
        double hours = -1.0;
        FromJulianDate(expected, y, m, d, name, hours);
        ASSERT_EQ(y, year);
        ASSERT_EQ(m, month);
        ASSERT_EQ(d, day);
        ASSERT_EQ(std::string(name.data(), 3), std::string(MonthNames.substr(3 * (month - 1), 3)));
        ASSERT_EQ(hours, 0.0);
        expected += 1.0;
      }
    }
  }
}

TEST(ToJulianDateTest, IntervalAfterJulianStartIsDays) {
  const TypedDate start = ToJulianDate(2447892.5);
  EXPECT_EQ(start.jd, 2447892.5);
  EXPECT_EQ(start.form, DateForm::kJulianDate);
  EXPECT_EQ(IntervalInDays(0.5, start.form), 0.5);
  EXPECT_EQ(IntervalInDays(0.003, start.form), 0.003);
  EXPECT_EQ(IntervalInDays(101.0, start.form), 101.0);  // the packed 2000 Jan 1 is only days
  EXPECT_EQ(IntervalInDays(0.95, start.form), 0.95);
  EXPECT_EQ(IntervalInDays(-0.01, start.form), 0.01);  // its magnitude
}

TEST(ToJulianDateTest, IntervalAfterCalendarStartIsDaysAndHhmmss) {
  struct Case {
    double interval;
    double days;
  };
  const Case cases[] = {
      {0.5, 50 * kHour},  {0.01, kHour}, {0.003, 30 * kMinute}, {1.0, 1.0},         {0.95, 0.95},
      {-0.01, -kHour},    {-1.0, 1.0},   {101.0, 101.0},        {2.000030, 2 + 30 * kSecond},
      {0.9, 90 * kHour},  // .9 itself is .hhmmss
      {0.000005, 5 * kSecond},  // a fraction from 1e-7 up is .hhmmss
      {0.00000005, 0.00000005},  // below 1e-7: a decimal fraction
  };
  for (const DateForm form : {DateForm::kCalendar, DateForm::kDayCount}) {
    for (const auto& c : cases) EXPECT_NEAR(IntervalInDays(c.interval, form), c.days, kTolerance) << c.interval;
  }
}

// The start date's form alone decides: a small start date is a day count
// whatever was converted before.
TEST(ToJulianDateTest, ConversionsKeepNoHistory) {
  EXPECT_EQ(ToJulianDate(2447892.5).form, DateForm::kJulianDate);
  const TypedDate small = ToJulianDate(0.5);
  EXPECT_NEAR(small.jd, 50 * kHour, kTolerance);
  EXPECT_EQ(small.form, DateForm::kDayCount);
  EXPECT_EQ(IntervalInDays(1000.0, DateForm::kJulianDate), 2451544.5 + 273);  // a date, even as an interval
}

TEST(ToJulianDateTest, AbsurdValues) {
  EXPECT_EQ(Convert(1e300), 1e300);
  EXPECT_EQ(ToJulianDate(1e300).form, DateForm::kJulianDate);
  EXPECT_EQ(IntervalInDays(0.5, ToJulianDate(1e300).form), 0.5);  // 1e300 counted as a Julian date
  EXPECT_EQ(Convert(2e9), 2e9);
  EXPECT_EQ(Convert(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Convert(-std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
  // NaN converts to NaN, and an interval after it is read as after a day count.
  const TypedDate nan = ToJulianDate(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(nan.jd));
  EXPECT_NEAR(IntervalInDays(0.5, nan.form), 50 * kHour, kTolerance);
  EXPECT_TRUE(std::isnan(IntervalInDays(std::numeric_limits<double>::quiet_NaN(), DateForm::kJulianDate)));
  // Months, days and hours beyond their ranges run on through the formulas.
  // 999999: 1999, month 99, day 99, worked through the day-count formula by hand.
  EXPECT_EQ(Convert(999999.0), 2454256.5);
  EXPECT_NEAR(Convert(998.595999), 998 + 59 * kHour + 59 * kMinute + 99 * kSecond, kTolerance);
}

struct CalendarDate {
  double jd;
  int16_t year;
  int16_t month;
  int16_t day;
  const char* monthName;
  double hours;
};

TEST(FromJulianDateTest, KnownDates) {
  const CalendarDate cases[] = {
      {2447892.5, 1990, 1, 1, "Jan", 0.0},
      {2451545.0, 2000, 1, 1, "Jan", 12.0},
      {2451603.5, 2000, 2, 29, "Feb", 0.0},    // a leap day of a 400-year century
      {2415079.5, 1900, 3, 1, "Mar", 0.0},     // 1900 had no Feb 29
      {2415078.75, 1900, 2, 28, "Feb", 6.0},
      {2448275.5, 1991, 1, 19, "Jan", 0.0},    // the last date of the tables
      {2447875.5, 1989, 12, 15, "Dec", 0.0},   // the first
      {0.0, -4713, 11, 24, "Nov", 12.0},       // the origin, in the proleptic Gregorian calendar
      {2451817.5 + 0.75, 2000, 9, 30, "Sep", 18.0},
  };
  for (const auto& c : cases) {
    int16_t year = 0, month = 0, day = 0;
    std::array<char, 3> name{};
    double hours = -1.0;
    FromJulianDate(c.jd, year, month, day, name, hours);
    EXPECT_EQ(year, c.year) << c.jd;
    EXPECT_EQ(month, c.month) << c.jd;
    EXPECT_EQ(day, c.day) << c.jd;
    EXPECT_EQ(std::string(name.data(), 3), c.monthName) << c.jd;
    EXPECT_NEAR(hours, c.hours, 1e-6) << c.jd;
  }
}

TEST(FromJulianDateTest, JustBeforeMidnightIsTheEarlierDay) {
  int16_t year = 0, month = 0, day = 0;
  std::array<char, 3> name{};
  double hours = 0.0;
  FromJulianDate(2451544.5 - 0.1 * kSecond, year, month, day, name, hours);
  EXPECT_EQ(year, 1999);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
  EXPECT_LT(hours, 24.0);
  EXPECT_GT(hours, 24.0 - 0.2 / 3600.0);
}

TEST(FromJulianDateTest, MonthNames) {
  const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  double jd = 2447892.5;  // 1990 Jan 1
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 0; m < 12; ++m) {
    int16_t year = 0, month = 0, day = 0;
    std::array<char, 3> name{};
    double hours = 0.0;
    FromJulianDate(jd + 14, year, month, day, name, hours);
    EXPECT_EQ(month, m + 1);
    EXPECT_EQ(day, 15);
    EXPECT_EQ(std::string(name.data(), 3), names[m]);
    jd += lengths[m];
  }
}

TEST(FromJulianDateTest, UnconvertibleDatesAreFlagged) {
  const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          1e300,
                          -1e300,
                          2e9,
                          5e8,
                          -5e8,
                          13689325.5};  // 32768 Jan 1: the year leaves 16 bits
  for (const double jd : cases) {
    int16_t year = 0, month = 0, day = 0;
    std::array<char, 3> name{};
    double hours = 0.0;
    FromJulianDate(jd, year, month, day, name, hours);
    EXPECT_EQ(year, kInvalidDateField) << jd;
    EXPECT_EQ(month, kInvalidDateField) << jd;
    EXPECT_EQ(day, kInvalidDateField) << jd;
    EXPECT_EQ(std::string(name.data(), 3), "***") << jd;
    EXPECT_TRUE(std::isnan(hours)) << jd;
  }
}

TEST(FromJulianDateTest, LastConvertibleYear) {
  int16_t year = 0, month = 0, day = 0;
  std::array<char, 3> name{};
  double hours = 0.0;
  FromJulianDate(13689325.5 - 1.0, year, month, day, name, hours);
  EXPECT_EQ(year, 32767);
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 31);
}

TEST(FromJulianDateTest, NegativeDatesStayInBounds) {
  // Before the origin the algorithm gives no true calendar date, but every
  // result stays bounded and a month outside 1-12 gets no name.
  int unnamed = 0;
  for (double jd = -1e7; jd < 0.0; jd += 97.3) {
    int16_t year = 0, month = 0, day = 0;
    std::array<char, 3> name{};
    double hours = 0.0;
    FromJulianDate(jd, year, month, day, name, hours);
    ASSERT_NE(year, kInvalidDateField) << jd;
    ASSERT_GT(hours, -24.0) << jd;
    ASSERT_LT(hours, 24.0) << jd;
    ASSERT_LT(std::abs(day), 1000) << jd;
    if (month < 1 || month > 12) {
      ASSERT_EQ(std::string(name.data(), 3), "***") << jd;
      ++unnamed;
    }
  }
  EXPECT_GT(unnamed, 0);  // the guard is needed
}

}  // namespace

}  // namespace astrotab
