// gravaVenda over HTTP as the mobile app calls it: the stored sale, the checks in their order,
// the step labels of failures, the batch order, the NFC-e answer and concurrent advances.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "frame/server_method_dm.h"
#include "sale_test_support.h"

namespace qorm::testing::sale {
namespace {

// Fixed clock for SaleTest and SaleBatchTest. Header dates read back as 10/03/2026 15:20:30, and
// the pre-sale test dates its rows relative to this day.
const platform::text::DateTime kAgora{{2026, 3, 10}, {15, 20, 30}};

// Shares one server across its tests, so rows and settings left by one test can reach the next.
class SaleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new ServerHarness(); }
  static void TearDownTestSuite() { delete server_; }
  // Runs before every test, undoing flag changes made by the previous one to the stock flag,
  // pre-sale limit and VEND_BALC_HIST. HISTORICOS and advance rows are not reset here.
  void SetUp() override {
    // Branch 1 as these tests want it: no commission, stock only warned, pre-sales may stay 3 days.
    Executa(*server_, "UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = 0, AVIS_VEND_ALEM_EST = 1, "
                      "DIAS_PREVENDA_ABERTA = 3, VEND_BALC_HIST = 1 WHERE FILIAL = 1");
  }
  static ServerHarness* server_;
  // Because the clock is a member, it stays fixed for the whole of each test, across every sale
  // the test records.
  RelogioFixo relogio_{kAgora};
};
ServerHarness* SaleTest::server_ = nullptr;

// Records one cash sale of two items and reads back every table it touches.
TEST_F(SaleTest, ACashSaleStoresHeaderItemsStockPaymentReceiptCashBookAndAudit) {
  Venda v;
  v.referencia = "Mesa 4";
  // 2 × 18.90 = 37.80, and 0.750 × 14.90 = 11.175 with a 1.00 item discount. 60.00 is handed over
  // and 47.98 counted without change.
  v.itens = {Item{1, "2", "18,90", "0"}, Item{3, "0,750", "14,90", "1,00"}};
  v.pagamentos = {Dinheiro(60.0, "47.98")};
  Resposta r = GravaVenda(*server_, v);
  ASSERT_TRUE(r.sucesso) << r.msg;
  EXPECT_GT(r.numero, 0);
  // A successful recording still answers with this message.
  EXPECT_EQ(r.msg, "Erro não definido.");
  const std::string n = std::to_string(r.numero);

  auto h = Le(*server_, "SELECT * FROM VENDAMESTRE WHERE FILIAL = 1 AND CODIGOMESTRE = " + n);
  ASSERT_EQ(h.RowCount(), 1u);
  EXPECT_EQ(h.GetInteger(0, "CLIENTE"), 1);
  EXPECT_EQ(h.GetInteger(0, "VENDEDOR"), 2);
  EXPECT_EQ(h.GetString(0, "OPERADOR"), "JOAO");
  EXPECT_EQ(h.GetMoney(0, "AVISTA"), M("47.98"));
  // Change is 60.00 - 47.98 = 12.02.
  EXPECT_EQ(h.GetMoney(0, "TROCO_DEVOL"), M("12.02"));
  EXPECT_EQ(h.GetMoney(0, "PARCELADO"), Money());
  EXPECT_EQ(h.GetString(0, "SITUACAO"), "3 - Autorizada");
  EXPECT_EQ(h.GetInteger(0, "MODULO_ORIGEM"), 29);
  EXPECT_EQ(h.GetInteger(0, "TABELA_PRECOS"), 1);
  EXPECT_EQ(h.GetInteger(0, "HISTORICO"), 1);
  EXPECT_EQ(h.GetString(0, "ENTREGAR"), "N");
  EXPECT_EQ(h.GetString(0, "REFERENCIA"), "Mesa 4");
  EXPECT_EQ(ds::AsString(h.Get(0, "DATA")), "10/03/2026 15:20:30");
  // CNF stays within 0 to 99999998 and must not be the sale number.
  const int64_t cnf = h.GetInteger(0, "CNF");
  EXPECT_GE(cnf, 0);
  EXPECT_LT(cnf, 99999999);
  EXPECT_NE(cnf, r.numero);
  // 37.80 + 11.175 -> 11.18 (ABNT) - 1.00 of item discount, kept by the database.
  EXPECT_EQ(h.GetMoney(0, "TOTVENDA"), M("47.98"));

  auto itens = Le(*server_, "SELECT * FROM VENDADETALHE WHERE FILIAL = 1 AND CODIGOMESTRE = " + n +
                                " ORDER BY CODIGODETALHE");
  ASSERT_EQ(itens.RowCount(), 2u);
  EXPECT_EQ(itens.GetInteger(1, "CODIGODETALHE"), 2);
  // 0.750 is stored as 0.75. SUBTOTAL is quantity times price rounded, 11.18, with the 1.00
  // discount kept apart rather than subtracted.
  EXPECT_EQ(itens.GetMoney(1, "QUANTIDADE"), M("0.75"));
  EXPECT_EQ(itens.GetMoney(1, "SUBTOTAL"), M("11.18"));
  EXPECT_EQ(itens.GetMoney(1, "DESCONTO"), M("1"));
  // No additional discount was sent, so DESC_ADIC stays NULL, not 0.
  EXPECT_TRUE(ds::IsNull(itens.Get(1, "DESC_ADIC")));

  // Stock movements link to the sale through NUM_MOVIMENTO, one row per item in item order.
  auto estoque = Le(*server_, "SELECT * FROM MOVIESTOQUE WHERE FILIAL = 1 AND NUM_MOVIMENTO = " + n +
                                  " ORDER BY CODIGO");
  ASSERT_EQ(estoque.RowCount(), 2u);
  EXPECT_EQ(estoque.GetInteger(0, "PRODUTO"), 1);
  EXPECT_EQ(estoque.GetMoney(0, "QUANTIDADE"), M("2"));
  EXPECT_EQ(estoque.GetString(0, "OPERACAO"), "S");
  EXPECT_EQ(estoque.GetString(0, "ENTR_SAIDA"), "Saída");
  EXPECT_EQ(estoque.GetString(0, "REFERENCIA"), "Venda " + n);
  EXPECT_EQ(estoque.GetInteger(0, "HISTORICO"), 6);
  EXPECT_EQ(estoque.GetInteger(0, "ORIGEM"), 29);

  // Exactly one audit row per recorded sale.
  auto log = Le(*server_, "SELECT * FROM LOGTRANS WHERE NUM_MOV = " + n + " AND FILIAL = 1");
  ASSERT_EQ(log.RowCount(), 1u);
  EXPECT_EQ(log.GetString(0, "OPERACAO"), "Incluiu venda " + n);
  EXPECT_EQ(log.GetString(0, "USUARIO"), "JOAO");
  EXPECT_EQ(log.GetString(0, "MODULO_ORIGEM"), "Vendas");
  EXPECT_EQ(log.GetString(0, "ORIGEM"), "QORMMob");
}

