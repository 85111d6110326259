#include "format/angle_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "format/table_columns.h"

namespace astrotab {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::string Sexagesimal(double value, int16_t unit, int16_t signMode, int16_t leadDigits, int16_t decimals,
                        int16_t length) {
  std::string text = "garbage";
  FormatSexagesimal(value, unit, signMode, leadDigits, decimals, length, text);
  // The field held in place gives the same text wherever it has room.
  if (length <= FieldText::kCapacity) {
    EXPECT_EQ(SexagesimalField(value, {unit, signMode, leadDigits, decimals, length}).View(), text);
  }
  return text;
}

std::string Navigation(double value, int16_t mode, int16_t length = 8) {
  std::string text = "garbage";
  FormatNavigationAngle(value, mode, length, text);
  if (length <= FieldText::kCapacity) {
    EXPECT_EQ(NavigationAngleField(value, mode, length).View(), text);
  }
  return text;
}

struct SexagesimalCase {
  double value;
  int16_t unit, signMode, leadDigits, decimals, length;
  const char* expected;
};

TEST(FormatSexagesimalTest, Texts) {
  const double pi = std::numbers::pi;
  const SexagesimalCase cases[] = {
      // Hand-checked values.
      {13.75, 3, 0, 2, 0, 9, " 13 45 00"},
      {5.5, 4, 2, 3, 1, 13, " +  5 30 00.0"},
      {0.0, 4, 2, 3, 1, 13, "    0 00 00.0"},
      {-1.5, 3, 0, 2, 0, 9, " 22 30 00"},
      {24.0 - 0.4 / 3600.0, 3, 0, 2, 0, 9, "  0 00 00"},  // rounds up to the full day
      {12.0 + 59.0 / 60.0 + 59.9 / 3600.0, 3, 0, 2, -1, 5, "13 00"},
      {13.0, 3, 0, 2, -1, 5, "13 00"},
      {1.0, 1, 0, 2, 0, 9, "  3 49 11"},
      // Typical calls of the tables.
      {5.0 + 30.0 / 60.0 + 12.3456 / 3600.0, 3, 0, 2, 3, 14, "   5 30 12.346"},
      {-23.4392911, 4, 2, 3, 2, 14, " - 23 26 21.45"},
      {pi, 2, 0, 3, 1, 14, "   180 00 00.0"},
      {-pi / 2.0, 2, 0, 3, 1, 14, "   270 00 00.0"},
      {-0.1 * pi / 180.0, 2, 2, 3, 1, 14, "  -  0 06 00.0"},
      // Hand-calculated: units, signs and carries.
      {-pi / 12.0, 1, 0, 2, 0, 9, " 23 00 00"},   // -1 h of time in radians
      {-90.0, 4, 0, 3, 0, 10, " 270 00 00"},
      {-90.0, 7, 0, 3, 0, 10, " 270 00 00"},     // any other unit is degrees
      {-90.0, 3, 0, 3, 0, 10, "   6 00 00"},     // hours: -90 h is 6 h of the day
      {-5.5, 4, 1, 3, 1, 13, " -  5 30 00.0"},
      {5.5, 4, 1, 3, 1, 13, "    5 30 00.0"},  // signMode 1 shows no "+"
      {-1e-7, 4, 2, 3, 1, 13, "    0 00 00.0"},  // rounds to zero: no sign
      {59.0 / 60.0 + 59.96 / 3600.0, 3, 1, 2, 1, 11, "  1 00 00.0"},
      {1.0 / 60.0 - 1e-9, 3, 0, 2, 0, 9, "  0 01 00"},
      {12.0 + 0.64 / 3600.0, 3, 0, 2, 3, 13, " 12 00 00.640"},
      {360.0 - 1e-9, 4, 0, 3, 0, 10, "   0 00 00"},  // rounds up to the full turn
      {100.0, 3, 1, 2, 0, 10, "  ** 00 00"},          // signed: not brought into the day
      {1000.5, 3, 1, 2, 0, 10, "  ** 30 00"},         // the first field too wide
      {1000.5, 3, 1, 4, 0, 11, " 1000 30 00"},
      {7.0, 3, 0, 1, 0, 8, " 7 00 00"},
      {7.0, 3, 0, 1, 0, 7, "7 00 00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sexagesimal(c.value, c.unit, c.signMode, c.leadDigits, c.decimals, c.length), c.expected)
        << c.value << " unit " << c.unit << " sign " << c.signMode << " lead " << c.leadDigits << " dec "
        << c.decimals << " L " << c.length;
  }
}

TEST(FormatSexagesimalTest, AsterisksWhenTheTextCannotBeMade) {
  const SexagesimalCase cases[] = {
      {13.75, 3, 0, 2, 0, 3, "***"},
      {13.75, 3, 0, 2, 0, 41, "*****************************************"},
      {13.75, 3, 0, 0, 0, 9, "*********"},           // leadDigits below 1
      {13.75, 3, 0, 2, 3, 10, "**********"},          // fields need 12
      {13.75, 3, 2, 2, 0, 8, "********"},             // the sign column needs one more
      {13.75, 3, 0, 2, -1, 4, "****"},                // leadDigits + decimals + 4 > L
      {13.75, 3, 0, 2, 32767, 40, "****************************************"},
      {kNaN, 3, 0, 2, 0, 9, "*********"},
      {kNaN, 3, 2, 2, 0, 9, "*********"},
      {kInfinity, 3, 0, 2, 0, 9, "*********"},
      {-kInfinity, 4, 2, 3, 2, 14, "**************"},
      {1e300, 3, 0, 2, 0, 9, "*********"},            // turns beyond 32 bits
      {1e300, 2, 2, 3, 2, 14, "**************"},      // degrees beyond 32 bits
      {1e12, 3, 1, 30, 0, 40, "****************************************"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sexagesimal(c.value, c.unit, c.signMode, c.leadDigits, c.decimals, c.length), c.expected)
        << c.value << " L " << c.length;
  }
  EXPECT_EQ(Sexagesimal(13.75, 3, 0, 2, 0, 0), "");
  EXPECT_EQ(Sexagesimal(13.75, 3, 0, 2, 0, -5), "");
}

TEST(FormatSexagesimalTest, LargestWholeHoursThatFitThirtyTwoBits) {
  EXPECT_EQ(Sexagesimal(2147483647.0, 3, 1, 10, -1, 15), "  2147483647 00");
  EXPECT_EQ(Sexagesimal(-2147483647.0, 3, 1, 10, -1, 15), " -2147483647 00");
  EXPECT_EQ(Sexagesimal(2147483648.0, 3, 1, 10, -1, 15), "***************");
}

TEST(FormatSexagesimalTest, WholeSecondsNeverShowSixty) {
  // Every whole or tenth second of a day, shown to the tenth: the seconds
  // field stays below 60 and the text reads back as the value.
  for (int tenths = 0; tenths < 864000; tenths += 7) {
    const double hours = tenths / 36000.0;
    const std::string text = Sexagesimal(hours, 3, 0, 2, 1, 11);
    ASSERT_EQ(text.size(), 11u);
    const int h = std::stoi(text.substr(1, 2));
    const int m = std::stoi(text.substr(4, 2));
    const int s = std::stoi(text.substr(7, 2));
    const int t = text[10] - '0';
    ASSERT_EQ(text[9], '.');
    ASSERT_LT(m, 60) << text;
    ASSERT_LT(s, 60) << text;
    ASSERT_EQ(((h * 60 + m) * 60 + s) * 10 + t, tenths) << text;
  }
}

// Fields of one turn (right ascensions, times of day, sidereal time, the
// ecliptic longitude) that round up to the full turn show its start; signed
// fields (declinations, hour angles, latitudes) carry into their first field
// and do not wrap.
TEST(FormatSexagesimalTest, OneTurnWrapsSignedFieldsCarry) {
  const double pi = std::numbers::pi;
  const SexagesimalLayout kHoursMinutes{3, 0, 2, -1, 5};
  const SexagesimalLayout kRadiansAsTime{1, 0, 2, 0, 8};
  const SexagesimalLayout kSignedHoursMinutes{3, 2, 2, -1, 8};
  struct Case {
    double value;
    SexagesimalLayout layout;
    const char* expected;
  };
  const Case cases[] = {
      {24.0 - 0.0004 / 3600.0, kRightAscensionField, "   0 00 00.000"},
      {24.0 - 0.0006 / 3600.0, kRightAscensionField, "  23 59 59.999"},
      {-0.0004 / 3600.0, kRightAscensionField, "   0 00 00.000"},  // brought into the day, then rounded
      {23.9999999999, kCatalogRightAscensionField, "    0 00 00.0000"},
      {24.0 - 0.00004 / 3600.0, WithLength(kSiderealTimeField, 14), "  0 00 00.0000"},
      {24.0 - 0.4 / 3600.0, kTimeOfDayField, "  0 00 00"},
      {23.0 + 59.5 / 60.0, kHoursMinutes, " 0 00"},
      {23.0 + 59.49 / 60.0, kHoursMinutes, "23 59"},
      {2.0 * pi - 1e-9, kEclipticLongitudeField, "     0 00 00.0"},
      {2.0 * pi - 1e-9, kRadiansAsTime, " 0 00 00"},
      {90.0 - 1e-9, kDeclinationField, " + 90 00 00.00"},
      {-90.0 + 1e-9, kDeclinationField, " - 90 00 00.00"},
      {23.0 + 59.7 / 60.0, kSignedHoursMinutes, "  +24 00"},
      {-23.0 - 59.7 / 60.0, kSignedHoursMinutes, "  -24 00"},
      {pi / 2.0 - 1e-9, kEclipticLatitudeField, "  + 90 00 00.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSexagesimal(c.value, c.layout), c.expected) << c.value << " unit " << c.layout.unit;
  }
}

struct NavigationCase {
  double value;
  int16_t mode;
  int16_t length;
  const char* expected;
};

TEST(FormatNavigationAngleTest, Texts) {
  const NavigationCase cases[] = {
      {12.5, 1, 8, " 12 30.0"},
      {-0.5, 1, 8, "359 30.0"},
      {-12.5, 2, 8, "s12 30.0"},
      {-0.02, 3, 8, "- 0 01.2"},
      {0.0, 2, 8, "  0 00.0"},
      {0.0, 3, 8, "  0 00.0"},
      {-0.0001, 3, 8, "  0 00.0"},  // rounds to zero: no sign
      {0.0001, 2, 8, "  0 00.0"},
      {40.25, 2, 8, "n40 15.0"},
      {40.25, 3, 8, "+40 15.0"},
      {359.999, 1, 8, "359 59.9"},
      {359.9999, 1, 8, "  0 00.0"},  // rounds up to the full turn
      {720.5, 1, 8, "  0 30.0"},
      {23.0 + 59.96 / 60.0, 3, 8, "+24 00.0"},
      {100.0, 2, 8, "n** 00.0"},  // degrees wider than two columns
      {12.5, 1, 12, "     12 30.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Navigation(c.value, c.mode, c.length), c.expected) << c.value << " mode " << c.mode;
  }
}

// The hour angle of mode 1 is an angle of one turn; the declination and
// altitude of modes 2 and 3 and the location texts carry without wrapping.
TEST(FormatNavigationAngleTest, OneTurnWrapsSignedModesCarry) {
  const NavigationCase cases[] = {
      {360.0 - 0.0004, 1, 8, "  0 00.0"},
      {-0.0004, 1, 8, "  0 00.0"},
      {360.0 - 0.0009, 1, 8, "359 59.9"},
      {90.0 - 0.0004, 2, 8, "n90 00.0"},
      {-90.0 + 0.0004, 3, 8, "-90 00.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Navigation(c.value, c.mode, c.length), c.expected) << c.value << " mode " << c.mode;
  }
  double longitude = -180.0 + 0.0004;
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, 90.0 - 0.0004, longitudeText, latitudeText);
  EXPECT_EQ(longitudeText, "W 180 00.0");
  EXPECT_EQ(latitudeText, "N  90 00.0");
}

TEST(FormatNavigationAngleTest, Asterisks) {
  const NavigationCase cases[] = {
      {12.5, 1, 7, "*******"},
      {12.5, 1, 41, "*****************************************"},
      {12.5, 0, 8, "********"},
      {12.5, 4, 8, "********"},
      {kNaN, 1, 8, "********"},
      {kNaN, 3, 8, "********"},
      {kInfinity, 2, 8, "********"},
      {1e300, 1, 8, "********"},
      {1e300, 3, 10, "**********"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Navigation(c.value, c.mode, c.length), c.expected) << c.value << " mode " << c.mode;
  }
  EXPECT_EQ(Navigation(12.5, 1, 0), "");
}

TEST(FormatNavigationAngleTest, LongestText) {
  EXPECT_EQ(Navigation(12.5, 1, 40), std::string(32, ' ') + " 12 30.0");
}

struct LocationCase {
  double longitude;
  double latitude;
  double storedLongitude;
  const char* longitudeText;
  const char* latitudeText;
};

TEST(FormatLocationTest, Texts) {
  const LocationCase cases[] = {
      {-90.0, 40.0, -90.0, "W  90 00.0", "N  40 00.0"},
      {270.0, -33.5, -90.0, "W  90 00.0", "S  33 30.0"},
      {-270.0, 0.0008, 90.0, "E  90 00.0", "    0 00.0"},  // below 0.05': no letter
      {0.0, -0.0008, 0.0, "    0 00.0", "    0 00.0"},
      {180.0, 90.0, 180.0, "E 180 00.0", "N  90 00.0"},
      {-180.0, -90.0, -180.0, "W 180 00.0", "S  90 00.0"},
      {540.0, 100.0, 180.0, "E 180 00.0", "N 100 00.0"},  // only one turn taken off
      {-0.01, 0.0, -0.01, "W   0 00.6", "    0 00.0"},
      {12.345, 51.4769, 12.345, "E  12 20.7", "N  51 28.6"},
  };
  for (const auto& c : cases) {
    double longitude = c.longitude;
    std::string longitudeText = "x";
    std::string latitudeText = "y";
    FormatLocation(longitude, c.latitude, longitudeText, latitudeText);
    EXPECT_EQ(longitude, c.storedLongitude) << c.longitude;
    EXPECT_EQ(longitudeText, c.longitudeText) << c.longitude;
    EXPECT_EQ(latitudeText, c.latitudeText) << c.latitude;
  }
}

TEST(FormatLocationTest, AbsurdValuesGiveAsterisks) {
  double longitude = kNaN;
  std::string longitudeText;
  std::string latitudeText;
  FormatLocation(longitude, kInfinity, longitudeText, latitudeText);
  EXPECT_TRUE(std::isnan(longitude));
  EXPECT_EQ(longitudeText, "**********");
  EXPECT_EQ(latitudeText, "**********");
  longitude = 1e300;
  FormatLocation(longitude, -1e300, longitudeText, latitudeText);
  EXPECT_EQ(longitudeText, "**********");
  EXPECT_EQ(latitudeText, "**********");
}

TEST(DateTimeColumnsTest, Texts) {
  struct Case {
    double jd;
    const char* expected;
  };
  const Case cases[] = {
      {2447892.5, "2447892.50000  1990 Jan  1  0 00 00"},
      {2451545.25, "2451545.25000  2000 Jan  1 18 00 00"},
      {2448275.5 + 13.75 / 24.0, "2448276.07292  1991 Jan 19 13 45 00"},
      // Hours just below 24 that round up: 0 h of the next date.
      {2451544.5 - 0.1 / 86400.0, "2451544.50000  2000 Jan  1  0 00 00"},
      {2451544.5 - 0.6 / 86400.0, "2451544.49999  1999 Dec 31 23 59 59"},
      {0.0, "      0.00000 -4713 Nov 24 12 00 00"},
  };
  for (const auto& c : cases) {
    std::string text;
    DateTimeColumns(c.jd, text);
    EXPECT_EQ(text, c.expected) << c.jd;
  }
}

TEST(DateTimeColumnsTest, UnconvertibleDatesShowAsterisks) {
  // Year, month name, day and time all asterisks; the Julian date too, as
  // none of these fits F13.5.
  const double cases[] = {kNaN, kInfinity, 1e300, -1e300, 5e8, 13689325.5};
  for (const double jd : cases) {
    std::string text;
    DateTimeColumns(jd, text);
    EXPECT_EQ(text, "******************* ***************") << jd;
  }
}

}  // namespace

}  // namespace astrotab
