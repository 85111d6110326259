#include "format/number_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace astrotab {

namespace {

struct IntegerCase {
  int64_t value;
  int width;
  bool showPlus;
  const char* expected;
};

TEST(FormatIntegerTest, Fields) {
  const IntegerCase cases[] = {
      {5, 3, false, "  5"},
      {-12, 3, false, "-12"},
      {-123, 3, false, "***"},
      {1234, 3, false, "***"},
      {1990, 6, false, "  1990"},
      {0, 2, true, "+0"},
      {7, 3, true, " +7"},
      {-6, 3, true, " -6"},
      {99, 2, true, "**"},
      {100, 2, false, "**"},  // lineCount above 99 in the dialog
      {-32768, 6, false, "-32768"},
      {std::numeric_limits<int64_t>::min(), 20, false, "-9223372036854775808"},
      {std::numeric_limits<int64_t>::max(), 19, true, "*******************"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatInteger(c.value, c.width, c.showPlus), c.expected) << c.value << " I" << c.width;
    EXPECT_EQ(IntegerField(c.value, c.width, c.showPlus).View(), c.expected) << c.value << " I" << c.width;
  }
  EXPECT_EQ(FormatInteger(5, 0), "");
  EXPECT_EQ(FormatInteger(5, -3), "");
}

struct FixedCase {
  double value;
  int width;
  int decimals;
  bool showPlus;
  const char* expected;
};

TEST(FormatFixedTest, Fields) {
  const FixedCase cases[] = {
      {2447892.5, 13, 5, false, "2447892.50000"},
      {900101.0, 14, 6, false, " 900101.000000"},
      {40.0, 6, 2, true, "+40.00"},
      {-90.0, 7, 2, true, " -90.00"},
      {1.0, 9, 6, true, "+1.000000"},
      {12.345678, 12, 7, false, "  12.3456780"},
      {0.5, 5, 3, false, "0.500"},
      {0.5, 4, 3, false, ".500"},  // no room for the leading zero
      {-0.5, 4, 1, false, "-0.5"},
      {-0.5, 3, 1, false, "-.5"},
      {0.5, 5, 3, true, "+.500"},
      {0.5, 4, 3, true, "****"},
      {12.34, 5, 1, false, " 12.3"},
      {999.96, 5, 1, false, "*****"},  // rounds to 1000.0
      {999.94, 5, 1, false, "999.9"},
      {-0.0, 4, 1, true, "+0.0"},  // negative zero is zero
      {-0.0, 4, 1, false, " 0.0"},
      {-0.0004, 6, 3, false, "-0.000"},  // negative, though it rounds to zero
      // No decimals: the point stands (F3.0, F4.0).
      {45.3, 3, 0, false, "45."},
      {5.2, 3, 0, false, " 5."},
      {123.4, 4, 0, false, "123."},
      {45.0, 4, 0, false, " 45."},
      {0.3, 3, 0, false, " 0."},
      {1234.0, 4, 0, false, "****"},
      // Exact halves round away from zero; other values by their exact binary value.
      {0.125, 5, 2, false, " 0.13"},
      {-0.125, 5, 2, false, "-0.13"},
      {2.5, 2, 0, false, "3."},
      {-2.5, 3, 0, false, "-3."},
      {9.5, 3, 0, false, "10."},
      {9.75, 4, 1, false, " 9.8"},
      {99.75, 4, 1, false, "99.8"},
      {99.95, 4, 1, false, "****"},  // 99.9500000000000028: rounds up to 100.0
      {1.005, 5, 2, false, " 1.00"},  // 1.00499999999999989...
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals, c.showPlus), c.expected)
        << c.value << " F" << c.width << "." << c.decimals;
    EXPECT_EQ(FixedField(c.value, c.width, c.decimals, c.showPlus).View(), c.expected)
        << c.value << " F" << c.width << "." << c.decimals;
  }
}

