/*
 * Tests the ABNT rule as ArredondaABNT applies it to Money, ExactDecimal and long double input,
 * including negative decimal counts. Above half rounds up and below half rounds down. Exactly half
 * rounds so that the kept digit ends even.
 */
#include "platform/text/abnt_rounding.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qorm::platform::text {
namespace {

Money M(const char* text) { return Money::Parse(text); }
ExactDecimal D(const char* text) { return ExactDecimal::Parse(text); }

TEST(ArredondaABNTTest, MoneyToTwoDecimals) {
  struct Case { const char* value; const char* expected; };
  // 2.345 keeps the even 4, while 2.355 raises the odd 5. Negatives round on their magnitude, and
  // 0.005 becomes 0 because 0 is even.
  const Case cases[] = {
      {"2.345", "2.34"},   {"2.355", "2.36"},   {"2.3451", "2.35"}, {"2.346", "2.35"},
      {"-2.355", "-2.36"}, {"-2.345", "-2.34"}, {"2.344", "2.34"},  {"2.3449", "2.34"},
      {"0.005", "0"},      {"0.015", "0.02"},   {"9.995", "10"},    {"-0.005", "0"},
      {"12.34", "12.34"},  {"0", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArredondaABNT(2, M(c.value)), M(c.expected)) << c.value;
  }
}

TEST(ArredondaABNTTest, OtherDecimalCounts) {
  struct Case { int decimals; const char* value; const char* expected; };
  // With -1 the kept place is tens. For 25.01 the kept digit is 2 and the next two digits are 50.
  // The remaining 0.01 of a ten exceeds 0.00001, so it rounds up to 30.
  const Case cases[] = {
      {0, "2.5", "2"},      {0, "3.5", "4"},       {0, "2.51", "3"},    {1, "0.25", "0.2"},
      {1, "0.35", "0.4"},   {-1, "25", "20"},      {-1, "35", "40"},    {-1, "251", "250"},
      {-1, "25.01", "30"},  {-2, "1250", "1200"},  {-2, "1350", "1400"}, {-2, "-1350", "-1400"},
      {4, "1.2345", "1.2345"}, {6, "1.2345", "1.2345"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArredondaABNT(c.decimals, M(c.value)), M(c.expected)) << c.decimals << " " << c.value;
  }
}

// An even digit followed by exactly 50 rounds up only when what follows the 5 is more than
// 0.00001 of the 5's unit; deeper digits than nine below the kept place are noise.
TEST(ArredondaABNTTest, ExactlyFiftyLooksAtTheDigitsAfterTheFive) {
  struct Case { const char* value; const char* expected; };
  // 2.3450000100 stays 2.34 because the digits after the 5 are exactly 0.00001 of its unit, not
  // more. 2.34499999999999 has more than nine digits below the cents, and those are first rounded
  // half up to 2.34500000000. That is exactly fifty on an even 4, so it stays.
  const Case cases[] = {
      {"2.34500", "2.34"},       {"2.345001", "2.35"},      {"2.3450001", "2.35"},
      {"2.34500001", "2.34"},    {"2.345000011", "2.35"},   {"2.3450000100", "2.34"},
      {"2.34500000000049", "2.34"}, {"2.3550000000", "2.36"}, {"2.34499999999999", "2.34"},
      {"-2.345001", "-2.35"},    {"2.34509", "2.35"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArredondaABNT(2, D(c.value)), M(c.expected)) << c.value;
  }
}

TEST(ArredondaABNTTest, FloatingPointInput) {
  // 2.345 is 2.34500000000000019984 as a double: the noise must not round it up.
  EXPECT_EQ(ArredondaABNT(2, static_cast<long double>(2.345)), M("2.34"));
  EXPECT_EQ(ArredondaABNT(2, 2.345L), M("2.34"));
  EXPECT_EQ(ArredondaABNT(2, static_cast<long double>(1.005)), M("1"));
  EXPECT_EQ(ArredondaABNT(2, static_cast<long double>(100.0 / 3.0)), M("33.33"));
  EXPECT_EQ(ArredondaABNT(2, -2.355L), M("-2.36"));
  // Values this small return zero Money before any formatting.
  EXPECT_EQ(ArredondaABNT(2, 1e-20L), Money());
}

TEST(ArredondaABNTTest, FeesComputedExactly) {
  // 3.49% of 123.45 = 4.308405
  const ExactDecimal fee = ExactDecimal::FromMoney(M("123.45")) * D("0.0349");
  // After the cents of 4.308405 come the digits 84, which are above 50, so the result is 4.31.
  EXPECT_EQ(ArredondaABNT(2, fee), M("4.31"));
  // 100 / 3 instalments
  EXPECT_EQ(ArredondaABNT(2, Divide(D("100"), D("3"))), M("33.33"));
  EXPECT_EQ(ArredondaABNT(2, Divide(D("200"), D("3"))), M("66.67"));
}

TEST(ArredondaABNTTest, Limits) {
  EXPECT_THROW(ArredondaABNT(5, D("1.234567")), std::invalid_argument);
  EXPECT_THROW(ArredondaABNT(2, D("1000000000000000")), std::overflow_error);
  // The kept digit 7 is odd and is followed by exactly 50, so it rounds up.
  EXPECT_EQ(ArredondaABNTExato(6, D("1.23456750")), D("1.234568"));
}

}  // namespace
}  // namespace qorm::platform::text
