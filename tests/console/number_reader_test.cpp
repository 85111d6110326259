#include "console/number_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace astrotab {

namespace {

struct RealCase {
  const char* text;
  std::optional<double> value;
};

TEST(FreeFormReal, AcceptsNumbersOnly) {
  const RealCase cases[] = {
      {"900101.0", 900101.0}, {"  -90 ", -90.0},  {"+40.5", 40.5},     {".5", 0.5},     {"5.", 5.0},
      {"1.5E2", 150.0},       {"2d-1", 0.2},      {"2447892.5", 2447892.5},
      {"1e300", 1e300},       {"", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt},
      {"inf", std::nullopt},  {"-infinity", std::nullopt}, {"1e309", std::nullopt}, {"1,5", std::nullopt},
      {"1.5.2", std::nullopt}, {"+", std::nullopt}, {"1e", std::nullopt}, {"0x10", std::nullopt},
      {"12 13", std::nullopt}, {"1e99999999999999999999", std::nullopt}};
  for (const RealCase& c : cases) {
    const auto read = ReadFreeFormReal(c.text);
    ASSERT_EQ(read.has_value(), c.value.has_value()) << "[" << c.text << "]";
    if (c.value) {
      EXPECT_DOUBLE_EQ(*read, *c.value) << "[" << c.text << "]";
    }
  }
}

TEST(FreeFormInteger, SixteenBitWholeNumbers) {
  EXPECT_EQ(ReadFreeFormInteger(" 12 "), int16_t{12});
  EXPECT_EQ(ReadFreeFormInteger("-6"), int16_t{-6});
  EXPECT_EQ(ReadFreeFormInteger("+32767"), int16_t{32767});
  EXPECT_EQ(ReadFreeFormInteger("-32768"), int16_t{-32768});
  for (const char* bad : {"32768", "-32769", "99999999999999999999", "5.0", "5e1", "x", "", "- 5"}) {
    EXPECT_FALSE(ReadFreeFormInteger(bad).has_value()) << "[" << bad << "]";
  }
}

TEST(FixedColumnReal, ImpliedDecimalsAndBlanks) {
  // Thirteen columns, five implied decimals: "40" in the last two columns is
  // 0.0004; "40" and five zeros is 40.0; a written point wins.
  EXPECT_DOUBLE_EQ(*ReadFixedReal("           40", 5), 0.0004);
  EXPECT_DOUBLE_EQ(*ReadFixedReal("      4000000", 5), 40.0);
  EXPECT_DOUBLE_EQ(*ReadFixedReal("     900101.0", 5), 900101.0);
  EXPECT_DOUBLE_EQ(*ReadFixedReal("   -9 0.0    ", 5), -90.0);  // blanks inside are ignored
  EXPECT_DOUBLE_EQ(*ReadFixedReal("             ", 5), 0.0);
  EXPECT_DOUBLE_EQ(*ReadFixedReal("      1.5D+01", 5), 15.0);
  EXPECT_DOUBLE_EQ(*ReadFixedReal("         1E2 ", 5), 0.001);  // 1 with five implied decimals, times 100
  for (const char* bad : {"     12a      ", "    1.0.0    ", "   1\t2", "   1e999     "}) {
    EXPECT_FALSE(ReadFixedReal(bad, 5).has_value()) << "[" << bad << "]";
  }
}

TEST(FixedColumnInteger, SignAndBlanks) {
  EXPECT_EQ(ReadFixedInteger("  5"), int16_t{5});
  EXPECT_EQ(ReadFixedInteger(" -6"), int16_t{-6});
  EXPECT_EQ(ReadFixedInteger("- 6"), int16_t{-6});
  EXPECT_EQ(ReadFixedInteger("   "), int16_t{0});
  EXPECT_FALSE(ReadFixedInteger(" 5.").has_value());
  EXPECT_FALSE(ReadFixedInteger("abc").has_value());
  EXPECT_FALSE(ReadFixedInteger(std::string("1\0" "2", 3)).has_value());
}

}  // namespace

}  // namespace astrotab
