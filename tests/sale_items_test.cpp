// The items of a sale over HTTP: subtotal rounding, the stock rule, the weight and the spread of
// the additional discount, read back from VENDADETALHE and VENDAMESTRE.
#include <gtest/gtest.h>

#include "sale_test_support.h"

namespace qorm::testing::sale {
namespace {

// One server serves the suite, while each test gets its own fixed clock of 10 Mar 2026 11:00
// through relogio_.
class SaleItemsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerHarness();
    // Branch 1 pays no commission and only warns on stock, until the stock test switches the mode
    // to refusal.
    Executa(*server_, "UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = 0, AVIS_VEND_ALEM_EST = 1 WHERE FILIAL = 1");
    // Products 20 to 22 for these tests: known weights, nothing else about them matters.
    for (const char* p : {"20, 'PESO1', 'Item de 0,333 kg', 0.333", "21, 'PESO2', 'Outro de 0,333 kg', 0.333",
                          "22, 'SEMPESO', 'Sem peso', 0"}) {
      Executa(*server_, std::string("INSERT INTO PRODUTOS (CODIGO, COD_ALFA, DESCRICAO, PESO_UNIDADE) VALUES (") + p +
                            ")");
    }
  }
  static void TearDownTestSuite() { delete server_; }
  static ServerHarness* server_;
  RelogioFixo relogio_{{{2026, 3, 10}, {11, 0, 0}}};
};
ServerHarness* SaleItemsTest::server_ = nullptr;

ds::Dataset Itens(const ServerHarness& s, int64_t numero) {
  return Le(s, "SELECT * FROM VENDADETALHE WHERE FILIAL = 1 AND CODIGOMESTRE = " + std::to_string(numero) +
                   " ORDER BY CODIGODETALHE");
}

ds::Dataset Cabecalho(const ServerHarness& s, int64_t numero) {
  return Le(s, "SELECT * FROM VENDAMESTRE WHERE FILIAL = 1 AND CODIGOMESTRE = " + std::to_string(numero));
}