// Each case breaks one input, or two to show which check runs first, and expects that check's
// message. None of the refusals may leave a row behind.
TEST_F(SaleTest, ChecksRefuseInTheirOrderAndStoreNothing) {
  struct Case {
    const char* nome;
    Venda venda;
    std::string filial;
    std::string msg;
  };
  Venda base;
  Venda sem_cliente_vendedor = base;
  sem_cliente_vendedor.cliente = 0;
  sem_cliente_vendedor.vendedor = 0;
  Venda sem_vendedor = base;
  sem_vendedor.vendedor = 0;
  sem_vendedor.operador = "";
  Venda sem_operador = base;
  sem_operador.operador = "";
  Venda sem_mestre = base;
  sem_mestre.sem_mestre = true;
  Venda adiantamento = base;
  adiantamento.cliente = 2;  // no advance balance at all
  adiantamento.pagamentos = {DePagamento(9, 0.01)};
  // With customer and seller both 0, the customer message wins. With seller and operator both
  // empty, the seller message wins. Branch 7 has no DIVERSOS row, so its cash account is missing.
  // Customer 2 has no advance, so even 0.01 is refused.
  const std::vector<Case> cases = {
      {"filial 0", base, FilialJson(0), "Código da filial inválido."},
      {"UF vazia", base, FilialJson(1, "", ""), "UF da filial inválida."},
      {"CNPJ vazio", base, FilialJson(1, "SP", ""), "CNPJ da filial inválido."},
      {"filial ilegível", base, "não é json", "Erro não definido no alimenta filial."},
      {"sem mestre", sem_mestre, FilialJson(),
       "Erro retornado do server => não foi possível localizar o registro mestre \"M\"."},
      {"cliente antes do vendedor", sem_cliente_vendedor, FilialJson(),
       "O cliente padrão não foi configurado nos parâmetros gerais do servidor QORM."},
      {"vendedor antes do operador", sem_vendedor, FilialJson(), "O vendedor indicado não é válido."},
      {"operador", sem_operador, FilialJson(), "O operador indicado não é válido."},
      {"filial sem DIVERSOS", base, FilialJson(7),
       "A conta caixa padrão para venda balcão não foi configurada nos parâmetros gerais do servidor QORM."},
      {"adiantamento sem saldo", adiantamento, FilialJson(),
       "O saldo em adiantamento do cliente não suporta o valor recebido na venda."},
  };
  // Row counts of the sale tables before the cases; equal counts afterwards mean no refused sale
  // stored anything.
  const auto antes = ContagemTabelas(*server_);
  for (const Case& c : cases) {
    // Each case sends its own branch JSON, which for the unreadable case is not JSON at all.
    Resposta r = GravaVenda(*server_, c.venda, false, c.filial);
    EXPECT_FALSE(r.sucesso) << c.nome;
    EXPECT_EQ(r.numero, 0) << c.nome;
    EXPECT_EQ(r.msg, c.msg) << c.nome;
  }
  EXPECT_EQ(ContagemTabelas(*server_), antes);
}

