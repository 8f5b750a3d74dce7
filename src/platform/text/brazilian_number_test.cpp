/*
 * Checks StrParaValor, StrParaDecimal and FormatValorBR against tables of text and expected
 * values, each failure reporting the input that caused it.
 */
#include "platform/text/brazilian_number.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qorm::platform::text {
namespace {

// Rows with a fifth decimal of 5 pin the rounding: 1,23455 goes up to 1.2346, 1,23445 stays at
// 1.2344, and any nonzero digit after the 5 goes up. Parentheses are dropped like other symbols,
// not read as a minus.
TEST(StrParaValorTest, ReadsBrazilianNotation) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"1.234,56", "1234.56"}, {"R$ -7,5", "-7.5"}, {"", "0"},          {"abc", "0"},
      {"  12 ", "12"},         {"1.234.567", "1234567"}, {",5", "0.5"}, {"5,", "5"},
      {"-0,01", "-0.01"},      {"1,23456", "1.2346"},    {"1,23455", "1.2346"},
      {"1,23445", "1.2344"},   {"1,234450001", "1.2345"}, {"(1.234,56)", "1234.56"},
      {"007", "7"},            {"922.337.203.685.477,5807", "922337203685477.5807"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrParaValor(c.text), Money::Parse(c.expected)) << c.text;
  }
}

TEST(StrParaValorTest, RejectsWhatIsNotANumber) {
  // The last two rows exceed the largest Money value, the second by one ten-thousandth.
  for (const char* bad : {"1,2,3", "7-", "--7", "1-2", ",", "-", "R$ -", "1.000.000.000.000.000", "922.337.203.685.477,5808"}) {
    EXPECT_THROW(StrParaValor(bad), std::invalid_argument) << bad;
  }
  try {
    StrParaValor("1,2,3");
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "'1,2,3' não é um valor numérico válido");
  }
}

TEST(StrParaValorTest, DecimalFormKeepsDigits) {
  EXPECT_EQ(StrParaDecimal("0,123456789").ToString(), "0.123456789");
}

// 999.995 carries into a new thousands group, and -0.001 rounds to zero and prints with no minus
// sign.
TEST(FormatValorBRTest, GroupsAndRounds) {
  struct Case { const char* value; int decimals; const char* expected; };
  const Case cases[] = {
      {"1234.56", 2, "1.234,56"}, {"0", 2, "0,00"},          {"-1234567.8", 2, "-1.234.567,80"},
      {"2.345", 2, "2,35"},       {"-2.345", 2, "-2,35"},     {"999.995", 2, "1.000,00"},
      {"123", 0, "123"},          {"1.5", 0, "2"},            {"12.3456", 4, "12,3456"},
      {"100", 3, "100,000"},      {"-0.001", 2, "0,00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatValorBR(Money::Parse(c.value), c.decimals), c.expected) << c.value;
  }
}

}  // namespace
}  // namespace qorm::platform::text
