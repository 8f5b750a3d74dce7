// Card receivables of a sale over HTTP: fees, due dates in calendar or business days (around
// Christmas and Easter), instalments and the fallback to the one-payment fee.
#include <gtest/gtest.h>

#include "sale_test_support.h"

namespace qorm::testing::sale {
namespace {

using platform::text::Date;

// One server serves the whole suite and is never reset, so each test finds its rows by the number
// of its own sale.
class SaleCardsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerHarness();
    // Branch 1 pays no commission and only warns on stock, so neither can get in the way of the
    // card sales.
    Executa(*server_, "UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = 0, AVIS_VEND_ALEM_EST = 1 WHERE FILIAL = 1");
    // Operator 3 of branch 1: one brand paid in calendar days, one in business days, one whose name
    // carries an apostrophe; fees for one payment and for 3 instalments.
    Executa(*server_, "INSERT INTO OPERADORAS_CARTOES (CODIGO, FILIAL, NOME) VALUES (3, 1, 'Teste')");
    // Each row gives branch, operator, brand, debit days, credit days, then the business-day flags
    // for debit and credit. Visa counts 1/30 calendar days, Mastercard 1/30 business days, and
    // D'Ávila 2/30 calendar days. The quote inside the name is doubled for the SQL literal.
    for (const char* b : {"1, 3, '01 - Visa', 1, 30, 'N', 'N'", "1, 3, '02 - Mastercard', 1, 30, 'S', 'S'",
                          "1, 3, '05 - D''Ávila', 2, 30, 'N', 'N'"}) {
      Executa(*server_, std::string("INSERT INTO OPER_CARTAO_BAND (FILIAL, OPERADORA, BANDEIRA, NUM_DIAS_RCBTO_DEBITO, "
                                    "NUM_DIAS_RCBTO_CREDITO, VCTO_DIA_UTIL_DEB, VCTO_DIA_UTIL_CRED) VALUES (") + b + ")");
    }
    // Fee rows are keyed by instalment count, where 0 means one payment. Visa has 2.5 % debit and
    // 3 % credit at 0, and 4 % credit at 3 instalments; Mastercard has 2.5/3 and D'Ávila 1/2.
    for (const char* t : {"0, 1, 3, '01 - Visa', 2.5, 3", "3, 1, 3, '01 - Visa', 0, 4", "0, 1, 3, '02 - Mastercard', 2.5, 3",
                          "0, 1, 3, '05 - D''Ávila', 1, 2"}) {
      Executa(*server_, std::string("INSERT INTO OPER_CART_TAXA_PARCELAS (QTDE_PARCELAS, FILIAL, OPERADORA, BANDEIRA, "
                                    "TAXA_CART_DEB, TAXA_CART_CRED) VALUES (") + t + ")");
    }
  }
  static void TearDownTestSuite() { delete server_; }
  static ServerHarness* server_;

  // Sells one unit of product 2 at 100.00 with the given payments, under a clock fixed at 16:45 of
  // the given day. A failed sale is recorded, but its answer is still returned.
  static Resposta Grava(const std::vector<Pagamento>& pagamentos, const Date& quando) {
    RelogioFixo relogio({quando, {16, 45, 0}});
    Venda v;
    v.itens = {Item{2, "1", "100,00", "0"}};
    v.pagamentos = pagamentos;
    Resposta r = GravaVenda(*server_, v);
    EXPECT_TRUE(r.sucesso) << r.msg;
    return r;
  }
  // Returns the card receivables of one sale at branch 1, in CODIGO order, which is the order of
  // the instalments.
  static ds::Dataset Recebiveis(int64_t numero) {
    return Le(*server_, "SELECT * FROM CTAS_CARTOES_RECEBER WHERE FILIAL = 1 AND NUM_VENDA_PROD = " +
                            std::to_string(numero) + " ORDER BY CODIGO");
  }
};
ServerHarness* SaleCardsTest::server_ = nullptr;

// std::get throws std::bad_variant_access if VENCIMENTO is not a Date, for instance when it is
// null.
Date Vencimento(const ds::Dataset& d, size_t row) { return std::get<Date>(d.Get(row, "VENCIMENTO")); }