TEST(FormatFixedTest, UnrepresentableValuesGiveAsterisks) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatFixed(nan, 5, 1), "*****");
  EXPECT_EQ(FormatFixed(inf, 5, 1), "*****");
  EXPECT_EQ(FormatFixed(-inf, 5, 1, true), "*****");
  EXPECT_EQ(FormatFixed(1e40, 60, 1), std::string(60, '*'));
  EXPECT_EQ(FormatFixed(-1e300, 13, 5), "*************");
  EXPECT_EQ(FormatFixed(1.0, 40, 31), std::string(40, '*'));
  EXPECT_EQ(FormatFixed(1.0, 5, -1), "*****");
  EXPECT_EQ(FormatFixed(1.0, 0, 1), "");
  EXPECT_EQ(FormatFixed(nan, -2, 1), "");
  // The largest magnitude accepted still fits its buffer.
  EXPECT_EQ(FormatFixed(9.99e39, 72, 30).size(), 72u);
  const std::string widest = FormatFixed(9.99e39, 72, 30);
  EXPECT_EQ(widest.find('*'), std::string::npos);
  EXPECT_EQ(widest.substr(0, 3), " 99");
  EXPECT_EQ(widest[41], '.');  // a blank, 40 digits, the point, 30 decimals
}

// The digits are the exact decimal rounding of the binary value, as the C
// library's %.*f makes them: compared over values of every magnitude a table
// shows. Exact halves (the house rounds them away from zero, the table above)
// are told by the exact expansion and left out.
TEST(FormatFixedTest, DigitsAgreeWithPrintf) {
  std::mt19937_64 random(20261221);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-30, 100);
  std::uniform_int_distribution<int> decimals(0, 12);
  for (int i = 0; i < 20000; ++i) {
    const double value = (i % 2 == 0 ? 1.0 : -1.0) * std::ldexp(mantissa(random), exponent(random));
    const int d = decimals(random);
    char exact[256];
    std::snprintf(exact, sizeof exact, "%.120f", value);
    const std::string tail = std::string(exact).substr(std::string(exact).find('.') + 1 + d);
    if (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos) continue;
    char expected[256];
    std::snprintf(expected, sizeof expected, d == 0 ? "%.*f." : "%.*f", d, value);
    const std::string shown = FormatFixed(value, 60, d);
    ASSERT_EQ(shown.substr(shown.find_first_not_of(' ')), expected) << value << " " << d;
  }
}

// Exact halves at every magnitude and count of decimals round away from
// zero. A half of the d-th decimal is an odd multiple of 2^-(d+1) (10^d
// divides out); the expected digits are its exact expansion (printf with
// all its decimals) rounded up by hand in decimal.
TEST(FormatFixedTest, HalvesRoundAwayFromZeroAtEveryMagnitude) {
  std::mt19937_64 random(1221);
  for (int i = 0; i < 20000; ++i) {
    const int d = static_cast<int>(random() % 13);
    const int bits = 1 + static_cast<int>(random() % 52);  // the size of the odd multiple
    const uint64_t odd = ((random() >> (64 - bits)) | 1u);
    const double value = std::ldexp(static_cast<double>(odd), -(d + 1));
    char exact[256];
    std::snprintf(exact, sizeof exact, "%.120f", value);
    std::string expansion = exact;
    const size_t point = expansion.find('.');
    ASSERT_EQ(expansion[point + 1 + static_cast<size_t>(d)], '5') << exact;
    ASSERT_EQ(expansion.find_first_not_of('0', point + 2 + static_cast<size_t>(d)), std::string::npos) << exact;
    // Round the decimal text up by hand.
    std::string up = expansion.substr(0, point + 1 + static_cast<size_t>(d));
    for (size_t k = up.size(); k-- > 0;) {
      if (up[k] == '.') continue;
      if (up[k] != '9') {
        ++up[k];
        break;
      }
      up[k] = '0';
      if (k == 0) up.insert(up.begin(), '1');
    }
    const std::string shown = FormatFixed(-value, 60, d);
    ASSERT_EQ(shown.substr(shown.find_first_not_of(' ')), "-" + up) << exact << " " << d;
  }
}

// A table's field of every width the records hold, and none beyond them.
TEST(FormatFixedTest, FieldTextKeepsItsCapacity) {
  EXPECT_EQ(FixedField(9.99e39, 72, 30).View(), FormatFixed(9.99e39, 72, 30));
  EXPECT_EQ(FixedField(1.5, FieldText::kCapacity + 20, 1).View().size(), static_cast<size_t>(FieldText::kCapacity));
  EXPECT_EQ(FixedField(1.5, -4, 1).View(), "");
}

// The rounding of the angle texts scales by 10^decimals: the same double as
// the C library's pow gives, for every count of decimals a field can have.
TEST(PowerOfTenTest, SameAsPow) {
  for (int n = -40; n <= 40; ++n) EXPECT_EQ(PowerOfTen(n), std::pow(10.0, n)) << n;
}

}  // namespace

}  // namespace astrotab
