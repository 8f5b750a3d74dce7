/*
 * Checks the conversion of percentages to rates, the rounding of commission amounts, and which
 * payment totals feed the two mode 1 bases.
 */
#include "sales/commission.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

Money M(const char* text) { return Money::Parse(text); }

// 1.235 / 100 = 0.01235 goes up to 0.0124, and 100 gives a rate of exactly 1.
TEST(CommissionTest, RatesKeepFourDecimals) {
  struct Case { const char* percentual; const char* taxa; };
  for (const Case& c : {Case{"2.5", "0.025"}, Case{"1.234", "0.0123"}, Case{"1.235", "0.0124"}, Case{"0", "0"},
                        Case{"100", "1"}, Case{"3", "0.03"}}) {
    EXPECT_EQ(TaxaDePercentual(M(c.percentual)), M(c.taxa)) << c.percentual;
  }
}

// Each base is multiplied by the four-decimal rate from TaxaDePercentual, not by the raw
// percentage.
TEST(CommissionTest, AmountsRoundByAbnt) {
  struct Case { const char* base; const char* percentual; const char* valor; };
  const Case cases[] = {
      {"100", "2", "2"},        {"200", "3", "6"},     {"50", "10", "5"},
      {"0.49", "1", "0"},       // 0.0049 -> 0.00: no row is made
      {"12.5", "1", "0.12"},    // 0.125: even digit before the 5, nothing after
      {"13.5", "1", "0.14"},    // 0.135: odd digit before the 5
      {"33.33", "2.5", "0.83"}, // 0.83325
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValorComissao(M(c.base), TaxaDePercentual(M(c.percentual))), M(c.valor)) << c.base;
  }
}

TEST(CommissionTest, ModeOneBasesLeaveCardsAndAdvancesOut) {
  std::string conta;
  auto pgto = [](int64_t codigo, const char* valor) {
    Recebimento r;
    r.codigo = codigo;
    r.valor = r.valor_semtroco = M(valor);
    return r;
  };
  // Of the 510 paid across eight payment codes, 130 + 250 = 380 reaches the two bases; the other
  // 130 is kept out of both.
  TVarRcbtos t = TotalizaRcbtos({pgto(1, "100"), pgto(6, "200"), pgto(7, "50"), pgto(8, "30"), pgto(2, "40"),
                                 pgto(3, "20"), pgto(5, "60"), pgto(9, "10")},
                                conta);
  EXPECT_EQ(BaseComissaoVista(t), M("130"));
  EXPECT_EQ(BaseComissaoPrazo(t), M("250"));
}

}  // namespace
}  // namespace qorm::sales