// With VEND_BALC_HIST 0, the cash-account message appears. Clearing the customer too brings the
// customer message, so the customer is checked first. SetUp restores VEND_BALC_HIST for the next
// test.
TEST_F(SaleTest, TheCashAccountIsCheckedAfterTheCustomer) {
  Executa(*server_, "UPDATE DIVERSOS SET VEND_BALC_HIST = 0 WHERE FILIAL = 1");
  Venda v;
  EXPECT_EQ(GravaVenda(*server_, v).msg,
            "A conta caixa padrão para venda balcão não foi configurada nos parâmetros gerais do servidor QORM.");
  v.cliente = 0;
  EXPECT_EQ(GravaVenda(*server_, v).msg, "O cliente padrão não foi configurado nos parâmetros gerais do servidor QORM.");
}

// An open pre-sale blocks recording only when it is older than DIAS_PREVENDA_ABERTA days.
TEST_F(SaleTest, OldOpenPreSalesBlockSalesByTheBranchLimit) {
  struct Case { int dias_limite; int dias_atras; bool bloqueia; };
  // Each case is limit, age, blocks. Limit 0 blocks a day-old pre-sale but not one from 09:00 the
  // same day, over six hours before the clock, so age is counted in days. Limit 1 lets 1 day pass
  // and blocks 2.
  const Case cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}, {1, 2, true}};
  for (const Case& c : cases) {
    Executa(*server_, "UPDATE DIVERSOS SET DIAS_PREVENDA_ABERTA = " + std::to_string(c.dias_limite) +
                          " WHERE FILIAL = 1");
    // Pre-sale 9001 in state '1 - Iniciada' is dated dias_atras days before the clock's day, at
    // 09:00. It is deleted after each case so the next case sees only its own.
    Executa(*server_, "INSERT INTO VENDAMESTRE (CODIGOMESTRE, FILIAL, DATA, CLIENTE, SITUACAO) VALUES (9001, 1, "
                      "DATEADD(-" + std::to_string(c.dias_atras) + " DAY TO TIMESTAMP '2026-03-10 09:00:00'), 1, "
                      "'1 - Iniciada')");
    Resposta r = GravaVenda(*server_, Venda{});
    EXPECT_EQ(r.sucesso, !c.bloqueia) << c.dias_limite << "/" << c.dias_atras << ": " << r.msg;
    if (c.bloqueia) {
      EXPECT_EQ(r.msg, "Há pré-vendas em aberto. Não é possível gravar vendas até que essas pré-vendas sejam "
                       "finalizadas.");
    }
    Executa(*server_, "DELETE FROM VENDAMESTRE WHERE CODIGOMESTRE = 9001 AND FILIAL = 1");
  }
}

// The advance payments are summed and compared with the balance. 60 + 40.01 = 100.01 exceeds
// 100.00 and is refused; 60 + 40 = 100.00 is accepted and leaves 0.
TEST_F(SaleTest, TheAdvanceBalanceMustCoverTheAdvancePayments) {
  // Customer 7 gets a balance of exactly 100.00 in branch 1.
  Executa(*server_, "INSERT INTO ADIANT_SALDO (TIPO, COD_CLIE_FORNE, FILIAL, SALDO) VALUES (1, 7, 1, 100)");
  Venda v;
  v.cliente = 7;
  v.itens = {Item{2, "1", "100,00", "0"}};
  v.pagamentos = {DePagamento(9, 60.0), DePagamento(9, 40.01)};
  Resposta r = GravaVenda(*server_, v);
  EXPECT_FALSE(r.sucesso);
  EXPECT_EQ(r.msg, "O saldo em adiantamento do cliente não suporta o valor recebido na venda.");
  v.pagamentos = {DePagamento(9, 60.0), DePagamento(9, 40.0)};
  r = GravaVenda(*server_, v);
  ASSERT_TRUE(r.sucesso) << r.msg;
  EXPECT_EQ(ds::AsMoney(server_->Open()->Scalar(
                "SELECT SALDO FROM ADIANT_SALDO WHERE TIPO = 1 AND COD_CLIE_FORNE = 7 AND FILIAL = 1")),
            Money());
}

