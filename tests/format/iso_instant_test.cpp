// ISO 8601 texts of instants in a zone. The Julian dates are those of the
// calendar (2461416.5 is 2027 January 11, 0h UT).

#include "format/iso_instant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace astrotab {

namespace {

TEST(IsoInstantTest, TheTimeOfTheZone) {
  EXPECT_EQ(IsoInstantText(2461416.5, -6.0), "2027-01-10T18:00:00-06:00");
  EXPECT_EQ(IsoInstantText(2461416.5, 0.0), "2027-01-11T00:00:00+00:00");
  EXPECT_EQ(IsoInstantText(2461416.5, 5.75), "2027-01-11T05:45:00+05:45");
  EXPECT_EQ(IsoInstantText(2461416.5, -3.5), "2027-01-10T20:30:00-03:30");
  EXPECT_EQ(IsoInstantText(2447892.5 + 0.25 + 30.0 / 86400.0, 0.0), "1990-01-01T06:00:30+00:00");
}

TEST(IsoInstantTest, RoundedToTheSecondIntoTheNextDay) {
  // 23:59:59.6 of 1999 December 31 is 2000 January 1, 0h, to the second.
  EXPECT_EQ(IsoInstantText(2451544.5 - 0.4 / 86400.0, 0.0), "2000-01-01T00:00:00+00:00");
  EXPECT_EQ(IsoInstantText(2451544.5 - 0.6 / 86400.0, 0.0), "1999-12-31T23:59:59+00:00");
  // A leap day, and the day after it.
  EXPECT_EQ(IsoInstantText(2461830.5, 0.0), "2028-02-29T00:00:00+00:00");
  EXPECT_EQ(IsoInstantText(2461831.5 - 1.0 / 86400.0, 0.0), "2028-02-29T23:59:59+00:00");
  EXPECT_EQ(IsoInstantText(2461831.5, 0.0), "2028-03-01T00:00:00+00:00");
}

TEST(IsoInstantTest, NothingForAnInstantWithoutAYear) {
  EXPECT_EQ(IsoInstantText(NAN, 0.0), "");
  EXPECT_EQ(IsoInstantText(INFINITY, 0.0), "");
  EXPECT_EQ(IsoInstantText(1e300, 0.0), "");
  EXPECT_EQ(IsoInstantText(5373484.5, 0.0), "");  // 10000 January 1
  EXPECT_EQ(IsoInstantText(1721425.5, 0.0), "0001-01-01T00:00:00+00:00");
  EXPECT_EQ(IsoInstantText(1721425.5, -1.0), "");
  EXPECT_EQ(IsoInstantText(2461416.5, NAN), "");
}

TEST(IsoInstantTest, TheDateOfAnInstant) {
  EXPECT_EQ(IsoDateText(2461416.5), "2027-01-11");
  EXPECT_EQ(IsoDateText(2461416.4999), "2027-01-10");
  EXPECT_EQ(IsoDateText(2448275.5), "1991-01-19");
  EXPECT_EQ(IsoDateText(NAN), "");
}

}  // namespace

}  // namespace astrotab
