// Seller commission of a sale over HTTP, in both modes of the branch.
#include <gtest/gtest.h>

#include "sale_test_support.h"

namespace qorm::testing::sale {
namespace {

// One server serves the suite. SetUp restores seller 2's rates and mode 1 at branch 1 before each
// test, undoing changes such as the 1 % rate set below.
class SaleCommissionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerHarness();
    // Stock is only warned at both branches, so no sale in these tests is refused for stock.
    Executa(*server_, "UPDATE DIVERSOS SET AVIS_VEND_ALEM_EST = 1 WHERE FILIAL IN (1, 2)");
  }
  static void TearDownTestSuite() { delete server_; }
  void SetUp() override {
    // Seller 2 of branch 1 earns 2 % on the spot and 3 % on term.
    Executa(*server_, "UPDATE FUNCIONARIOS SET RECEBE_COMISS_VENDEDOR = 'S', COMISSAOVISTA = 2, COMISSAOPRAZO = 3 "
                      "WHERE FILIAL = 1 AND CODIGO = 2");
    Executa(*server_, "UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = 1 WHERE FILIAL = 1");
  }
  static ServerHarness* server_;
  // Every sale of a test is dated 10 Mar 2026 09:00, the time checked in DATA.
  RelogioFixo relogio_{{{2026, 3, 10}, {9, 0, 0}}};

  static ds::Dataset Comissoes(int64_t numero, int filial = 1) {
    return Le(*server_, "SELECT * FROM COMISSAOVENDEDORES WHERE FILIAL = " + std::to_string(filial) +
                            " AND NUMEROVENDAPRODUTO = " + std::to_string(numero) + " ORDER BY CODIGO");
  }
  // Sells one unit of product 2 to customer 2. The default price of 300,00 matches what most tests
  // pay in total.
  static Resposta Grava(const std::vector<Pagamento>& pagamentos, const std::string& unitario = "300,00") {
    Venda v;
    v.cliente = 2;
    v.itens = {Item{2, "1", unitario, "0"}};
    v.pagamentos = pagamentos;
    Resposta r = GravaVenda(*server_, v);
    EXPECT_TRUE(r.sucesso) << r.msg;
    return r;
  }
};
ServerHarness* SaleCommissionTest::server_ = nullptr;

// The spot rate applies to cash (2 % of 100 = 2) and the term rate to the term payment (3 % of 200
// = 6), each in its own row with its own OBSERVACAO.
TEST_F(SaleCommissionTest, SellerRatesOnMoneyOnTheSpotAndOnTerm) {
  Resposta r = Grava({Dinheiro(100.0), APrazo(6, 200.0, 2, "30/60")});
  const std::string n = std::to_string(r.numero);
  auto rows = Comissoes(r.numero);
  ASSERT_EQ(rows.RowCount(), 2u);
  EXPECT_EQ(rows.GetMoney(0, "COMISSAOVISTA"), M("2"));
  EXPECT_EQ(rows.GetMoney(0, "BASECALCULO"), M("100"));
  EXPECT_TRUE(ds::IsNull(rows.Get(0, "COMISSAOPRAZO")));
  EXPECT_EQ(rows.GetString(0, "OBSERVACAO"), "Pgto p/ perc. vendedor. Base valor da venda nº " + n);
  EXPECT_EQ(rows.GetMoney(1, "COMISSAOPRAZO"), M("6"));
  EXPECT_EQ(rows.GetMoney(1, "BASECALCULO"), M("200"));
  EXPECT_EQ(rows.GetString(1, "OBSERVACAO"), "Pgto p/ percentual vendedor. Base da venda nº " + n);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(rows.GetInteger(i, "VENDEDOR"), 2);
    EXPECT_EQ(rows.GetInteger(i, "CLIENTE"), 2);
    EXPECT_EQ(rows.GetInteger(i, "HISTORICO"), 3);
    EXPECT_EQ(ds::AsString(rows.Get(i, "DATA")), "10/03/2026 09:00:00");
  }
}

