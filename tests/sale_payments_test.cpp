// The payments of a sale over HTTP: payment rows, instalment receivables with their schedule,
// advance movements, receipts, the cash-book entry and the bank deposit.
#include <gtest/gtest.h>

#include "platform/text/brazilian_number.h"
#include "sale_test_support.h"

namespace qorm::testing::sale {
namespace {

using platform::text::Date;

// Records one-item sales with chosen payments through Grava and reads back, through Tabela, the
// rows each payment produced. Every lookup is limited to branch 1 and to the sale number just
// returned.
class SalePaymentsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One server is created for the whole suite, so the database is shared and rows from earlier
    // tests remain. That is why every check filters by the sale number it just got.
    server_ = new ServerHarness();
    // Commission type 0 and stock flag 1 for branch 1 are set once for the suite. No test here
    // changes them again, so they hold for every sale recorded in this file.
    Executa(*server_, "UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = 0, AVIS_VEND_ALEM_EST = 1 WHERE FILIAL = 1");
  }
  static void TearDownTestSuite() { delete server_; }
  static ServerHarness* server_;

  // A sale of one 100.00 item paid as given, recorded at `quando`.
  static Resposta Grava(const std::vector<Pagamento>& pagamentos, const Date& quando = {2025, 1, 10},
                        int64_t cliente = 1) {
    // While relogio lives, the sale is stamped with `quando` at 10:30:00. Instalment due dates
    // count from this date, and the emission read back is e.g. 10/01/2025 10:30:00.
    RelogioFixo relogio({quando, {10, 30, 0}});
    Venda v;
    v.cliente = cliente;
    // The single item is worth 100.00 in all, so a term payment of the whole sale splits 100.00,
    // e.g. 33.33 + 33.33 + 33.34.
    v.itens = {Item{2, "1", "100,00", "0"}};
    v.pagamentos = pagamentos;
    Resposta r = GravaVenda(*server_, v);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. A refused sale is still reported, and its response is returned to the caller.
    EXPECT_TRUE(r.sucesso) << r.msg;
    return r;
  }
  // Builds the query by concatenation, e.g. Tabela("CONTASRECEBER", "CODIGOVENDA", 12, "PARCELA")
  // reads SELECT * FROM CONTASRECEBER WHERE FILIAL = 1 AND CODIGOVENDA = 12 ORDER BY PARCELA. The
  // link column differs per table, hence the second argument.
  static ds::Dataset Tabela(const std::string& tabela, const std::string& coluna_venda, int64_t numero,
                            const std::string& ordem = "CODIGO") {
    return Le(*server_, "SELECT * FROM " + tabela + " WHERE FILIAL = 1 AND " + coluna_venda + " = " +
                            std::to_string(numero) + " ORDER BY " + ordem);
  }
};
ServerHarness* SalePaymentsTest::server_ = nullptr;

