// The pieces of the Daily Configuration table: the position relative to the
// Sun on hand-made skies, the phase labels at their limits, the order by
// signed elongation, and the line layouts.

#include "menu/daily_configuration_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ephemeris/ephemeris_position.h"

namespace astrotab {

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kObliquity = 0.40909280420293637;

ConfigurationEntry At(double raDegrees, double decDegrees, int16_t body = kMars) {
  ConfigurationEntry entry;
  entry.body = body;
  entry.rightAscension = raDegrees * kDeg;
  entry.declination = decDegrees * kDeg;
  return entry;
}

// The equatorial place (degrees) of ecliptic longitude and latitude, with the
// obliquity the table uses for the Moon's latitude.
ConfigurationEntry FromEcliptic(double lambdaDegrees, double betaDegrees) {
  const double l = lambdaDegrees * kDeg;
  const double b = betaDegrees * kDeg;
  const double x = std::cos(b) * std::cos(l);
  const double y = std::cos(b) * std::sin(l) * std::cos(kObliquity) - std::sin(b) * std::sin(kObliquity);
  const double z = std::cos(b) * std::sin(l) * std::sin(kObliquity) + std::sin(b) * std::cos(kObliquity);
  double ra = std::atan2(y, x) / kDeg;
  if (ra < 0.0) ra += 360.0;
  return At(ra, std::asin(z) / kDeg, kMoon);
}

std::string Direction(const ConfigurationEntry& entry) { return std::string(entry.direction.data(), 2); }

struct SkyCase {
  double sunRa, sunDec, ra, dec;
  double elongation;  // signed, degrees (hand-calculated)
  double hours;       // hour-angle difference
  const char* direction;
};

TEST(RelativeToSun, SidesOfTheSunAndTheLettersNearIt) {
  const double near = std::acos(std::cos(2.0 * kDeg) * std::cos(5.0 * kDeg)) / kDeg;  // 5.38 deg
  const SkyCase cases[] = {
      {0.0, 0.0, 30.0, 0.0, -30.0, -2.0, "E "},    // east: larger right ascension
      {0.0, 0.0, 330.0, 0.0, 30.0, 2.0, "W "},     // west across 0h
      {350.0, 0.0, 10.0, 0.0, -20.0, -4.0 / 3.0, "E "},  // east across 0h
      {10.0, 0.0, 350.0, 0.0, 20.0, 4.0 / 3.0, "W "},
      {180.0, 0.0, 0.0, 0.0, 180.0, 12.0, "W "},   // opposite: west by the rule
      {0.0, 0.0, 2.0, 5.0, -near, -2.0 / 15.0, "N "},   // within 10 deg, mainly north
      {0.0, 0.0, 358.0, -5.0, near, 2.0 / 15.0, "S "},  // mainly south
      {0.0, 0.0, 5.0, -2.0, -std::acos(std::cos(5.0 * kDeg) * std::cos(2.0 * kDeg)) / kDeg, -1.0 / 3.0, "E "},
      {0.0, 0.0, 0.0, 12.0, 12.0, 0.0, "W "},      // due north but beyond 10 deg
      {0.0, 0.0, 0.0, 9.0, 9.0, 0.0, "N "},
  };
  for (const SkyCase& c : cases) {
    const ConfigurationEntry sun = At(c.sunRa, c.sunDec, kSun);
    ConfigurationEntry entry = At(c.ra, c.dec);
    RelativeToSun(sun, false, entry);
    EXPECT_NEAR(entry.elongation, c.elongation, 1e-9) << c.ra << " " << c.dec;
    EXPECT_NEAR(entry.hourAngleDifference, c.hours, 1e-12) << c.ra << " " << c.dec;
    EXPECT_EQ(Direction(entry), c.direction) << c.ra << " " << c.dec;
    EXPECT_EQ(entry.moonLongitudeDifference, 0.0);
  }
}

TEST(RelativeToSun, NorthAndSouthCountTheRightAscensionOnTheSky) {
  // At declination 60 the Sun's 4 deg of right ascension are 2 deg on the
  // sky: 3 deg of declination then outweigh them.
  const ConfigurationEntry sun = At(100.0, 60.0, kSun);
  ConfigurationEntry entry = At(104.0, 57.0);
  RelativeToSun(sun, false, entry);
  EXPECT_EQ(Direction(entry), "S ");
  entry = At(104.0, 61.5);
  RelativeToSun(sun, false, entry);
  EXPECT_EQ(Direction(entry), "E ");
}

TEST(RelativeToSun, BodyAtTheSunsPlace) {
  const ConfigurationEntry sun = At(123.456, -17.0, kSun);
  ConfigurationEntry entry = At(123.456, -17.0);
  RelativeToSun(sun, true, entry);
  EXPECT_EQ(entry.elongation, 0.0);
  EXPECT_EQ(entry.hourAngleDifference, 0.0);
  EXPECT_FALSE(std::isnan(entry.moonLongitudeDifference));
}

TEST(RelativeToSun, MoonLongitudeDifferenceFromTheEcliptic) {
  // The Sun at the equinox, on the ecliptic: the longitude difference is the
  // Moon's ecliptic longitude, whatever its latitude; negative east.
  const ConfigurationEntry sun = At(0.0, 0.0, kSun);
  struct Case {
    double lambda, beta, expected;
  };
  const Case cases[] = {{60.0, 5.0, -60.0}, {90.0, 0.0, -90.0},  {92.0, -4.0, -92.0}, {270.0, 5.1, 90.0},
                        {181.0, 2.0, 179.0}, {0.0, 4.0, 0.0}, {358.0, 0.0, 2.0},
                        // 2 deg west in longitude, but 5 deg south of the
                        // ecliptic where it climbs through the equator the
                        // Moon has the larger right ascension: the sign
                        // follows the right ascension.
                        {358.0, -5.0, -2.0}};
  for (const Case& c : cases) {
    ConfigurationEntry moon = FromEcliptic(c.lambda, c.beta);
    RelativeToSun(sun, true, moon);
    EXPECT_NEAR(moon.moonLongitudeDifference, c.expected, 1e-6) << c.lambda << " " << c.beta;
  }
}

TEST(MoonPhaseLabel, LimitsOfEveryLabel) {
  struct Case {
    double difference;
    const char* label;
  };
  const Case cases[] = {
      {0.0, "   (NEW)   "},       {3.0, "   (NEW)   "},       {-3.0, "   (NEW)   "},
      {3.001, " (CRESCENT)"},     {-45.0, " (CRESCENT)"},     {86.999, " (CRESCENT)"},
      {87.0, " (LAST QTR)"},      {90.0, " (LAST QTR)"},      {93.0, " (LAST QTR)"},
      {-87.0, "(FIRST QTR)"},     {-90.0, "(FIRST QTR)"},     {-92.0, "(FIRST QTR)"},
      {-93.0, "(FIRST QTR)"},     {-94.0, " (GIBBOUS) "},     {93.001, " (GIBBOUS) "},
      {176.999, " (GIBBOUS) "},   {177.0, "   (FULL)  "},     {-180.0, "   (FULL)  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoonPhaseLabel(c.difference), c.label) << c.difference;
    EXPECT_EQ(MoonPhaseLabel(c.difference).size(), 11u);
  }
}

std::array<int16_t, kConfigurationSize> OrderOf(std::array<double, kConfigurationSize> elongations) {
  std::array<ConfigurationEntry, kConfigurationSize> entries;
  for (size_t k = 0; k < entries.size(); ++k) entries[k].elongation = elongations[k];
  std::array<int16_t, kConfigurationSize> order{};
  SortByElongation(entries, order);
  return order;
}

TEST(SortByElongation, WestToEastAndStable) {
  using Order = std::array<int16_t, kConfigurationSize>;
  // The 1990 January 1 sky: Sun, Moon, Mercury, Venus, Mars, Jupiter,
  // Saturn, Uranus, Neptune.
  EXPECT_EQ(OrderOf({0.0, -46.3, -15.5, -26.0, 30.7, -174.9, -5.3, 4.6, -1.9}), (Order{4, 7, 0, 8, 6, 2, 3, 1, 5}));
  // Equal elongations keep list order.
  EXPECT_EQ(OrderOf({0.0, 10.0, 10.0, -10.0, -10.0, 0.0, 10.0, 0.0, -10.0}), (Order{1, 2, 6, 0, 5, 7, 3, 4, 8}));
  EXPECT_EQ(OrderOf({0.0, -1.0, -2.0, -3.0, -4.0, -5.0, -6.0, -7.0, -8.0}), (Order{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(OrderOf({0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0}), (Order{8, 7, 6, 5, 4, 3, 2, 1, 0}));
  // A value that is not a number ends the sort nonetheless.
  const Order withNan = OrderOf({0.0, kNaN, 5.0, -5.0, 1.0, kNaN, -1.0, 3.0, 2.0});
  Order seen{};
  for (int16_t k : withNan) ++seen[static_cast<size_t>(k)];
  EXPECT_EQ(seen, (Order{1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

ConfigurationEntry Venus() {
  ConfigurationEntry venus;
  venus.name = ToName8("VENUS");
  venus.body = kVenus;
  venus.rightAscension = (20.0 + 32.0 / 60.0 + 48.4 / 3600.0) * 15.0 * kDeg;
  venus.declination = -(16.0 + 58.92 / 60.0) * kDeg;
  venus.distance = 0.30763;
  venus.elongation = -26.03;
  venus.hourAngleDifference = -(1.0 + 47.9 / 60.0);
  venus.direction = {'E', ' '};
  venus.magnitude = -4.554;
  venus.diameter = 54.24;
  venus.fraction = 0.0999;
  return venus;
}

// Record columns 1 to 80 of a line, blank-padded.
std::string Padded(const Record& record) {
  std::string text = record.Text();
  text.resize(80, ' ');
  return text;
}

TEST(ConfigurationLine, PlanetLine) {
  EXPECT_EQ(ConfigurationLine(Venus()).Text(),
            " VENUS      20 32 48   -16 58.9    0.3076     - 1 48   E  26    -4.6   54    10");
}

TEST(ConfigurationLine, SunLineEndsAfterTheDistance) {
  ConfigurationEntry sun = Venus();
  sun.name = ToName8("SUN");
  sun.body = kSun;
  sun.distance = 0.98334;
  EXPECT_EQ(ConfigurationLine(sun).Text(), " SUN        20 32 48   -16 58.9    0.9833");
}

TEST(ConfigurationLine, MoonLineCarriesItsPhaseLabel) {
  ConfigurationEntry moon = Venus();
  moon.name = ToName8("MOON");
  moon.body = kMoon;
  moon.distance = 0.0025450;
  moon.magnitude = 100000000.0;  // no magnitude for the Moon: hidden by the label
  moon.diameter = 1883.06;
  moon.fraction = 0.1549;
  moon.moonLongitudeDifference = -46.24;
  EXPECT_EQ(ConfigurationLine(moon).Text(),
            " MOON       20 32 48   -16 58.9    0.0025     - 1 48   E  26   (CRESCENT)    15");
}

TEST(ConfigurationLine, LettersVanishAtZeroAndOneEighty) {
  struct Case {
    double elongation;
    const char* columns;  // record columns 56 to 60
  };
  const Case cases[] = {{0.0, "    0"},    {-0.49, "    0"}, {0.5, "E   1"},   {-1.2, "E   1"},
                        {179.49, "E 179"}, {-179.5, "  180"}, {180.0, "  180"}, {kNaN, " ****"}};
  for (const Case& c : cases) {
    ConfigurationEntry entry = Venus();
    entry.elongation = c.elongation;
    EXPECT_EQ(Padded(ConfigurationLine(entry)).substr(55, 5), c.columns) << c.elongation;
  }
}

TEST(ConfigurationLine, RoundingAndOversizedFields) {
  struct Case {
    double magnitude, diameter, fraction;
    const char* columns;  // record columns 65 to 79
  };
  const Case cases[] = {
      {-4.56, 63.5, 0.005, "-4.6   64     1"},  // halves away from zero
      {0.04, 9.49, 0.994999, " 0.0    9    99"},
      {8.0, 0.0, 1.0, " 8.0    0   100"},
      {-12.0, 99.5, 0.0, "****   **     0"},   // too wide for F4.1 and I2
      {kNaN, kNaN, kNaN, "****   **   ***"},
      {1e300, 1e300, 1e300, "****   **   ***"},
  };
  for (const Case& c : cases) {
    ConfigurationEntry entry = Venus();
    entry.magnitude = c.magnitude;
    entry.diameter = c.diameter;
    entry.fraction = c.fraction;
    EXPECT_EQ(Padded(ConfigurationLine(entry)).substr(64, 15), c.columns) << c.magnitude;
  }
}

}  // namespace

}  // namespace astrotab
