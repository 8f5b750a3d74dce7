/*
 * Checks Money::Parse on accepted and rejected text, and both text forms of Money.
 */
#include "platform/text/money.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qorm::platform::text {
namespace {

// 0.00005 and 1.99995 show the fifth decimal rounding up, away from zero for negatives; the last
// row is INT64_MAX.
TEST(MoneyTest, ParseAcceptsPointDecimals) {
  struct Case { const char* text; int64_t units; };
  const Case cases[] = {
      {"1234.5678", 12345678}, {"-0.5", -5000},  {"12", 120000},   {"+3.1", 31000},
      {"0.00005", 1},          {"0.00004", 0},   {"-0.00005", -1}, {"1.99995", 20000},
      {".25", 2500},           {"7.", 70000},    {"922337203685477.5807", INT64_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money::Parse(c.text).units(), c.units) << c.text;
  }
}

// Spaces, commas, exponents and one unit past INT64_MAX are all rejected.
TEST(MoneyTest, ParseRejectsOtherText) {
  for (const char* text : {"", "-", ".", "1,5", "1.2.3", "abc", " 1", "1 ", "1e3",
                           "922337203685477.5808", "99999999999999999999"}) {
    EXPECT_THROW(Money::Parse(text), std::invalid_argument) << text;
  }
}

// INT64_MIN checks that the most negative count still prints.
TEST(MoneyTest, TextForms) {
  struct Case { int64_t units; const char* fixed; const char* plain; };
  const Case cases[] = {
      {12345000, "1234.5000", "1234.5"}, {120000, "12.0000", "12"}, {-100, "-0.0100", "-0.01"},
      {0, "0.0000", "0"},                {INT64_MIN, "-922337203685477.5808", "-922337203685477.5808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Money::FromUnits(c.units).ToString(), c.fixed);
    EXPECT_EQ(Money::FromUnits(c.units).ToPlainString(), c.plain);
  }
}

}  // namespace
}  // namespace qorm::platform::text