// Each case pays 100.00 in one term payment and checks the due date and value of every receivable.
// It also checks the schedule text kept on the payment row.
TEST_F(SalePaymentsTest, InstalmentSchedules) {
  struct Case {
    const char* nome;
    Date quando;
    int64_t parcelas;
    const char* dias;
    std::vector<Date> vencimentos;
    std::vector<const char*> valores;
  };
  // From 10/01/2025, +30 days is 09/02, +60 is 11/03 and +90 is 10/04. A lone "30" repeats itself,
  // and with "30/45" the last gap (15 days) repeats: 30, 45, 60, 75, 90. "1" from 31/01 gives
  // monthly dates held at day 28 after February. A trailing slash adds no interval. Values split
  // 100 with the remainder on the last instalment: 33.33 + 33.33 + 33.34.
  const std::vector<Case> cases = {
      {"30/60/90", {2025, 1, 10}, 3, "30/60/90", {{2025, 2, 9}, {2025, 3, 11}, {2025, 4, 10}}, {"33.33", "33.33", "33.34"}},
      {"a cada 30", {2025, 1, 10}, 3, "30", {{2025, 2, 9}, {2025, 3, 11}, {2025, 4, 10}}, {"33.33", "33.33", "33.34"}},
      {"mensal de 31/01", {2025, 1, 31}, 3, "1", {{2025, 2, 28}, {2025, 3, 28}, {2025, 4, 28}}, {"33.33", "33.33", "33.34"}},
      {"último intervalo repete", {2025, 1, 10}, 5, "30/45",
       {{2025, 2, 9}, {2025, 2, 24}, {2025, 3, 11}, {2025, 3, 26}, {2025, 4, 10}}, {"20", "20", "20", "20", "20"}},
      {"barra final", {2025, 1, 10}, 2, "30/60/", {{2025, 2, 9}, {2025, 3, 11}}, {"50", "50"}},
  };
  for (const Case& c : cases) {
    Resposta r = Grava({APrazo(7, 100.0, c.parcelas, c.dias, 3)}, c.quando);
    // Ordered by PARCELA, so row i is instalment i + 1, matching the expected lists.
    auto parcelas = Tabela("CONTASRECEBER", "CODIGOVENDA", r.numero, "PARCELA");
    ASSERT_EQ(parcelas.RowCount(), c.vencimentos.size()) << c.nome;
    std::string texto;
    for (size_t i = 0; i < parcelas.RowCount(); ++i) {
      EXPECT_EQ(std::get<Date>(parcelas.Get(i, "VENCIMENTO")), c.vencimentos[i]) << c.nome << " " << i;
      EXPECT_EQ(parcelas.GetMoney(i, "VALOR"), M(c.valores[i])) << c.nome << " " << i;
      // Nothing has been received yet, so each instalment's remaining amount equals its value.
      EXPECT_EQ(parcelas.GetMoney(i, "RESTANTE"), M(c.valores[i]));
      EXPECT_EQ(parcelas.GetInteger(i, "PARCELA"), static_cast<int64_t>(i + 1));
      EXPECT_EQ(parcelas.GetInteger(i, "QTDE_PARCELAS"), c.parcelas);
      if (!texto.empty()) texto += ";";
      // Rebuilds the schedule text the server stores on the payment row: one date - value pair per
      // instalment, joined by ';' with no trailing separator. It uses the same Brazilian date and
      // money formatters.
      texto += platform::text::FormatDateBR(c.vencimentos[i]) + " - " +
               platform::text::FormatValorBR(M(c.valores[i]));
    }
    // The sale has a single payment row, so row 0 is the term payment.
    auto rcbto = Tabela("VENDARCBTOS", "CODIGOMESTRE", r.numero, "CODIGODETALHE");
    EXPECT_EQ(rcbto.GetString(0, "VCTO_VALOR_PARC"), texto) << c.nome;
  }
}

// The sale is paid with 30.00 cash (20.00 counted without change) plus 80.00 in 2 instalments. The
// receivables carry the sale's identifiers, and the header splits the amount into cash and
// instalment parts.
TEST_F(SalePaymentsTest, InstalmentRowsCarryTheSaleAndItsTotalPaid) {
  Pagamento prazo = APrazo(6, 80.0, 2, "30/60", 2);
  Resposta r = Grava({Dinheiro(30.0, "20"), prazo});
  const std::string n = std::to_string(r.numero);
  auto parcelas = Tabela("CONTASRECEBER", "CODIGOVENDA", r.numero, "PARCELA");
  ASSERT_EQ(parcelas.RowCount(), 2u);
  EXPECT_EQ(parcelas.GetString(0, "HOUVEMOVIMENTO"), "Não");
  // Document number and reference both carry the sale number, e.g. sale 12 gives "12" and "Venda
  // Nº 12".
  EXPECT_EQ(parcelas.GetString(0, "NUMERODOCUMENTO"), n);
  EXPECT_EQ(parcelas.GetString(0, "REFERENCIA"), "Venda Nº " + n);
  EXPECT_EQ(parcelas.GetInteger(0, "HISTORICO"), 1);
  EXPECT_EQ(parcelas.GetInteger(0, "TIPODOC"), 2);
  EXPECT_EQ(parcelas.GetInteger(0, "CLIENTE"), 1);
  EXPECT_EQ(parcelas.GetInteger(0, "VENDEDOR"), 2);
  EXPECT_EQ(parcelas.GetString(0, "BOL_REMESSA_PEND"), "N");
  // The sale's total paid without change (20.00 + 80.00), not the payment's value.
  EXPECT_EQ(parcelas.GetMoney(1, "TOTALFATURA"), M("100"));
  EXPECT_EQ(ds::AsString(parcelas.Get(0, "EMISSAO")), "10/01/2025 10:30:00");
  auto h = Tabela("VENDAMESTRE", "CODIGOMESTRE", r.numero, "CODIGOMESTRE");
  // PARCELADO takes the term payment's 80. AVISTA takes the cash payment's value without change,
  // 20, not the 30 handed over.
  EXPECT_EQ(h.GetMoney(0, "PARCELADO"), M("80"));
  EXPECT_EQ(h.GetMoney(0, "AVISTA"), M("20"));
}