// Failures raised inside a recording step end with " -> " and that step's label, so the step that
// read the bad input shows. Every case must leave the tables as they were.
TEST_F(SaleTest, FailuresInsideTheStepsEndWithTheStepLabelAndStoreNothing) {
  struct Case {
    const char* nome;
    Venda venda;
    std::optional<std::string> dados;
    std::string inicio;  // the message starts with this
    std::string fim;     // and ends with this
  };
  Venda sem_tab = Venda{};
  sem_tab.sem_campos_dados = {"TAB_PRECOS"};
  Venda sem_semtroco = Venda{};
  sem_semtroco.sem_campos_rcbtos = {"VALOR_SEMTROCO"};
  Venda sem_codigo = Venda{};
  sem_codigo.sem_campos_rcbtos = {"CODIGO"};
  Venda sem_caut = Venda{};
  sem_caut.sem_campos_rcbtos = {"CAUT"};
  Venda prazo_sem_dias = Venda{};
  prazo_sem_dias.pagamentos = {APrazo(7, 10.0, 2, "30")};
  prazo_sem_dias.sem_campos_rcbtos = {"DIASPARCELAM"};
  Venda numero_ruim = Venda{};
  numero_ruim.itens = {Item{1, "1", "10,00", "0"}, Item{2, "1,2,3", "5,00", "0"}};
  Venda prazo_sem_parcelas = Venda{};
  prazo_sem_parcelas.pagamentos = {APrazo(7, 10.0, 0, "30")};
  Venda prazo_negativo = Venda{};
  prazo_negativo.pagamentos = {Dinheiro(5.0), APrazo(6, 5.0, -2, "30")};
  Venda dias_ruins = Venda{};
  dias_ruins.pagamentos = {APrazo(13, 10.0, 2, "30/x")};
  Venda cartao_sem_parcelas = Venda{};
  cartao_sem_parcelas.pagamentos = {Cartao(5, 10.0, 1, "01 - Visa", 0)};
  Venda sem_taxa = Venda{};
  sem_taxa.pagamentos = {Cartao(2, 10.0, 1, "99 - Inexistente")};
  Venda desconto_sem_liquido = Venda{};
  desconto_sem_liquido.desconto_adicional = "5,00";
  desconto_sem_liquido.itens = {Item{1, "1", "10,00", "10,00"}};
  Venda desconto_ruim = Venda{};
  desconto_ruim.desconto_adicional = "1,0,0";
  // The failing step shows when each field is read: TAB_PRECOS in the initial step, VALOR_SEMTROCO
  // and CODIGO while filling payments, CAUT while posting them, DIASPARCELAM only with a term
  // payment. The unreadable payload ends with an empty step label. A 5.00 extra discount on a
  // fully discounted 10.00 item divides by a zero net total. Payment numbers count from 1 in the
  // order sent.
  const std::vector<Case> cases = {
      {"payload ilegível", Venda{}, std::string("isto não é FireDAC"), "", " -> "},
      {"sem TAB_PRECOS", sem_tab, std::nullopt, "Field 'TAB_PRECOS' not found", " -> Módulo inicial"},
      {"sem VALOR_SEMTROCO", sem_semtroco, std::nullopt, "Field 'VALOR_SEMTROCO' not found",
       " -> Módulo alimenta rcbtos"},
      {"sem CODIGO", sem_codigo, std::nullopt, "Field 'CODIGO' not found", " -> Módulo alimenta rcbtos"},
      {"sem CAUT", sem_caut, std::nullopt, "Field 'CAUT' not found", " -> Módulo lança rcbtos"},
      {"a prazo sem DIASPARCELAM", prazo_sem_dias, std::nullopt, "Field 'DIASPARCELAM' not found",
       " -> Módulo lança contas receber"},
      {"desconto adicional ilegível", desconto_ruim, std::nullopt, "'1,0,0'", " -> Módulo alimenta rcbtos"},
      {"quantidade ilegível", numero_ruim, std::nullopt, "'1,2,3'", " -> Módulo insere detalhes"},
      {"desconto sobre total líquido 0", desconto_sem_liquido, std::nullopt, "Divisão por zero",
       " -> Módulo calcula desc. adic."},
      {"prazo sem parcelas", prazo_sem_parcelas, std::nullopt, "O pagamento nº 1 (a prazo, tipo 7) tem 0 parcela(s)",
       " -> Módulo lança contas receber"},
      {"prazo com parcelas negativas", prazo_negativo, std::nullopt,
       "O pagamento nº 2 (a prazo, tipo 6) tem -2 parcela(s)", " -> Módulo lança contas receber"},
      {"dias ilegíveis", dias_ruins, std::nullopt, "'x' não é um número inteiro válido",
       " -> Módulo lança contas receber"},
      {"cartão parcelado sem parcelas", cartao_sem_parcelas, std::nullopt,
       "O pagamento nº 1 (cartão de crédito parcelado) tem 0 parcela(s)", " -> Módulo lcto rec. cartão"},
      {"sem taxa da bandeira", sem_taxa, std::nullopt,
       "Parece haver algum problema nas taxas da operadora/bandeira selecionada. Verifique no cadastro da mesma se, "
       "pelo menos, a quantidade de parcelas 0 (à vista), está informada.",
       " -> Módulo lcto rec. cartão"},
  };
  const auto antes = ContagemTabelas(*server_);
  for (const Case& c : cases) {
    // Cases with dados send that text in place of the sale's data.
    Resposta r = GravaVenda(*server_, c.venda, false, FilialJson(), c.dados);
    EXPECT_FALSE(r.sucesso) << c.nome;
    // rfind from position 0 is a prefix test: it returns 0 only when the message starts with
    // inicio, and an empty inicio always matches.
    EXPECT_EQ(r.msg.rfind(c.inicio, 0), 0u) << c.nome << ": " << r.msg;
    // Guards the substr below, which throws std::out_of_range when the message is shorter than
    // fim.
    ASSERT_GE(r.msg.size(), c.fim.size()) << c.nome;
    EXPECT_EQ(r.msg.substr(r.msg.size() - c.fim.size()), c.fim) << c.nome << ": " << r.msg;
  }
  EXPECT_EQ(ContagemTabelas(*server_), antes);
}

