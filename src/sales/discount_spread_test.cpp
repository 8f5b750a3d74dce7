/*
 * Checks the discount spread against a table of expected shares. It also checks that shares are
 * non-negative and add up to the discount for several amounts, and that a zero net total raises
 * the error.
 */
#include "sales/discount_spread.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

// Builds Money from decimal text, so expectations read as plain amounts.
Money M(const char* text) { return Money::Parse(text); }

std::vector<Money> Ms(std::initializer_list<const char*> texts) {
  std::vector<Money> out;
  for (const char* t : texts) out.push_back(M(t));
  return out;
}

TEST(DistribuiDescontoAdicionalTest, Cases) {
  struct Case {
    const char* desconto;
    std::vector<Money> subtotais;
    const char* liquido;
    std::vector<Money> partes;
  };
  const Case cases[] = {
      {"10", Ms({"30", "70"}), "100", Ms({"3", "7"})},
      {"10", Ms({"33.33", "33.33", "33.34"}), "100", Ms({"3.33", "3.33", "3.34"})},
      // Item discounts shrink the net total: the first share (12.00) exceeds the 10.00 left.
      {"10", Ms({"60", "40"}), "50", Ms({"10", "0"})},
      {"10", Ms({"60", "40", "20"}), "50", Ms({"10", "0", "0"})},
      {"5", Ms({"80"}), "80", Ms({"5"})},
      // Thirds of 1.00: 0.333.. -> 0.33 twice, the last takes 0.34.
      {"1", Ms({"10", "10", "10"}), "30", Ms({"0.33", "0.33", "0.34"})},
      // Percentages kept with four decimals: 1/3 -> 33.3333 %, share 3.33333 -> 3.33.
      {"10", Ms({"1", "2"}), "3", Ms({"3.33", "6.67"})},
  };
  // Streams the discount text so a failing row can be told apart.
  for (const Case& c : cases) {
    EXPECT_EQ(DistribuiDescontoAdicional(M(c.desconto), c.subtotais, M(c.liquido)), c.partes) << c.desconto;
  }
}

TEST(DistribuiDescontoAdicionalTest, SharesAlwaysAddUpToTheDiscount) {
  std::vector<Money> subtotais = Ms({"12.99", "0.01", "7.77", "100", "3.5"});
  Money liquido = M("124.27");
  // Amounts run from one cent up to the whole net total, and the subtotals sum exactly to that net
  // total (124.27).
  for (const char* d : {"0.01", "1", "13.13", "99.99", "124.27"}) {
    Money soma;
    for (Money p : DistribuiDescontoAdicional(M(d), subtotais, liquido)) {
      EXPECT_GE(p, Money()) << d;
      soma += p;
    }
    EXPECT_EQ(soma, M(d));
  }
}

TEST(DistribuiDescontoAdicionalTest, ANetTotalOfZeroCannotBeDivided) {
  EXPECT_THROW(DistribuiDescontoAdicional(M("10"), Ms({"5", "5"}), Money()), std::domain_error);
  // An empty list returns empty before the zero check, so no exception is raised here.
  EXPECT_TRUE(DistribuiDescontoAdicional(M("10"), {}, Money()).empty());
}

}  // namespace
}  // namespace qorm::sales