// Sends five payments of different kinds. Each payment row keeps the fields as sent, numbered in
// the order sent.
TEST_F(SalePaymentsTest, PaymentRowsKeepWhatTheAppSent) {
  Pagamento cartao = Cartao(3, 40.0, 2, "02 - Mastercard");
  cartao.caut = "A1B2C3";
  Pagamento sem_operadora = Cartao(2, 10.0, 0, "01 - Visa");
  Pagamento banco = DePagamento(15, 25.0, "0001-9");
  Pagamento outro = DePagamento(16, 5.0);
  Pagamento dinheiro = Dinheiro(30.0, "20");
  // A rate row for operator 0, flag '01 - Visa' and 0 instalments gives the card sent with
  // operator 0 a rate to find. SaleTest shows that a flag without any rate row refuses the sale.
  Executa(*server_, "INSERT INTO OPER_CART_TAXA_PARCELAS (QTDE_PARCELAS, FILIAL, OPERADORA, BANDEIRA, TAXA_CART_DEB, "
                    "TAXA_CART_CRED) VALUES (0, 1, 0, '01 - Visa', 1, 1)");
  Resposta r = Grava({cartao, sem_operadora, banco, outro, dinheiro});
  auto rows = Tabela("VENDARCBTOS", "CODIGOMESTRE", r.numero, "CODIGODETALHE");
  // Ordered by CODIGODETALHE, so rows follow the order sent: card, card with operator 0, bank,
  // other, cash.
  ASSERT_EQ(rows.RowCount(), 5u);
  EXPECT_EQ(rows.GetInteger(0, "CODIGODETALHE"), 1);
  EXPECT_EQ(rows.GetInteger(0, "TIPO"), 3);
  EXPECT_EQ(rows.GetInteger(0, "OPERADORA"), 2);
  EXPECT_EQ(rows.GetString(0, "CAUT"), "A1B2C3");
  EXPECT_EQ(rows.GetString(0, "BANDEIRA"), "02 - Mastercard");
  EXPECT_EQ(rows.GetString(0, "OPERADOR"), "JOAO");
  // Fields the card payment does not use stay NULL. The instalment schedule text is an empty
  // string rather than NULL.
  EXPECT_TRUE(ds::IsNull(rows.Get(0, "QTDE_PARC")));
  EXPECT_TRUE(ds::IsNull(rows.Get(0, "TIPO_DOC_OUTR")));
  EXPECT_EQ(rows.GetString(0, "VCTO_VALOR_PARC"), "");
  // Operator 0 is stored as NULL, not as 0.
  EXPECT_TRUE(ds::IsNull(rows.Get(1, "OPERADORA")));
  EXPECT_EQ(rows.GetString(2, "CONTA_BANC"), "0001-9");
  EXPECT_EQ(rows.GetInteger(3, "TIPO"), 16);
  // The cash row keeps both amounts: 30.00 handed over and 20.00 counted without change.
  EXPECT_EQ(rows.GetMoney(4, "VALOR"), M("30"));
  EXPECT_EQ(rows.GetMoney(4, "VALOR_SEMTROCO"), M("20"));
}

// Advance payments debit the customer's advance in rows numbered after the highest code of the
// same branch.
TEST_F(SalePaymentsTest, AdvancePaymentsContinueTheBranchNumbering) {
  // A credit of 200.00 for customer 5 in branch 1 with code 41. The branch-2 row with code 90
  // shows other branches are ignored: the sale's rows get 42 and 43, not 91 and 92.
  Executa(*server_, "INSERT INTO ADIANT_LANC (CODIGO, FILIAL, TIPO, COD_CLIE_FORNE, DATA, OPERACAO, VALOR) "
                    "VALUES (41, 1, 1, 5, TIMESTAMP '2025-01-02 10:00:00', 'C', 200)");
  Executa(*server_, "INSERT INTO ADIANT_LANC (CODIGO, FILIAL, TIPO, COD_CLIE_FORNE, DATA, OPERACAO, VALOR) "
                    "VALUES (90, 2, 1, 5, TIMESTAMP '2025-01-02 10:00:00', 'C', 200)");
  // Two type-9 payments with a cash payment between them. Only the type-9 ones produce advance
  // rows, each a separate debit ('D').
  Resposta r = Grava({DePagamento(9, 30.0), Dinheiro(50.0), DePagamento(9, 20.0)}, {2025, 1, 10}, 5);
  const std::string n = std::to_string(r.numero);
  auto lanc = Tabela("ADIANT_LANC", "CODIGO_VENDA", r.numero);
  ASSERT_EQ(lanc.RowCount(), 2u);
  EXPECT_EQ(lanc.GetInteger(0, "CODIGO"), 42);
  EXPECT_EQ(lanc.GetInteger(1, "CODIGO"), 43);
  EXPECT_EQ(lanc.GetMoney(0, "VALOR"), M("30"));
  EXPECT_EQ(lanc.GetString(0, "OPERACAO"), "D");
  EXPECT_EQ(lanc.GetInteger(0, "TIPO"), 1);
  EXPECT_EQ(lanc.GetInteger(0, "COD_CLIE_FORNE"), 5);
  EXPECT_EQ(lanc.GetString(0, "REFERENCIA"), "Venda de produtos " + n);
  auto h = Tabela("VENDAMESTRE", "CODIGOMESTRE", r.numero, "CODIGOMESTRE");
  // The header sums the advance payments: 30 + 20 = 50.
  EXPECT_EQ(h.GetMoney(0, "RECEBIDO_POR_ADIANT"), M("50"));
  // The balance follows the movements: 200.00 credited minus 50.00 debited leaves 150.00.
  EXPECT_EQ(ds::AsMoney(server_->Open()->Scalar(
                "SELECT SALDO FROM ADIANT_SALDO WHERE TIPO = 1 AND COD_CLIE_FORNE = 5 AND FILIAL = 1")),
            M("150"));
}