// Refusals raised by the batch itself answer with the bare message, with no step label appended.
TEST_F(SaleTest, RefusalsInsideTheBatchAnswerTheirMessageAlone) {
  // AVIS_VEND_ALEM_EST 2 refuses a sale beyond stock, and 3.5 is more than product 9 holds.
  Executa(*server_, "UPDATE DIVERSOS SET AVIS_VEND_ALEM_EST = 2 WHERE FILIAL = 1");
  Venda alem = Venda{};
  alem.itens = {Item{1, "1", "10,00", "0"}, Item{9, "3,5", "189,90", "0"}};  // product 9: 3 on hand
  const auto antes = ContagemTabelas(*server_);
  Resposta r = GravaVenda(*server_, alem);
  EXPECT_FALSE(r.sucesso);
  EXPECT_EQ(r.msg, "O produto 9 não tem estoque suficiente.");

  // Commission is on, and history 3 is renamed so that no cash account carries the description the
  // commission step looks for.
  Executa(*server_, "UPDATE DIVERSOS SET AVIS_VEND_ALEM_EST = 1, TIPOCOMISSAOVENDEDOR = 1 WHERE FILIAL = 1");
  Executa(*server_, "UPDATE HISTORICOS SET DESCRICAO = 'Comissões' WHERE FILIAL = 1 AND CODIGO = 3");
  r = GravaVenda(*server_, Venda{});  // seller 2 earns commission in branch 1
  EXPECT_FALSE(r.sucesso);
  EXPECT_EQ(r.msg, "Não foi localizada conta caixa para registro de comissão de vendedor. Cadastre uma conta caixa "
                   "com a descrição \"Pagamento de Comissão de Vendedores\".");
  // The description is put back because SetUp does not reset HISTORICOS and the server is shared.
  Executa(*server_, "UPDATE HISTORICOS SET DESCRICAO = 'Pagamento de Comissão de Vendedores' WHERE FILIAL = 1 AND "
                    "CODIGO = 3");
  // Neither refused sale stored anything.
  EXPECT_EQ(ContagemTabelas(*server_), antes);
}

