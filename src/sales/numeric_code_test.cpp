/*
 * Tests the exclusion rule on padded and wrapping runs, and the redraw loop with a scripted
 * source. It also checks that real random draws stay in [0, 99999999) and differ from the sale
 * number.
 */
#include "sales/numeric_code.h"

#include <gtest/gtest.h>

#include <vector>

namespace qorm::sales {
namespace {

TEST(NumericCodeTest, ExcludedCodes) {
  for (int64_t c : {0, 11111111, 99999999, 12345678, 1234567, 90123456, 87654321, 10987654}) {
    EXPECT_TRUE(CodigoNumericoExcluido(c)) << c;
  }
  for (int64_t c : {1, 12345679, 31415926, 22222223}) EXPECT_FALSE(CodigoNumericoExcluido(c)) << c;
}

TEST(NumericCodeTest, DrawsAgainWhileTheCodeIsTheSaleNumberOrExcluded) {
  // Each of the first three draws is rejected: 4 is the sale number, 12345678 rises and 0 is all
  // equal digits. So the fourth draw is returned.
  std::vector<int64_t> sorteados = {4, 12345678, 0, 31415926};
  size_t i = 0;
  int64_t limite_visto = 0;
  auto sorteio = [&](int64_t limite) {
    limite_visto = limite;
    return sorteados.at(i++);
  };
  EXPECT_EQ(GeraCodigoNumerico(4, sorteio), 31415926);
  EXPECT_EQ(i, 4u);
  EXPECT_EQ(limite_visto, 99999999);
}

TEST(NumericCodeTest, RandomCodesStayInRange) {
  for (int k = 0; k < 200; ++k) {
    int64_t c = GeraCodigoNumerico(7);
    EXPECT_GE(c, 0);
    EXPECT_LT(c, 99999999);
    EXPECT_NE(c, 7);
  }
}

}  // namespace
}  // namespace qorm::sales