// All five items use weightless product 22 in one sale, so CODIGODETALHE runs 1 to 5 in push
// order. The unit price is rounded to four decimals before multiplying: 1000 × 1.2346 = 1234.6,
// and 2 × 10.005 = 20.01 exactly.
TEST_F(SaleItemsTest, SubtotalsAreRoundedByAbnt) {
  struct Case { const char* quantidade; const char* unitario; const char* guardado; const char* subtotal; };
  const Case cases[] = {
      {"2", "10,005", "10.005", "20.01"},
      {"3", "0,125", "0.125", "0.38"},     // 0.375: odd digit before the 5
      {"5", "0,125", "0.125", "0.62"},     // 0.625: even digit, nothing after the 5
      {"1.000", "1,23456", "1.2346", "1234.6"},  // thousands dot dropped, price kept with four decimals
      {"0,3333", "3", "3", "1"},           // 0.9999
  };
  Venda v;
  v.itens.clear();
  for (const Case& c : cases) v.itens.push_back(Item{22, c.quantidade, c.unitario, "0"});
  Resposta r = GravaVenda(*server_, v);
  ASSERT_TRUE(r.sucesso) << r.msg;
  auto itens = Itens(*server_, r.numero);
  ASSERT_EQ(itens.RowCount(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(itens.GetInteger(i, "CODIGODETALHE"), static_cast<int64_t>(i + 1));
    EXPECT_EQ(itens.GetMoney(i, "UNITARIO"), M(cases[i].guardado)) << i;
    EXPECT_EQ(itens.GetMoney(i, "SUBTOTAL"), M(cases[i].subtotal)) << i;
    // CFOP is stored as 0 on every item.
    EXPECT_EQ(itens.GetInteger(i, "CFOP"), 0);
  }
}

TEST_F(SaleItemsTest, TheWeightIsAddedUpAndRounded) {
  Venda v;
  // 0.333 + 0.333 = 0.666, rounded to 0.67. Product 22 weighs nothing, so its 4 units add 0.
  v.itens = {Item{20, "1", "1,00", "0"}, Item{21, "1", "1,00", "0"}, Item{22, "4", "1,00", "0"}};
  Resposta r = GravaVenda(*server_, v);
  ASSERT_TRUE(r.sucesso) << r.msg;
  EXPECT_EQ(Cabecalho(*server_, r.numero).GetMoney(0, "PESO_TOTAL"), M("0.67"));

  // A sale with no items is still stored, with zero weight, no detail rows and no stock movement.
  v.itens = {};
  r = GravaVenda(*server_, v);
  ASSERT_TRUE(r.sucesso) << r.msg;
  EXPECT_EQ(Cabecalho(*server_, r.numero).GetMoney(0, "PESO_TOTAL"), Money());
  EXPECT_EQ(Itens(*server_, r.numero).RowCount(), 0u);
  EXPECT_EQ(ds::AsInteger(server_->Open()->Scalar("SELECT COUNT(*) FROM MOVIESTOQUE WHERE FILIAL = 1 AND "
                                                  "NUM_MOVIMENTO = " + std::to_string(r.numero))),
            0);
}

// The discount is split in proportion to the items, and the last item takes what is left. 30/100
// and 70/100 of 10 give 3 and 7. 33.33/100 × 10 = 3.333 rounds to 3.33 twice, leaving 10 − 6.66 =
// 3.34.
TEST_F(SaleItemsTest, TheAdditionalDiscountIsSpreadOverTheItems) {
  struct Case {
    const char* desconto;
    std::vector<Item> itens;
    std::vector<const char*> partes;
  };
  const std::vector<Case> cases = {
      {"10,00", {Item{22, "1", "30,00", "0"}, Item{22, "1", "70,00", "0"}}, {"3", "7"}},
      {"10,00", {Item{22, "1", "33,33", "0"}, Item{22, "1", "33,33", "0"}, Item{22, "1", "33,34", "0"}},
       {"3.33", "3.33", "3.34"}},
      // Net total 50.00: the first share (12.00) exceeds the 10.00 left, so it takes all.
      {"10,00", {Item{22, "1", "60,00", "50,00"}, Item{22, "1", "40,00", "0"}}, {"10", "0"}},
  };
  for (const Case& c : cases) {
    Venda v;
    v.desconto_adicional = c.desconto;
    v.itens = c.itens;
    Resposta r = GravaVenda(*server_, v);
    ASSERT_TRUE(r.sucesso) << r.msg;
    auto itens = Itens(*server_, r.numero);
    ASSERT_EQ(itens.RowCount(), c.partes.size());
    for (size_t i = 0; i < c.partes.size(); ++i) EXPECT_EQ(itens.GetMoney(i, "DESC_ADIC"), M(c.partes[i])) << i;
    auto h = Cabecalho(*server_, r.numero);
    // However it is split, the header keeps the full 10.
    EXPECT_EQ(h.GetMoney(0, "DESCONTOADICIONAL"), M("10"));
  }
}

TEST_F(SaleItemsTest, TheStockRuleRefusesItemsBeyondStockOnHand) {
  // Mode 2 refuses, and product 4 gets exactly 2 on hand. 2 units pass, 2.5 do not, and product 22
  // has no stock row at all.
  Executa(*server_, "UPDATE DIVERSOS SET AVIS_VEND_ALEM_EST = 2 WHERE FILIAL = 1");
  Executa(*server_, "UPDATE PRODS_ESTOQ_IMP_OUTR SET ATUAL = 2 WHERE FILIAL = 1 AND PRODUTO = 4");
  struct Case { int64_t produto; const char* quantidade; bool aceita; };
  const Case cases[] = {{4, "2", true}, {4, "2,5", false}, {22, "1", false} /* no stock row */};
  for (const Case& c : cases) {
    // The counts are taken anew for each case, since the accepted case adds rows. A refusal must
    // also undo the product 1 item that passed.
    const auto antes = ContagemTabelas(*server_);
    Venda v;
    v.itens = {Item{1, "1", "1,00", "0"}, Item{c.produto, c.quantidade, "1,00", "0"}};
    Resposta r = GravaVenda(*server_, v);
    EXPECT_EQ(r.sucesso, c.aceita) << c.produto << " " << c.quantidade << ": " << r.msg;
    if (!c.aceita) {
      EXPECT_EQ(r.msg, "O produto " + std::to_string(c.produto) + " não tem estoque suficiente.");
      EXPECT_EQ(ContagemTabelas(*server_), antes);
    }
  }
  // Stock only warned: the same item passes.
  Executa(*server_, "UPDATE DIVERSOS SET AVIS_VEND_ALEM_EST = 1 WHERE FILIAL = 1");
  Venda v;
  v.itens = {Item{4, "2,5", "1,00", "0"}};
  // Product 4 still has 2 on hand, so this sale exceeds its stock.
  EXPECT_TRUE(GravaVenda(*server_, v).sucesso);
}

}  // namespace
}  // namespace qorm::testing::sale