// A sale sent with no payment rows is stored with every payment total at zero and no row in any
// payment table.
TEST_F(SaleTest, AnEmptyPaymentsPayloadStoresTheSaleWithoutPayments) {
  Venda v;
  // Clears the payments a default Venda carries.
  v.pagamentos = {};
  Resposta r = GravaVenda(*server_, v);
  ASSERT_TRUE(r.sucesso) << r.msg;
  const std::string n = std::to_string(r.numero);
  auto h = Le(*server_, "SELECT * FROM VENDAMESTRE WHERE FILIAL = 1 AND CODIGOMESTRE = " + n);
  for (const char* col : {"AVISTA", "PARCELADO", "RECEBIDO_POR_ADIANT", "A_VISTA_CART_DEB", "A_VISTA_CART_CRED",
                          "A_PRAZO_CART_CRED", "TROCO_DEVOL"}) {
    EXPECT_EQ(h.GetMoney(0, col), Money()) << col;
  }
  // Each entry is a table plus its link column, completed below into SELECT COUNT(*) … = n AND
  // FILIAL = 1.
  for (const char* t : {"VENDARCBTOS WHERE CODIGOMESTRE", "CONTASRECEBER WHERE CODIGOVENDA",
                        "CONTASRECEBIDAS WHERE CODIGOVENDA", "CAIXALANC WHERE CODIGOVENDA",
                        "MOVIBANCOS WHERE CODIGOVENDA", "CTAS_CARTOES_RECEBER WHERE NUM_VENDA_PROD"}) {
    EXPECT_EQ(ds::AsInteger(server_->Open()->Scalar(std::string("SELECT COUNT(*) FROM ") + t + " = " + n +
                                                    " AND FILIAL = 1")),
              0)
        << t;
  }
}

// A field absent from the payload fails only in a step that reads it, and these sales never reach
// such a step.
TEST_F(SaleTest, AFieldThatNoStepOfTheSaleReadsMayBeMissing) {
  Venda sem_dias;  // paid in cash: the instalment days are never read
  sem_dias.sem_campos_rcbtos = {"DIASPARCELAM"};
  Venda vazio;  // no payment row: nothing of the payments table is read
  vazio.pagamentos = {};
  vazio.sem_campos_rcbtos = {"VALOR_SEMTROCO", "CAUT"};
  for (const Venda& v : {sem_dias, vazio}) {
    Resposta r = GravaVenda(*server_, v);
    EXPECT_TRUE(r.sucesso) << r.msg;
  }
}

// Asking for the NFC-e still records the sale. The answer returns zero and an empty key in its
// NFC-e outputs and explains why.
TEST_F(SaleTest, AskingForTheNfceStoresTheSaleAndSaysEmissionIsNotAvailable) {
  Resposta r = GravaVenda(*server_, Venda{}, /*gerar_nfce=*/true);
  ASSERT_TRUE(r.sucesso) << r.msg;
  EXPECT_GT(r.numero, 0);
  EXPECT_EQ(r.nfce_ini, 0);
  EXPECT_EQ(r.msg, "A emissão de NFC-e ainda não está disponível neste servidor. A venda foi gravada sem NFC-e.");
  EXPECT_EQ(r.call.params.Get("retNumNFCeTransm").AsInteger(), 0);
  EXPECT_EQ(r.call.params.Get("chaveNFCe").AsString(), "");
  EXPECT_EQ(ds::AsInteger(server_->Open()->Scalar("SELECT COUNT(*) FROM VENDAMESTRE WHERE FILIAL = 1 AND "
                                                  "CODIGOMESTRE = " + std::to_string(r.numero))),
            1);
}

// Six sales run in parallel threads, each with two 10.00 advance payments for customer 6. The
// twelve debits must take codes 501 to 512, after the credit's 500, with no gaps or repeats. The
// balance ends at 1000 - 120 = 880.
TEST_F(SaleTest, ConcurrentSalesWithAdvancesGetDistinctAdvanceCodes) {
  Executa(*server_, "INSERT INTO ADIANT_LANC (CODIGO, FILIAL, TIPO, COD_CLIE_FORNE, DATA, OPERACAO, VALOR) "
                    "VALUES (500, 1, 1, 6, TIMESTAMP '2026-03-01 10:00:00', 'C', 1000)");
  constexpr int kVendas = 6;
  std::vector<Resposta> respostas(kVendas);
  std::vector<std::thread> threads;
  for (int i = 0; i < kVendas; ++i) {
    // Each thread writes only its own slot of respostas, and the slots are read only after every
    // join, so the vector needs no lock.
    threads.emplace_back([&, i] {
      Venda v;
      v.cliente = 6;
      v.itens = {Item{2, "1", "20,00", "0"}};
      v.pagamentos = {DePagamento(9, 10.0), DePagamento(9, 10.0)};
      respostas[i] = GravaVenda(*server_, v);
    });
  }
  for (auto& t : threads) t.join();
  std::set<int64_t> numeros;
  for (const Resposta& r : respostas) {
    EXPECT_TRUE(r.sucesso) << r.msg;
    numeros.insert(r.numero);
  }
  // Six distinct numbers mean no two concurrent sales got the same sale number.
  EXPECT_EQ(numeros.size(), static_cast<size_t>(kVendas));
  auto codigos = Le(*server_, "SELECT CODIGO FROM ADIANT_LANC WHERE FILIAL = 1 AND OPERACAO = 'D' AND "
                              "COD_CLIE_FORNE = 6 ORDER BY CODIGO");
  ASSERT_EQ(codigos.RowCount(), static_cast<size_t>(2 * kVendas));
  for (size_t i = 0; i < codigos.RowCount(); ++i) {
    EXPECT_EQ(codigos.GetInteger(i, "CODIGO"), 501 + static_cast<int64_t>(i));
  }
  EXPECT_EQ(ds::AsMoney(server_->Open()->Scalar(
                "SELECT SALDO FROM ADIANT_SALDO WHERE TIPO = 1 AND COD_CLIE_FORNE = 6 AND FILIAL = 1")),
            M("880"));
}