TEST_F(SaleCommissionTest, ModeOneMakesNoRowWithoutABaseOrBelowOneCent) {
  // A sale paid only by card gives mode 1 no base, so it makes no commission row.
  Resposta r = Grava({Cartao(3, 300.0, 1, "01 - Visa")});
  EXPECT_EQ(Comissoes(r.numero).RowCount(), 0u);
  Executa(*server_, "UPDATE FUNCIONARIOS SET COMISSAOVISTA = 1 WHERE FILIAL = 1 AND CODIGO = 2");
  r = Grava({Dinheiro(0.49)}, "0,49");  // 0.0049 rounds to 0.00
  EXPECT_EQ(Comissoes(r.numero).RowCount(), 0u);
}

TEST_F(SaleCommissionTest, NoCommissionWithoutModeOrForASellerWhoEarnsNone) {
  for (const char* tipo : {"0", "3"}) {
    Executa(*server_, std::string("UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = ") + tipo + " WHERE FILIAL = 1");
    Resposta r = Grava({Dinheiro(300.0)});
    EXPECT_EQ(Comissoes(r.numero).RowCount(), 0u) << tipo;
  }
  // A seller without commission is not even checked against the account.
  Executa(*server_, "UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = 1 WHERE FILIAL = 1");
  Executa(*server_, "UPDATE FUNCIONARIOS SET RECEBE_COMISS_VENDEDOR = 'N' WHERE FILIAL = 1 AND CODIGO = 2");
  // HISTORICOS is not restored by SetUp, so this test puts the description back itself at the end;
  // the sale must still succeed with the changed account.
  Executa(*server_, "UPDATE HISTORICOS SET DESCRICAO = 'Outra' WHERE FILIAL = 1 AND CODIGO = 3");
  Resposta r = Grava({Dinheiro(300.0)});
  EXPECT_EQ(Comissoes(r.numero).RowCount(), 0u);
  Executa(*server_, "UPDATE HISTORICOS SET DESCRICAO = 'Pagamento de Comissão de Vendedores' WHERE FILIAL = 1 AND "
                    "CODIGO = 3");
}

TEST_F(SaleCommissionTest, ProductRatesOnEachItemSubtotal) {
  // Branch 2 pays by product: product 1 at 10 %, product 2 at 0 %; seller 2 of branch 2 earns commission.
  Executa(*server_, "UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = 2 WHERE FILIAL = 2");
  Executa(*server_, "UPDATE FUNCIONARIOS SET RECEBE_COMISS_VENDEDOR = 'S' WHERE FILIAL = 2 AND CODIGO = 2");
  Executa(*server_, "UPDATE PRODS_ESTOQ_IMP_OUTR SET COMISSAOVENDEDOR = 10 WHERE FILIAL = 2 AND PRODUTO = 1");
  Executa(*server_, "UPDATE PRODS_ESTOQ_IMP_OUTR SET COMISSAOVENDEDOR = 0 WHERE FILIAL = 2 AND PRODUTO = 2");
  Venda v;
  v.operador = "MARCIA";
  // Product 1 has a subtotal of 2 × 25 = 50 less 5, and product 2 a subtotal of 30; the card pays
  // 45 + 30 = 75. Only product 1's 10 % yields a row; product 2 at 0 % yields none.
  v.itens = {Item{1, "2", "25,00", "5,00"}, Item{2, "1", "30,00", "0"}};
  v.pagamentos = {Cartao(2, 75.0, 1, "01 - Visa")};
  Resposta r = GravaVenda(*server_, v, false, FilialJson(2, "SP", "12345678000276"));
  ASSERT_TRUE(r.sucesso) << r.msg;
  auto rows = Comissoes(r.numero, 2);
  ASSERT_EQ(rows.RowCount(), 1u);
  EXPECT_EQ(rows.GetMoney(0, "COMISSAOVISTA"), M("5"));  // on the subtotal, before the item's discount
  EXPECT_EQ(rows.GetMoney(0, "BASECALCULO"), M("50"));
  EXPECT_EQ(rows.GetString(0, "OBSERVACAO"), "Venda - percentual produto. Base valor produto");
  EXPECT_EQ(rows.GetInteger(0, "VENDEDOR"), 2);
}

}  // namespace
}  // namespace qorm::testing::sale
