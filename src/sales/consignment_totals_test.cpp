/*
 * Checks the ABNT rounding of item subtotals, the header totals (including an empty list), and the
 * merging of quantities per product in product order.
 */
#include "sales/consignment_totals.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

Money M(const char* text) { return Money::Parse(text); }

ItemConsignacao Item(int64_t produto, const char* quantidade, const char* unitario, const char* desconto = "0") {
  return {produto, M(quantidade), M(unitario), M(desconto)};
}

TEST(ConsignmentTotalsTest, SubtotalsRoundByAbnt) {
  struct Case { ItemConsignacao item; const char* subtotal; };
  // The first case is exact: 2 × 10.005 = 20.010, so nothing is rounded.
  const Case cases[] = {
      {Item(1, "2", "10.005"), "20.01"},
      {Item(1, "3", "0.125"), "0.38"},   // 0.375: odd digit before the 5 goes up
      {Item(1, "5", "0.125"), "0.62"},   // 0.625: even digit, nothing after the 5, stays
      {Item(1, "1.5", "3.3333"), "5"},   // 4.99995
      {Item(1, "0", "9.99"), "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubtotalItemConsignacao(c.item), M(c.subtotal)) << c.item.quantidade.ToString();
  }
}

TEST(ConsignmentTotalsTest, HeaderTotals) {
  // Subtotals 2 × 10 = 20 and 1 × 5 = 5 make 25, and the only discount of 1 leaves 24. An empty
  // list leaves every total at the default Money.
  TotaisConsignacao t = TotalizaConsignacao({Item(10, "2", "10", "1"), Item(11, "1", "5")});
  EXPECT_EQ(t.total_produtos, M("25"));
  EXPECT_EQ(t.descontos, M("1"));
  EXPECT_EQ(t.total_geral, M("24"));

  TotaisConsignacao vazio = TotalizaConsignacao({});
  EXPECT_EQ(vazio.total_produtos, Money());
  EXPECT_EQ(vazio.total_geral, Money());
}

TEST(ConsignmentTotalsTest, QuantitiesAddUpPerProductInProductOrder) {
  std::vector<QuantidadeProduto> q =
      QuantidadesPorProduto({Item(9, "1.5", "1"), Item(2, "3", "1"), Item(9, "0.25", "1"), Item(5, "1", "1")});
  std::vector<QuantidadeProduto> esperado = {{2, M("3")}, {5, M("1")}, {9, M("1.75")}};
  EXPECT_EQ(q, esperado);
}

}  // namespace
}  // namespace qorm::sales