// A sale that passed the advance check must check again after waiting for the numbering, because
// the balance may have been spent meanwhile.
TEST_F(SaleTest, AnAdvanceSpentWhileTheSaleWaitsIsCheckedAgain) {
  Executa(*server_, "INSERT INTO ADIANT_LANC (CODIGO, FILIAL, TIPO, COD_CLIE_FORNE, DATA, OPERACAO, VALOR) "
                    "VALUES (700, 1, 1, 7, TIMESTAMP '2026-03-01 10:00:00', 'C', 50)");
  // Another recording of the branch holds the advance numbering, as a concurrent sale would.
  auto outra = std::make_unique<frame::TServerMethodDM>(server_->host().context());
  // Opens a batch and takes the next branch-1 advance code. Until outra is reset, the sale's own
  // numbering of ADIANT_LANC has to wait.
  outra->IniciaLote();
  int64_t codigo = outra->ProximoCodigoMax("ADIANT_LANC", "CODIGO", 1);

  Resposta resposta;
  std::thread venda([&] {
    Venda v;
    v.cliente = 7;
    v.itens = {Item{2, "1", "50,00", "0"}};
    v.pagamentos = {DePagamento(9, 50.0)};
    resposta = GravaVenda(*server_, v);  // its first check sees the balance of 50, then it waits
  });
  // Gives the sale thread time to pass its first balance check and reach the wait before the
  // balance is spent.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The concurrent recording spends the whole advance and ends.
  Executa(*server_, "INSERT INTO ADIANT_LANC (CODIGO, FILIAL, TIPO, COD_CLIE_FORNE, DATA, OPERACAO, VALOR) "
                    "VALUES (" + std::to_string(codigo) + ", 1, 1, 7, TIMESTAMP '2026-03-01 11:00:00', 'D', 50)");
  // Destroying the other recording releases the numbering, and the sale resumes.
  outra.reset();
  venda.join();

  // Refused on the second check. The balance is the 50 credited minus the 50 debited by the
  // concurrent row, and the sale added no debit.
  EXPECT_FALSE(resposta.sucesso);
  EXPECT_EQ(resposta.msg, "O saldo em adiantamento do cliente não suporta o valor recebido na venda.");
  EXPECT_EQ(ds::AsMoney(server_->Open()->Scalar(
                "SELECT SALDO FROM ADIANT_SALDO WHERE TIPO = 1 AND COD_CLIE_FORNE = 7 AND FILIAL = 1")),
            M("0"));
}

// A database of its own: the test records the order in which rows reach the tables, and breaks
// the numbering procedure.
class SaleBatchTest : public ::testing::Test {
 protected:
  // As a member, the server gives every test of this fixture a database of its own. The triggers
  // and the altered procedure never reach SaleTest's shared server.
  ServerHarness server_;
  RelogioFixo relogio_{kAgora};
};