// Worked dates: Friday 10 Jan plus 1 calendar day gives Saturday 11, plus 1 business day gives
// Monday 13. From 24 Dec 2026, Christmas and the weekend are skipped to the 28th. From 17 Apr
// 2025, Good Friday, the weekend and Monday the 21st are skipped to the 22nd. Credit is 10 Jan
// plus 30 days, giving 9 Feb.
TEST_F(SaleCardsTest, OnePaymentCardsAreDueInCalendarOrBusinessDays) {
  struct Case {
    const char* nome;
    Pagamento pagamento;
    Date quando;
    Date vencimento;
    const char* desconto;
    int64_t tipo_cartao;
  };
  const std::vector<Case> cases = {
      {"débito sexta, dias corridos", Cartao(2, 100.0, 3, "01 - Visa"), {2025, 1, 10}, {2025, 1, 11}, "2.5", 1},
      {"débito sexta, dias úteis", Cartao(2, 100.0, 3, "02 - Mastercard"), {2025, 1, 10}, {2025, 1, 13}, "2.5", 1},
      {"débito véspera de Natal", Cartao(2, 100.0, 3, "02 - Mastercard"), {2026, 12, 24}, {2026, 12, 28}, "2.5", 1},
      {"débito antes da Sexta-feira Santa", Cartao(2, 100.0, 3, "02 - Mastercard"), {2025, 4, 17}, {2025, 4, 22},
       "2.5", 1},
      {"crédito à vista", Cartao(3, 100.0, 3, "01 - Visa"), {2025, 1, 10}, {2025, 2, 9}, "3", 2},
      {"bandeira com apóstrofo", Cartao(2, 100.0, 3, "05 - D'Ávila"), {2025, 1, 10}, {2025, 1, 12}, "1", 1},
  };
  for (const Case& c : cases) {
    Resposta r = Grava({c.pagamento}, c.quando);
    auto rows = Recebiveis(r.numero);
    ASSERT_EQ(rows.RowCount(), 1u) << c.nome;
    EXPECT_EQ(Vencimento(rows, 0), c.vencimento) << c.nome;
    EXPECT_EQ(rows.GetMoney(0, "VALOR_ORIGINAL"), M("100")) << c.nome;
    EXPECT_EQ(rows.GetMoney(0, "DESCONTO"), M(c.desconto)) << c.nome;
    // The amount received is the original less the fee, for example 100 − 2.5 = 97.50.
    EXPECT_EQ(rows.GetMoney(0, "VALOR_RECEBIDO"), M("100") - M(c.desconto)) << c.nome;
    EXPECT_EQ(rows.GetInteger(0, "TIPO_CARTAO"), c.tipo_cartao) << c.nome;
    EXPECT_EQ(rows.GetInteger(0, "VENDA_VISTA_PRAZO"), 1);
    EXPECT_EQ(rows.GetInteger(0, "PARCELA"), 1);
    EXPECT_EQ(rows.GetInteger(0, "QTDE_PARCELAS"), 1);
    EXPECT_EQ(rows.GetString(0, "BANDEIRA"), c.pagamento.bandeira);
    EXPECT_EQ(rows.GetString(0, "OBSERVACAO"), "Venda QORMMob à vista Nº " + std::to_string(r.numero));
    EXPECT_EQ(rows.GetString(0, "NUM_DOC"), std::to_string(r.numero));
    EXPECT_EQ(rows.GetString(0, "BAIXAR"), "N");
    EXPECT_EQ(rows.GetInteger(0, "HISTORICO"), 1);
    EXPECT_EQ(rows.GetInteger(0, "OPERADORA"), 3);
  }
}

