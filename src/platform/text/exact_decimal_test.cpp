/*
 * Checks ExactDecimal parsing and printing, exact arithmetic, rounded division and the conversions
 * to Money and from double, mostly by comparing ToString output.
 */
#include "platform/text/exact_decimal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qorm::platform::text {
namespace {

ExactDecimal D(const char* text) { return ExactDecimal::Parse(text); }

// The 25-digit case needs more than 64 bits; the bad inputs include a comma, a second point, a
// missing exponent and a leading space.
TEST(ExactDecimalTest, ParseAndText) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"12.3400", "12.34"}, {"-0.5", "-0.5"}, {"1e3", "1000"}, {"1.5E-3", "0.0015"},
      {"+7", "7"},          {"0.000", "0"},   {"-0", "0"},     {"123456789012345678901234.5", "123456789012345678901234.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(D(c.text).ToString(), c.expected) << c.text;
  for (const char* bad : {"", "-", "1,5", "1.2.3", "1e", "e5", "1e5x", " 1"}) {
    EXPECT_THROW(D(bad), std::invalid_argument) << bad;
  }
}

TEST(ExactDecimalTest, ArithmeticIsExact) {
  EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
  EXPECT_EQ((D("1") - D("0.0001")).ToString(), "0.9999");
  EXPECT_EQ((D("123.45") * D("0.0349")).ToString(), "4.308405");
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_LT(D("-1"), D("0.0001"));
  // 10^30 times 10^10 needs a mantissa of 10^40, past what 128 bits hold.
  EXPECT_THROW(D("1e30") * D("1e10"), std::overflow_error);
}

TEST(ExactDecimalTest, DivideRoundsHalfAwayFromZero) {
  EXPECT_EQ(Divide(D("2"), D("3"), 4).ToString(), "0.6667");
  // Negative quotients also round away from zero, and 1/8 at two decimals is an exact half that
  // goes up.
  EXPECT_EQ(Divide(D("-2"), D("3"), 4).ToString(), "-0.6667");
  EXPECT_EQ(Divide(D("1"), D("8"), 2).ToString(), "0.13");
  EXPECT_EQ(Divide(D("10.5"), D("0.25"), 0).ToString(), "42");
  EXPECT_THROW(Divide(D("1"), D("0")), std::domain_error);
}

TEST(ExactDecimalTest, ConversionsToMoneyAndFromDouble) {
  EXPECT_EQ(D("1.25").ToMoney(), Money::FromUnits(12500));
  EXPECT_THROW(D("1.23456").ToMoney(), std::invalid_argument);
  EXPECT_EQ(D("1.23450").ToMoney(), Money::FromUnits(12345));
  // 10^15 in money is 10^19 units, past the int64 range; the double cases show FromDouble keeping
  // only the printed digits.
  EXPECT_THROW(D("1e15").ToMoney(), std::overflow_error);
  EXPECT_EQ(ExactDecimal::FromDouble(0.1).ToString(), "0.1");
  EXPECT_EQ(ExactDecimal::FromDouble(-2.345).ToString(), "-2.345");
  EXPECT_EQ(ExactDecimal::FromDouble(1e20).ToString(), "100000000000000000000");
  EXPECT_EQ(ExactDecimal::FromDouble(1e-300).ToString(), "0");
  EXPECT_EQ(RoundHalfAwayFromZero(D("-2.345"), 2).ToString(), "-2.35");
}

}  // namespace
}  // namespace qorm::platform::text