// After-insert triggers on the sale tables log each insert into ORDEM_TESTE with an increasing
// number from the generator. The first number per table gives the order in which the batch reached
// each table.
TEST_F(SaleBatchTest, SalesAreAppliedInTheBatchOrder) {
  {
    auto con = server_.Open();
    con->ExecuteImmediate("CREATE TABLE ORDEM_TESTE (N INTEGER, TABELA VARCHAR(31))");
    con->ExecuteImmediate("CREATE GENERATOR GEN_ORDEM_TESTE");
    // Committed before creating the triggers that use the table and the generator.
    con->Commit();
    for (const char* t : {"VENDAMESTRE", "VENDADETALHE", "MOVIESTOQUE", "VENDARCBTOS", "CONTASRECEBIDAS",
                          "CAIXALANC", "LOGTRANS", "ADIANT_LANC", "CONTASRECEBER", "CTAS_CARTOES_RECEBER",
                          "MOVIBANCOS", "COMISSAOVENDEDORES"}) {
      con->ExecuteImmediate(std::string("CREATE TRIGGER T_ORDEM_") + t + " FOR " + t +
                            " AFTER INSERT AS BEGIN INSERT INTO ORDEM_TESTE VALUES (GEN_ID(GEN_ORDEM_TESTE, 1), '" + t +
                            "'); END");
    }
    con->Commit();
  }
  struct Case {
    const char* nome;
    int tipo_comissao;
    Venda venda;
    std::vector<std::string> ordem;
  };
  Venda simples;
  simples.itens = {Item{1, "1", "18,90", "0"}, Item{2, "2", "5,49", "0"}};
  simples.pagamentos = {Dinheiro(50.0, "29.88")};
  // Customer 3 has an advance balance; seller 2 earns commission.
  Venda completa;
  completa.cliente = 3;
  completa.itens = {Item{2, "1", "100,00", "0"}};
  completa.pagamentos = {Dinheiro(20.0), DePagamento(9, 10.0), APrazo(7, 30.0, 2, "30"),
                         Cartao(2, 20.0, 1, "01 - Visa"), DePagamento(8, 20.0, "001")};
  // The simple cash sale touches seven tables. The full sale adds advance, receivable, card, bank
  // and commission rows, and its advance debit comes right after the header, before the items.
  const std::vector<Case> cases = {
      {"dinheiro, sem comissão", 0, simples,
       {"VENDAMESTRE", "VENDADETALHE", "MOVIESTOQUE", "VENDARCBTOS", "CONTASRECEBIDAS", "CAIXALANC", "LOGTRANS"}},
      {"todas as tabelas", 1, completa,
       {"VENDAMESTRE", "ADIANT_LANC", "VENDADETALHE", "MOVIESTOQUE", "CONTASRECEBER", "VENDARCBTOS",
        "CTAS_CARTOES_RECEBER", "CONTASRECEBIDAS", "CAIXALANC", "MOVIBANCOS", "COMISSAOVENDEDORES", "LOGTRANS"}},
  };
  for (const Case& c : cases) {
    Executa(server_, "UPDATE DIVERSOS SET TIPOCOMISSAOVENDEDOR = " + std::to_string(c.tipo_comissao) +
                         " WHERE FILIAL = 1");
    // Cleared per case so only this sale's inserts are ordered.
    Executa(server_, "DELETE FROM ORDEM_TESTE");
    Resposta r = GravaVenda(server_, c.venda);
    ASSERT_TRUE(r.sucesso) << c.nome << ": " << r.msg;
    // MIN(N) per table is the first insert into it, and ORDER BY 2 sorts the tables by that.
    auto ordem = Le(server_, "SELECT TABELA, MIN(N) AS PRIMEIRO FROM ORDEM_TESTE GROUP BY TABELA ORDER BY 2");
    std::vector<std::string> tabelas;
    for (size_t i = 0; i < ordem.RowCount(); ++i) tabelas.push_back(ordem.GetString(i, "TABELA"));
    EXPECT_EQ(tabelas, c.ordem) << c.nome;
  }
}

// With the numbering procedure raising on every call, the sale gets no number and is refused
// before anything is written.
TEST_F(SaleBatchTest, WithoutASaleNumberTheSaleIsRefusedAndNothingStored) {
  {
    auto con = server_.Open();
    // Replaces COD_PROX_MOV in this fixture's own database with a body that only raises
    // E_NUMERACAO.
    con->ExecuteImmediate("ALTER PROCEDURE COD_PROX_MOV (TIPO_MOV VARCHAR(20), FILIAL INTEGER) "
                          "RETURNS (PROX_COD INTEGER) AS BEGIN EXCEPTION E_NUMERACAO; END");
    con->Commit();
  }
  const auto antes = ContagemTabelas(server_);
  Resposta r = GravaVenda(server_, Venda{});
  EXPECT_FALSE(r.sucesso);
  EXPECT_EQ(r.numero, 0);
  EXPECT_EQ(r.msg, "Não foi possível obter o número da venda na numeração do sistema. Nada foi gravado; tente gravar "
                   "a venda novamente.");
  EXPECT_EQ(ContagemTabelas(server_), antes);
}

}  // namespace
}  // namespace qorm::testing::sale