// Each case records one sale and checks where the amount paid at once goes: receipts, the
// cash-book entry with its breakdown by kind, and the bank deposit.
TEST_F(SalePaymentsTest, ReceiptsCashBookAndBankBreakdown) {
  Pagamento ch1 = DePagamento(4, 12.0), ch2 = DePagamento(4, 3.0);
  ch1.num_chs = "000123";
  ch2.num_chs = "000456";
  struct Case {
    const char* nome;
    std::vector<Pagamento> pagamentos;
    std::vector<std::pair<std::string, Money>> recebidas;
    std::optional<std::vector<Money>> caixa;  // VALOR, DINHEIRO, CHEQUES, VALES, OUTROS, TROCO
    std::string cheques;
    std::optional<Money> banco;
    std::string conta;
  };
  // Receipt references are one of these prefixes followed by the sale number, one prefix per
  // destination: advance, cash book, bank.
  const std::string kAdiant = "Valor à vista (adiant.) da venda ";
  const std::string kCaixa = "Valor à vista (livro caixa) da venda ";
  const std::string kBanco = "Valor à vista (crédito no banco) da venda ";
  // Cash 50 with 45 counted gives a 45 receipt, 50 of cash and 5 of change. Payments of types 8
  // and 14 on accounts 001 and 002 give one 20.00 receipt and one deposit on 002, the last
  // account. A card alone gives no receipt. Types 10, 11 and 12 add to 17 in vouchers and 99 goes
  // to other, 18.5 in all. Cheque numbers are joined without separator.
  const std::vector<Case> cases = {
      {"dinheiro com troco", {Dinheiro(50.0, "45")}, {{kCaixa, M("45")}},
       std::vector<Money>{M("45"), M("50"), M("0"), M("0"), M("0"), M("5")}, "", std::nullopt, ""},
      {"dinheiro e banco", {Dinheiro(20.0), DePagamento(8, 30.0, "001")}, {{kCaixa, M("20")}, {kBanco, M("30")}},
       std::vector<Money>{M("20"), M("20"), M("0"), M("0"), M("0"), M("0")}, "", M("30"), "001"},
      {"dois créditos em banco", {DePagamento(8, 10.0, "001"), DePagamento(14, 10.0, "002")}, {{kBanco, M("20")}},
       std::nullopt, "", M("20"), "002"},
      {"só cartão", {Cartao(2, 100.0, 1, "01 - Visa")}, {}, std::nullopt, "", std::nullopt, ""},
      {"só adiantamento", {DePagamento(9, 30.0)}, {{kAdiant, M("30")}}, std::nullopt, "", std::nullopt, ""},
      {"vales e outros", {DePagamento(10, 10.0), DePagamento(11, 5.0), DePagamento(12, 2.0), DePagamento(99, 1.5)},
       {{kCaixa, M("18.5")}}, std::vector<Money>{M("18.5"), M("0"), M("0"), M("17"), M("1.5"), M("0")}, "",
       std::nullopt, ""},
      {"cheques à vista", {ch1, ch2}, {{kCaixa, M("15")}},
       std::vector<Money>{M("15"), M("0"), M("15"), M("0"), M("0"), M("0")}, "000123000456", std::nullopt, ""},
  };
  // Customer 3 has an advance balance in branch 1.
  for (const Case& c : cases) {
    Resposta r = Grava(c.pagamentos, {2025, 1, 10}, 3);
    const std::string n = std::to_string(r.numero);
    auto recebidas = Tabela("CONTASRECEBIDAS", "CODIGOVENDA", r.numero);
    // ASSERT stops the whole test at the first case whose receipt count differs, before the
    // indexed reads below.
    ASSERT_EQ(recebidas.RowCount(), c.recebidas.size()) << c.nome;
    for (size_t i = 0; i < recebidas.RowCount(); ++i) {
      EXPECT_EQ(recebidas.GetString(i, "REFERENCIA"), c.recebidas[i].first + n) << c.nome;
      EXPECT_EQ(recebidas.GetMoney(i, "VALOR"), c.recebidas[i].second) << c.nome;
      EXPECT_EQ(recebidas.GetMoney(i, "VALORRECEBIDO"), c.recebidas[i].second) << c.nome;
      // Receipts here have 0 instalments. A term payment in the same sale changes that, as
      // ReceiptsCountTheInstalmentsOfTheTermPayment shows.
      EXPECT_EQ(recebidas.GetInteger(i, "TIPODOC"), 4);
      EXPECT_EQ(recebidas.GetInteger(i, "QTDE_PARCELAS"), 0);
      EXPECT_EQ(recebidas.GetString(i, "NUMERODOCUMENTO"), n);
    }
    auto caixa = Tabela("CAIXALANC", "CODIGOVENDA", r.numero);
    ASSERT_EQ(caixa.RowCount(), c.caixa ? 1u : 0u) << c.nome;
    if (c.caixa) {
      const char* colunas[] = {"VALOR", "VALOR_DINHEIRO", "VALOR_CHEQUES", "VALOR_VALES", "VALOR_OUTROS", "VALOR_TROCO"};
      for (size_t i = 0; i < 6; ++i) EXPECT_EQ(caixa.GetMoney(0, colunas[i]), (*c.caixa)[i]) << c.nome << " " << colunas[i];
      EXPECT_EQ(caixa.GetString(0, "NUM_DOS_CHEQUES"), c.cheques);
      EXPECT_EQ(caixa.GetString(0, "OPERACAO"), "E");
      EXPECT_EQ(caixa.GetString(0, "ENTR_SAIDA"), "Receita");
      EXPECT_EQ(caixa.GetString(0, "REFERENCIA"), "Venda de produtos " + n);
      // The cash entry points at the cash-book receipt: row 0 when that receipt is the first
      // expected, row 1 otherwise.
      EXPECT_EQ(caixa.GetInteger(0, "COD_CONTA_RECEBIDA"),
                recebidas.GetInteger(c.recebidas.front().first == kCaixa ? 0 : 1, "CODIGO"));
    }
    auto banco = Tabela("MOVIBANCOS", "CODIGOVENDA", r.numero);
    ASSERT_EQ(banco.RowCount(), c.banco ? 1u : 0u) << c.nome;
    if (c.banco) {
      EXPECT_EQ(banco.GetMoney(0, "VALOR"), *c.banco);
      EXPECT_EQ(banco.GetString(0, "CONTA"), c.conta);
      EXPECT_EQ(banco.GetString(0, "DEP_RETIR"), "Depósito");
      EXPECT_EQ(banco.GetString(0, "OPERACAO"), "C");
      EXPECT_EQ(banco.GetString(0, "REFERENCIA"), "Valor à vista - venda " + n);
      // The deposit points at the receipt with the highest CODIGO, which in these cases is the
      // bank receipt.
      EXPECT_EQ(banco.GetInteger(0, "COD_CONTA_RECEBIDA"),
                recebidas.GetInteger(recebidas.RowCount() - 1, "CODIGO"));
    }
  }
}

// The sale is paid with 20.00 cash and 80.00 in 4 instalments. The single receipt, for the cash
// part, still records the term payment's 4 instalments instead of 0.
TEST_F(SalePaymentsTest, ReceiptsCountTheInstalmentsOfTheTermPayment) {
  Resposta r = Grava({Dinheiro(20.0), APrazo(7, 80.0, 4, "30")});
  auto recebidas = Tabela("CONTASRECEBIDAS", "CODIGOVENDA", r.numero);
  ASSERT_EQ(recebidas.RowCount(), 1u);
  EXPECT_EQ(recebidas.GetInteger(0, "QTDE_PARCELAS"), 4);
}

}  // namespace
}  // namespace qorm::testing::sale
