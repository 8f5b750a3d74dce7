/*
 * Checks FormatNumberMask against a table of masks and values parsed as Money. The cases cover
 * rounding, zero padding, thousands groups, quoted and copied literals, and the choice among
 * positive, negative and zero sections; a second test covers the double overload.
 */
#include "platform/text/number_mask.h"

#include <gtest/gtest.h>

namespace qorm::platform::text {
namespace {

TEST(NumberMaskTest, Masks) {
  struct Case { const char* mask; const char* value; const char* expected; };
  const Case cases[] = {
      {"#,##0.00", "1234.5", "1.234,50"},
      {"#,##0.00", "0", "0,00"},
      {"#,##0.00", "-1234.5", "-1.234,50"},
      {"#,##0.00", "-0.001", "0,00"},
      {"#,##0.00", "1234567.891", "1.234.567,89"},
      {"0.00", "1234.5", "1234,50"},
      {"0.0#", "1.5", "1,5"},
      {"0.0#", "1.567", "1,57"},
      {"0.##", "1", "1"},
      {"#.##", "0.5", ",5"},
      {"000", "7", "007"},
      {"#,##0", "1234.5", "1.235"},
      {"R$ #,##0.00", "-5", "-R$ 5,00"},
      {"R$ #,##0.00;(R$ #,##0.00)", "-5", "(R$ 5,00)"},
      {"#,##0.00;-#,##0.00;\"zero\"", "0", "zero"},
      {"#,##0.00;;\"zero\"", "-2", "-2,00"},
      {"0.000 'kg'", "2.5", "2,500 kg"},
      {"0.00%", "12.5", "12,50%"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumberMask(c.mask, Money::Parse(c.value)), c.expected) << c.mask << " " << c.value;
  }
}

// Half-away rounding gives 2,35 only if the double arrives as the decimal 2.345 it was written as.
TEST(NumberMaskTest, DoublesUseTheirShortDecimalForm) {
  EXPECT_EQ(FormatNumberMask("#,##0.00", 2.345), "2,35");
  EXPECT_EQ(FormatNumberMask("0.000", 0.1 + 0.2), "0,300");
}

}  // namespace
}  // namespace qorm::platform::text
