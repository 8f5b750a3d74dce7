// gravaPreVenda over HTTP as the mobile app calls it: the stored pre-sale, the checks in their
// order, and failures that store nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dataset/firedac_json.h"
#include "platform/restdw/client.h"
#include "platform/text/date_time.h"
#include "sale_test_support.h"
#include "support/server_harness.h"

namespace qorm::testing {
namespace {

namespace ds = platform::dataset;
namespace rdw = platform::restdw;
namespace text = platform::text;
using text::Money;
using sale::Executa;
using sale::FilialJson;
using sale::Item;
using sale::Le;
using sale::M;

// The inputs a test varies for one pre-sale call. The defaults form a valid payload: operator
// JOAO, seller 2, customer 1, one default Item and a master row.
struct PreVenda {
  std::string operador = "JOAO";
  int64_t vendedor = 2;
  int64_t cliente = 1;
  std::string desconto_adicional = "0";
  std::vector<Item> itens = {Item{}};
  // When false, DadosJson sets sem_mestre, so the table goes out without its master row; the "no
  // master row" case expects the error that names "M".
  bool com_mestre = true;
  std::string sem_campo;  // a field the app's table leaves out
};

// The movement table as the app declares it, the same table the sale sends.
std::string DadosJson(const PreVenda& x) {
  // Builds a sale::Venda and passes it to sale::DadosJson, so a pre-sale travels in exactly the
  // table a sale would send.
  sale::Venda v;
  v.operador = x.operador;
  v.vendedor = x.vendedor;
  v.cliente = x.cliente;
  v.itens = x.itens;
  // The payload asks for table 2 so that the header's TABELA_PRECOS of 1 shows that the branch
  // default wins.
  v.tab_precos = "2";
  v.sem_mestre = !x.com_mestre;
  // An empty sem_campo leaves every column in place; any other name is dropped from the table,
  // which the last refusal case relies on.
  if (!x.sem_campo.empty()) v.sem_campos_dados = {x.sem_campo};
  v.desconto_adicional = x.desconto_adicional;
  // A reference is always sent so the stored header can show that it is dropped: REFERENCIA stays
  // null.
  v.referencia = "Pedido do salão";
  return sale::DadosJson(v);
}

// Calls gravaPreVenda as the app does and gives back "retorno".
std::string GravaPreVenda(const ServerHarness& s, const PreVenda& p, const std::string& filial = FilialJson()) {
  // "retorno" goes in as an empty in/out text parameter, and "filial" as an input-only blob; the
  // server writes its answer into "retorno".
  rdw::Params params;
  params.Add(rdw::BlobParam("dados", DadosJson(p)));
  params.Add(rdw::TextParam("retorno", "", rdw::Direction::kInOut, false));
  params.Add(rdw::BlobParam("filial", filial, rdw::Direction::kIn));
  // A status other than 200 only records a failure; the function still reads whatever parameters
  // came back, so the caller's own check shows the message.
  rdw::CallResult r = s.MobileClient().CallEvent("DWSEGravaDadosBD", "gravaPreVenda", params);
  EXPECT_EQ(r.status, 200) << r.body;
  // An answer without "retorno" yields the marker text "(sem retorno)", so the caller's string
  // comparison fails and prints it.
  return r.params.Has("retorno") ? r.params.Get("retorno").AsString() : "(sem retorno)";
}

// The rows a pre-sale writes and the stock it must leave alone, to show that nothing changed.
std::vector<int64_t> Contagem(const ServerHarness& s) {
  // Five figures: the four row counts plus stock on hand, summed, scaled by 10000 and cast to
  // BIGINT so that four-decimal quantities compare exactly (40 and 2.5 give 425000).
  auto con = s.Open();
  std::vector<int64_t> out;
  for (const char* sql : {"SELECT COUNT(*) FROM VENDAMESTRE", "SELECT COUNT(*) FROM VENDADETALHE",
                          "SELECT COUNT(*) FROM MOVIESTOQUE", "SELECT COUNT(*) FROM LOGTRANS",
                          "SELECT CAST(SUM(ATUAL) * 10000 AS BIGINT) FROM PRODS_ESTOQ_IMP_OUTR"}) {
    out.push_back(ds::AsInteger(con->Scalar(sql)));
  }
  return out;
}

// gtest builds a new fixture for each test, so each test runs against its own server and database;
// the price-table update in one test never reaches another.
class PreSaleTest : public ::testing::Test {
 protected:
  ServerHarness server_;
};

TEST_F(PreSaleTest, StoresAnOpenSaleWithItemsStockMovementsAndAudit) {
  // The clock is fixed so that DATA can be checked to the second, and it is reset as soon as the
  // call returns.
  text::Clock::SetFixed({{2026, 3, 10}, {9, 15, 30}});
  PreVenda p;
  p.desconto_adicional = "10,00";  // a pre-sale has no additional discount
  // First item: 2 × 18.90 = 37.80 with 1.00 off. Second item: 3 × 5.29 = 15.87 with no discount.
  // The header and detail checks below trace these numbers.
  p.itens = {Item{1, "2", "18,90", "1,00"}, Item{4, "3", "5,29", "0"}};
  const std::string retorno = GravaPreVenda(server_, p);
  text::Clock::Reset();
  // The demo's branch 1 has sales up to 3: pre-sales share the sales' numbering.
  ASSERT_EQ(retorno, "4");

  // A pre-sale is stored as an open sale ("1 - Iniciada") in the same header table, under the
  // returned number.
  auto h = Le(server_, "SELECT * FROM VENDAMESTRE WHERE FILIAL = 1 AND CODIGOMESTRE = 4");
  ASSERT_EQ(h.RowCount(), 1u);
  EXPECT_EQ(h.GetString(0, "SITUACAO"), "1 - Iniciada");
  EXPECT_EQ(h.GetInteger(0, "CLIENTE"), 1);
  EXPECT_EQ(h.GetInteger(0, "VENDEDOR"), 2);
  EXPECT_EQ(h.GetString(0, "OPERADOR"), "JOAO");
  // Every payment and tax total stays zero, the additional discount included, because a pre-sale
  // carries no payment.
  for (const char* coluna : {"AVISTA", "PARCELADO", "RECEBIDO_POR_ADIANT", "A_VISTA_CART_DEB", "A_VISTA_CART_CRED",
                             "A_PRAZO_CART_CRED", "DESCONTOADICIONAL", "FRETE", "TOT_IPI", "TOT_ICMS_ST",
                             "TROCO_DEVOL"}) {
    EXPECT_EQ(h.GetMoney(0, coluna), Money()) << coluna;
  }
  EXPECT_EQ(ds::AsString(h.Get(0, "DATA")), "10/03/2026 09:15:30");
  EXPECT_EQ(h.GetInteger(0, "HISTORICO"), 1);
  EXPECT_EQ(h.GetString(0, "ENTREGAR"), "N");
  EXPECT_EQ(h.GetInteger(0, "TABELA_PRECOS"), 1);  // the branch's default, not the payload's 2
  EXPECT_EQ(h.GetInteger(0, "MODULO_ORIGEM"), 29);
  EXPECT_TRUE(ds::IsNull(h.Get(0, "REFERENCIA")));
  // CNF is its own number: it must differ from the sale number and fit in eight digits.
  EXPECT_NE(h.GetInteger(0, "CNF"), 4);
  EXPECT_LT(h.GetInteger(0, "CNF"), 99999999);
  EXPECT_EQ(h.GetMoney(0, "PESO_TOTAL"), M("4.09"));  // 2 × 0.5 + 3 × 1.03
  EXPECT_EQ(h.GetMoney(0, "TOTVENDA"), M("52.67"));   // 37.80 + 15.87 - 1.00

  auto itens = Le(server_, "SELECT * FROM VENDADETALHE WHERE FILIAL = 1 AND CODIGOMESTRE = 4 ORDER BY CODIGODETALHE");
  ASSERT_EQ(itens.RowCount(), 2u);
  EXPECT_EQ(itens.GetInteger(0, "PRODUTO"), 1);
  EXPECT_EQ(itens.GetMoney(0, "SUBTOTAL"), M("37.80"));
  EXPECT_EQ(itens.GetMoney(0, "DESCONTO"), M("1"));
  EXPECT_EQ(itens.GetInteger(1, "CODIGODETALHE"), 2);
  EXPECT_EQ(itens.GetMoney(1, "SUBTOTAL"), M("15.87"));
  // The 10,00 additional discount sent in the payload is spread over no item; both DESC_ADIC
  // values are null.
  EXPECT_TRUE(ds::IsNull(itens.Get(0, "DESC_ADIC")));
  EXPECT_TRUE(ds::IsNull(itens.Get(1, "DESC_ADIC")));

  // Stock movements are keyed by NUM_MOVIMENTO, which equals the sale number. Row 1 is product 4
  // leaving ("S") with its 3 units.
  auto mov = Le(server_, "SELECT * FROM MOVIESTOQUE WHERE FILIAL = 1 AND NUM_MOVIMENTO = 4 ORDER BY CODIGO");
  ASSERT_EQ(mov.RowCount(), 2u);
  EXPECT_EQ(mov.GetInteger(1, "PRODUTO"), 4);
  EXPECT_EQ(mov.GetMoney(1, "QUANTIDADE"), M("3"));
  EXPECT_EQ(mov.GetString(1, "OPERACAO"), "S");
  EXPECT_EQ(mov.GetString(1, "REFERENCIA"), "Venda 4");
  // The stored stock on hand is not changed: the movements record the outflow.
  EXPECT_EQ(Le(server_, "SELECT ATUAL FROM PRODS_ESTOQ_IMP_OUTR WHERE PRODUTO = 1 AND FILIAL = 1").GetMoney(0, "ATUAL"),
            M("40"));

  // Exactly one audit row per pre-sale, written in the operator's name with QORMMob as origin.
  auto log = Le(server_, "SELECT * FROM LOGTRANS WHERE NUM_MOV = 4 AND FILIAL = 1");
  ASSERT_EQ(log.RowCount(), 1u);
  EXPECT_EQ(log.GetString(0, "OPERACAO"), "Incluiu a pré-venda 4");
  EXPECT_EQ(log.GetString(0, "USUARIO"), "JOAO");
  EXPECT_EQ(log.GetString(0, "MODULO_ORIGEM"), "Vendas");
  EXPECT_EQ(log.GetString(0, "ORIGEM"), "QORMMob");
}

// The request leaves out "retorno", yet the answer still carries it, holding the number as plain
// text with encoded false.
TEST_F(PreSaleTest, AnAppThatSendsNoAnswerParameterGetsItUnencoded) {
  rdw::Params params;
  params.Add(rdw::BlobParam("dados", DadosJson(PreVenda{})));
  params.Add(rdw::BlobParam("filial", FilialJson(), rdw::Direction::kIn));
  rdw::CallResult r = server_.MobileClient().CallEvent("DWSEGravaDadosBD", "gravaPreVenda", params);
  ASSERT_TRUE(r.params.Has("retorno")) << r.body;
  EXPECT_EQ(r.params.Get("retorno").AsString(), "4");
  EXPECT_FALSE(r.params.Get("retorno").encoded);
}

// Once branch 2's default table is deactivated, the header stores 0 instead of refusing the
// pre-sale.
TEST_F(PreSaleTest, WithoutAnActiveDefaultPriceTableTheHeaderHoldsZero) {
  Executa(server_, "UPDATE TABS_PRECOS_PROD_SERV SET ATIVO = 'N' WHERE FILIAL = 2 AND TABPADRAO = 'S'");
  PreVenda p;
  p.operador = "MARCIA";
  p.itens = {Item{9, "1", "189,90"}};  // branch 2 refuses beyond stock; 1 on hand is enough
  const std::string retorno = GravaPreVenda(server_, p, FilialJson(2, "SP", "12345678000276"));
  auto h = Le(server_, "SELECT TABELA_PRECOS FROM VENDAMESTRE WHERE FILIAL = 2 AND CODIGOMESTRE = " + retorno);
  // Streaming retorno makes a refusal show its message instead of only an empty result.
  ASSERT_EQ(h.RowCount(), 1u) << retorno;
  EXPECT_EQ(h.GetInteger(0, "TABELA_PRECOS"), 0);
}

// The cases run in the server's order of checks, so a payload that breaks two rules gets the
// earlier message: with customer and seller both 0, the customer message wins.
TEST_F(PreSaleTest, ChecksRefuseInTheirOrderAndStoreNothing) {
  struct Case {
    const char* nome;
    PreVenda p;
    std::string filial;
    std::string mensagem;
  };
  // Each case starts from the valid default PreVenda and changes one thing, so only the check
  // under test can refuse it.
  auto com = [](auto muda) {
    PreVenda p;
    muda(p);
    return p;
  };
  const std::string campinas = FilialJson(2, "SP", "12345678000276");
  const Case cases[] = {
      {"branch code 0", PreVenda{}, FilialJson(0), "Código da filial inválido."},
      {"branch without UF", PreVenda{}, FilialJson(1, ""), "UF da filial inválida."},
      {"branch record not JSON", PreVenda{}, "pré-venda", "Erro não definido no alimenta filial."},
      {"no master row", com([](PreVenda& p) { p.com_mestre = false; }), FilialJson(),
       "Erro retornado do server => não foi possível localizar o registro mestre \"M\"."},
      {"customer before seller", com([](PreVenda& p) { p.cliente = 0; p.vendedor = 0; }), FilialJson(),
       "O cliente padrão não foi configurado nos parâmetros gerais do servidor QORM."},
      // Branch 3 has no settings row, so no cash account.
      {"cash account", PreVenda{}, FilialJson(3, "SP", "12345678000357"),
       "A conta caixa padrão não foi configurada nos parâmetros gerais do servidor QORM."},
      {"seller", com([](PreVenda& p) { p.vendedor = 0; }), FilialJson(), "O vendedor indicado não é válido."},
      {"operator", com([](PreVenda& p) { p.operador = ""; }), FilialJson(), "O operador indicado não é válido."},
      // The first item fits the stock; the second (none of product 7 in branch 2) undoes both.
      {"beyond stock", com([](PreVenda& p) { p.itens = {Item{9, "1"}, Item{7, "1"}}; }), campinas,
       "O produto 7 não tem estoque suficiente."},
      {"product without stock row", com([](PreVenda& p) { p.itens = {Item{77, "1"}}; }), campinas,
       "O produto 77 não tem estoque suficiente."},
      {"field missing from the payload", com([](PreVenda& p) { p.sem_campo = "QUANTIDADE"; }), FilialJson(),
       "Field 'QUANTIDADE' not found"},
  };
  // The counts are taken once for all cases. Any write left behind by one refusal would fail that
  // case and every case after it.
  const auto antes = Contagem(server_);
  for (const Case& c : cases) {
    EXPECT_EQ(GravaPreVenda(server_, c.p, c.filial), c.mensagem) << c.nome;
    EXPECT_EQ(Contagem(server_), antes) << c.nome;
  }
}

TEST_F(PreSaleTest, WithoutANumberFromTheNumberingNothingIsStored) {
  // The numbering procedure is replaced by one that raises, so the server cannot obtain a number.
  Executa(server_, "ALTER PROCEDURE COD_PROX_MOV (TIPO_MOV VARCHAR(20), FILIAL INTEGER) "
                   "RETURNS (PROX_COD INTEGER) AS BEGIN EXCEPTION E_NUMERACAO; END");
  const auto antes = Contagem(server_);
  EXPECT_EQ(GravaPreVenda(server_, PreVenda{}),
            "Não foi possível obter o número da pré-venda na numeração do sistema. Nada foi gravado; tente gravar a "
            "pré-venda novamente.");
  EXPECT_EQ(Contagem(server_), antes);
  // A failed numbering must not be stored as sale 0 either.
  EXPECT_EQ(ds::AsInteger(server_.Open()->Scalar("SELECT COUNT(*) FROM VENDAMESTRE WHERE CODIGOMESTRE = 0")), 0);
}

}  // namespace
}  // namespace qorm::testing
