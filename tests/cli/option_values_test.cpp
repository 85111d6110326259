// The option values as people write them: each text and the value it means
// (a hand conversion), and texts that mean none.

#include "cli/option_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace astrotab {

namespace {

struct Reading {
  const char* text;
  double value;
};

template <class Reader>
void ExpectReadings(Reader read, const std::vector<Reading>& readings, double tolerance) {
  for (const Reading& r : readings) {
    const auto got = read(r.text);
    ASSERT_TRUE(got.value.has_value()) << r.text << ": " << got.error;
    EXPECT_NEAR(*got.value, r.value, tolerance) << r.text;
  }
}

template <class Reader>
void ExpectRefused(Reader read, const std::vector<const char*>& texts) {
  for (const char* text : texts) {
    const auto got = read(text);
    EXPECT_FALSE(got.value.has_value()) << text;
    EXPECT_FALSE(got.error.empty()) << text;
  }
}

TEST(OptionValuesTest, Latitudes) {
  ExpectReadings(ReadLatitude,
                 {{"40", 40.0}, {"-33.9", -33.9}, {"+12", 12.0}, {"40n", 40.0}, {"40.5 S", -40.5},
                  {"40 30.5 N", 40.0 + 30.5 / 60.0}, {"40:30:15S", -(40.0 + 30.0 / 60.0 + 15.0 / 3600.0)},
                  {"N40 30", 40.5}, {"s 12 06", -12.1}, {"40°30'", 40.5}, {"40°30'36\"n", 40.51}, {" 90 ", 90.0},
                  {"-90", -90.0}, {"0", 0.0}},
                 1e-12);
  ExpectRefused(ReadLatitude, {"", "n", "N", "90.0001", "-91", "40 30 15 10", "40.5 30", "40 60", "40 30 60", "--40",
                               "-40s", "40e", "40x", "1e2", "nan", "inf", "40,5", "0x10", "40 n s"});
}

TEST(OptionValuesTest, Longitudes) {
  ExpectReadings(ReadLongitude,
                 {{"-90", -90.0}, {"90w", -90.0}, {"151.2", 151.2}, {"151 12 E", 151.2}, {"0 07 39 W", -0.1275},
                  {"E 8 32.5", 8.0 + 32.5 / 60.0}, {"360", 360.0}, {"-360", -360.0}},
                 1e-12);
  ExpectRefused(ReadLongitude, {"", "90n", "40s", "361", "-360.5", "w"});
}

TEST(OptionValuesTest, Steps) {
  ExpectReadings(ReadStepDays,
                 {{"30m", 30.0 / 1440.0}, {"1h", 1.0 / 24.0}, {"90s", 90.0 / 86400.0}, {"1d", 1.0}, {"1.5d", 1.5},
                  {"0.25", 0.25}, {"-1d", -1.0}, {"-6h", -0.25}, {"+2", 2.0}, {"0", 0.0}, {"365250", 365250.0}},
                 1e-15);
  ExpectRefused(ReadStepDays, {"", "m", "5x", "1e3", "1 h", "h1", "1hh", "--1", "365251", "1.2.3", "nan"});
}

TEST(OptionValuesTest, Zones) {
  ExpectReadings(ReadZoneHours,
                 {{"-6", -6.0}, {"5.5", 5.5}, {"5.75", 5.75}, {"+05:30", 5.5}, {"-0345", -3.75}, {"+05", 5.0},
                  {"Z", 0.0}, {"0", 0.0}, {"14", 14.0}, {"-14", -14.0}, {"+12:45", 12.75}},
                 0.0);
  ExpectRefused(ReadZoneHours, {"", "5.2", "15", "-14.25", "+14:15", "+05:20", "+5:30", "UTC", "5h", "+05:3"});
}

TEST(OptionValuesTest, CountsAndNumbers) {
  EXPECT_EQ(ReadCount("1").value, 1);
  EXPECT_EQ(ReadCount("100000").value, 100000);
  EXPECT_EQ(ReadCount("+24").value, 24);
  ExpectRefused(ReadCount, {"", "0", "-1", "100001", "1.0", "2.5", "1e3", "99999999999999999999", "x"});
  const auto temperature = [](const char* text) { return ReadDecimalWithin(text, -90.0, 60.0, "the temperature"); };
  ExpectReadings(temperature, {{"-5", -5.0}, {"21.5", 21.5}, {"60", 60.0}}, 0.0);
  ExpectRefused(temperature, {"", "61", "-90.5", "1e1", "nan", "inf", "20C"});
  EXPECT_EQ(ReadDecimalWithin("61", -90.0, 60.0, "the temperature").error,
            "the temperature must be a decimal number from -90 to 60");
  EXPECT_EQ(ReadYear("2027").value, 2027);
  ExpectRefused(ReadYear, {"", "20 27", "2027.0", "MMXXVII", "99999"});
}

}  // namespace

}  // namespace astrotab