TEST_F(SaleCardsTest, CreditInInstalmentsUsesTheFeeOfItsCount) {
  // 100.00 in 3 gives 33.33, 33.33 and 33.34, the last taking the remainder. The fee row for 3
  // instalments (4 %) gives 1.3332 and 1.3336, both rounded to 1.33. Due dates fall every 30
  // calendar days: 9 Feb, 11 Mar, 10 Apr.
  Resposta r = Grava({Cartao(5, 100.0, 3, "01 - Visa", 3)}, {2025, 1, 10});
  auto rows = Recebiveis(r.numero);
  ASSERT_EQ(rows.RowCount(), 3u);
  const Date vencimentos[] = {{2025, 2, 9}, {2025, 3, 11}, {2025, 4, 10}};
  const char* valores[] = {"33.33", "33.33", "33.34"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Vencimento(rows, i), vencimentos[i]);
    EXPECT_EQ(rows.GetMoney(i, "VALOR_ORIGINAL"), M(valores[i]));
    EXPECT_EQ(rows.GetMoney(i, "DESCONTO"), M("1.33"));  // 4 % of each instalment
    EXPECT_EQ(rows.GetMoney(i, "VALOR_RECEBIDO"), M(valores[i]) - M("1.33"));
    EXPECT_EQ(rows.GetInteger(i, "PARCELA"), static_cast<int64_t>(i + 1));
    EXPECT_EQ(rows.GetInteger(i, "QTDE_PARCELAS"), 3);
    EXPECT_EQ(rows.GetInteger(i, "TIPO_CARTAO"), 2);
    EXPECT_EQ(rows.GetInteger(i, "VENDA_VISTA_PRAZO"), 2);
    EXPECT_EQ(rows.GetString(i, "OBSERVACAO"), "Parcelamento Venda Balcão Nº " + std::to_string(r.numero));
  }
  auto h = Le(*server_, "SELECT A_PRAZO_CART_CRED FROM VENDAMESTRE WHERE FILIAL = 1 AND CODIGOMESTRE = " +
                            std::to_string(r.numero));
  // The header files the whole 100 under credit card on term.
  EXPECT_EQ(h.GetMoney(0, "A_PRAZO_CART_CRED"), M("100"));
}

TEST_F(SaleCardsTest, AnInstalmentCountWithoutItsOwnFeeFallsBackToTheOnePaymentFee) {
  // Six instalments at operator 3: only the rows of 0 and 3 instalments exist; 3 % of 60.00 / 6.
  Resposta r = Grava({Cartao(5, 60.0, 3, "01 - Visa", 6)}, {2025, 1, 10});
  // 60.00 / 6 is 10.00 per instalment, and 3 % of it is 0.30.
  auto rows = Recebiveis(r.numero);
  ASSERT_EQ(rows.RowCount(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(rows.GetMoney(i, "DESCONTO"), M("0.3"));
  EXPECT_EQ(Vencimento(rows, 5), (Date{2025, 7, 9}));  // 180 calendar days
}

TEST_F(SaleCardsTest, BusinessDayInstalmentsCountFromThePreviousDueDate) {
  // Mastercard at operator 3: 30 business days per instalment.
  Resposta r = Grava({Cartao(5, 20.0, 3, "02 - Mastercard", 2)}, {2025, 1, 2});
  // The second due date counts 30 business days from 13 February, not from the sale date.
  auto rows = Recebiveis(r.numero);
  ASSERT_EQ(rows.RowCount(), 2u);
  EXPECT_EQ(Vencimento(rows, 0), (Date{2025, 2, 13}));
  EXPECT_EQ(Vencimento(rows, 1), (Date{2025, 3, 28}));  // over Carnival Tuesday (4 March)
}

// Cash 10, a term payment of 30 and card credit of 60 in 3. The single receipt row must hold 3,
// the card's instalment count.
TEST_F(SaleCardsTest, ReceiptsOfATermSaleCountTheCardInstalmentsMadeAfterIt) {
  Resposta r = Grava({Dinheiro(10.0), APrazo(7, 30.0, 2, "30"), Cartao(5, 60.0, 3, "01 - Visa", 3)}, {2025, 1, 10});
  auto recebidas = Le(*server_, "SELECT QTDE_PARCELAS FROM CONTASRECEBIDAS WHERE FILIAL = 1 AND CODIGOVENDA = " +
                                    std::to_string(r.numero));
  ASSERT_EQ(recebidas.RowCount(), 1u);
  EXPECT_EQ(recebidas.GetInteger(0, "QTDE_PARCELAS"), 3);
}

// Neither of these two card kinds produces any receivable row.
TEST_F(SaleCardsTest, CardKindsWithoutTotalsMakeNoReceivable) {
  Resposta r = Grava({Cartao(19, 50.0, 3, "01 - Visa"), Cartao(17, 50.0, 3, "01 - Visa")}, {2025, 1, 10});
  EXPECT_EQ(Recebiveis(r.numero).RowCount(), 0u);
}

}  // namespace
}  // namespace qorm::testing::sale
