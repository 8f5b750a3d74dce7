// gravaConsig over HTTP as the mobile app calls it: the stored consignment, its stock moves (also
// under concurrent requests), the refusals, and failures that store nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <set>
#include <string>
#include <thread>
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

struct Consignacao {
  std::string operador = "JOAO";
  int64_t vendedor = 2;
  int64_t cliente = 2;
  std::vector<Item> itens = {Item{}};
  bool com_mestre = true;
  bool mestre_no_fim = false;
  std::string sem_campo;  // a field the app's table leaves out
};

// The movement table as the app declares it, the same table the sale sends.
std::string DadosJson(const Consignacao& x) {
  sale::Venda v;
  v.operador = x.operador;
  v.vendedor = x.vendedor;
  v.cliente = x.cliente;
  v.itens = x.itens;
  v.tab_precos = "2";
  v.sem_mestre = !x.com_mestre;
  if (!x.sem_campo.empty()) v.sem_campos_dados = {x.sem_campo};
  v.mestre_no_fim = x.mestre_no_fim;
  return sale::DadosJson(v);
}

const std::string kCampinas = FilialJson(2, "SP", "12345678000276");

// Calls gravaConsig as the app does and gives back "retorno".
std::string GravaConsig(const ServerHarness& s, const Consignacao& c, const std::string& filial = FilialJson()) {
  rdw::Params params;
  params.Add(rdw::BlobParam("dados", DadosJson(c)));
  params.Add(rdw::TextParam("retorno", ""));
  params.Add(rdw::BlobParam("filial", filial, rdw::Direction::kIn));
  rdw::CallResult r = s.MobileClient().CallEvent("DWSEGravaDadosBD", "gravaConsig", params);
  EXPECT_EQ(r.status, 200) << r.body;
  return r.params.Has("retorno") ? r.params.Get("retorno").AsString() : "(sem retorno)";
}

struct Estoque {
  Money atual, em_consig;
  bool operator==(const Estoque&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Estoque& e) {
  return os << e.atual.ToPlainString() << " em estoque, " << e.em_consig.ToPlainString() << " em consignação";
}
Estoque EstoqueDe(const ServerHarness& s, int64_t produto, int64_t filial) {
  auto r = Le(s, "SELECT ATUAL, QTDE_EM_CONSIG FROM PRODS_ESTOQ_IMP_OUTR WHERE PRODUTO = " + std::to_string(produto) +
                     " AND FILIAL = " + std::to_string(filial));
  return {r.GetMoney(0, "ATUAL"), r.GetMoney(0, "QTDE_EM_CONSIG")};
}

// The rows a consignment writes and every stock row, to show that nothing changed.
std::vector<std::string> Situacao(const ServerHarness& s) {
  auto con = s.Open();
  std::vector<std::string> out;
  for (const char* sql : {"SELECT COUNT(*) FROM CONSIGNACAOMESTRE", "SELECT COUNT(*) FROM CONSIGNACAODETALHE",
                          "SELECT COUNT(*) FROM LOGTRANS"}) {
    out.push_back(ds::AsString(con->Scalar(sql)));
  }
  auto estoque = con->Query("SELECT ATUAL, QTDE_EM_CONSIG FROM PRODS_ESTOQ_IMP_OUTR ORDER BY PRODUTO, FILIAL");
  for (size_t i = 0; i < estoque.RowCount(); ++i) {
    out.push_back(estoque.GetString(i, "ATUAL") + "/" + estoque.GetString(i, "QTDE_EM_CONSIG"));
  }
  return out;
}

class ConsignmentTest : public ::testing::Test {
 protected:
  ServerHarness server_;
};

TEST_F(ConsignmentTest, StoresHeaderItemsAndMovesControlledStockToConsignment) {
  text::Clock::SetFixed({{2026, 3, 10}, {16, 40, 5}});
  Consignacao c;
  c.cliente = 0;  // stored as sent
  c.mestre_no_fim = true;
  // Product 10 controls its stock (12 on hand) and comes twice; product 8 does not control it.
  c.itens = {Item{10, "2", "10,00", "1,00"}, Item{8, "1", "5,00"}, Item{10, "0,5", "10,00"}};
  const Estoque produto8 = EstoqueDe(server_, 8, 1);
  const std::string retorno = GravaConsig(server_, c);
  text::Clock::Reset();
  ASSERT_EQ(retorno, "1");

  auto h = Le(server_, "SELECT * FROM CONSIGNACAOMESTRE WHERE FILIAL = 1 AND CODIGOMESTRE = 1");
  ASSERT_EQ(h.RowCount(), 1u);
  EXPECT_EQ(h.GetInteger(0, "CLIENTE"), 0);
  EXPECT_EQ(h.GetInteger(0, "VENDEDOR"), 2);
  EXPECT_EQ(ds::AsString(h.Get(0, "DATA")), "10/03/2026");
  EXPECT_EQ(h.GetInteger(0, "TABELA_PRECOS"), 1);  // the branch's default, not the payload's 2
  EXPECT_EQ(h.GetMoney(0, "TOTALPRODUTOS"), M("30"));
  EXPECT_EQ(h.GetMoney(0, "DESCONTOS"), M("1"));
  EXPECT_EQ(h.GetMoney(0, "ACRESCIMOS"), Money());
  EXPECT_EQ(h.GetMoney(0, "TOTALGERAL"), M("29"));

  auto itens = Le(server_, "SELECT * FROM CONSIGNACAODETALHE WHERE FILIAL = 1 AND CODIGOMESTRE = 1 "
                           "ORDER BY CODIGODETALHE");
  ASSERT_EQ(itens.RowCount(), 3u);
  EXPECT_EQ(itens.GetInteger(0, "PRODUTO"), 10);
  EXPECT_EQ(itens.GetMoney(0, "QUANTIDADE"), M("2"));
  EXPECT_EQ(itens.GetMoney(0, "UNITARIO"), M("10"));
  EXPECT_EQ(itens.GetMoney(0, "SUBTOTAL"), M("20"));
  EXPECT_EQ(itens.GetMoney(0, "DESCONTO"), M("1"));
  EXPECT_EQ(itens.GetInteger(1, "PRODUTO"), 8);
  EXPECT_EQ(itens.GetInteger(2, "CODIGODETALHE"), 3);
  EXPECT_EQ(itens.GetMoney(2, "SUBTOTAL"), M("5"));

  EXPECT_EQ(EstoqueDe(server_, 10, 1), (Estoque{M("9.5"), M("2.5")}));
  EXPECT_EQ(EstoqueDe(server_, 10, 2), (Estoque{M("6"), Money()}));  // other branch untouched
  EXPECT_EQ(EstoqueDe(server_, 8, 1), produto8);

  auto log = Le(server_, "SELECT * FROM LOGTRANS WHERE MODULO_ORIGEM = 'Consignação'");
  ASSERT_EQ(log.RowCount(), 1u);
  EXPECT_EQ(log.GetString(0, "OPERACAO"), "Incluiu a consignação via QORMMob.");
  EXPECT_EQ(log.GetInteger(0, "NUM_MOV"), 1);
  EXPECT_EQ(log.GetInteger(0, "FILIAL"), 1);
  EXPECT_EQ(log.GetString(0, "USUARIO"), "JOAO");
  EXPECT_EQ(log.GetString(0, "ORIGEM"), "QORMMob");

  // The next one takes the next number.
  EXPECT_EQ(GravaConsig(server_, Consignacao{}), "2");
}

TEST_F(ConsignmentTest, AnAppThatSendsNoAnswerParameterGetsItEncoded) {
  rdw::Params params;
  params.Add(rdw::BlobParam("dados", DadosJson(Consignacao{})));
  params.Add(rdw::BlobParam("filial", FilialJson(), rdw::Direction::kIn));
  rdw::CallResult r = server_.MobileClient().CallEvent("DWSEGravaDadosBD", "gravaConsig", params);
  ASSERT_TRUE(r.params.Has("retorno")) << r.body;
  EXPECT_EQ(r.params.Get("retorno").AsString(), "1");
  EXPECT_TRUE(r.params.Get("retorno").encoded);
}

TEST_F(ConsignmentTest, TheStockTestReadsTheStoredValueNotTheOneLoweredByEarlierItems) {
  // Branch 2 refuses items beyond stock; product 9 has 1 on hand there.
  Consignacao c;
  c.itens = {Item{9, "1"}, Item{9, "1"}};
  EXPECT_EQ(GravaConsig(server_, c, kCampinas), "1");
  EXPECT_EQ(EstoqueDe(server_, 9, 2), (Estoque{M("-1"), M("2")}));
}

TEST_F(ConsignmentTest, RefusalsAndFailuresStoreNothing) {
  struct Case {
    const char* nome;
    Consignacao c;
    std::string filial;
    std::string mensagem;
  };
  auto com = [](auto muda) {
    Consignacao c;
    muda(c);
    return c;
  };
  const Case cases[] = {
      {"branch code 0", Consignacao{}, FilialJson(0), "Código da filial inválido."},
      {"branch without CNPJ", Consignacao{}, FilialJson(1, "SP", ""), "CNPJ da filial inválido."},
      {"no master row", com([](Consignacao& c) { c.com_mestre = false; }), FilialJson(),
       "Erro retornado do server => não foi possível localizar o registro mestre \"M\"."},
      // The first item fits; the second exceeds the 1 on hand and undoes the whole consignment.
      {"beyond stock", com([](Consignacao& c) { c.itens = {Item{1, "3"}, Item{9, "2"}}; }), kCampinas,
       "O produto 9 não tem estoque suficiente."},
      {"product without stock row", com([](Consignacao& c) { c.itens = {Item{77, "1"}}; }), kCampinas,
       "O produto 77 não tem estoque suficiente."},
      {"field missing from the payload", com([](Consignacao& c) { c.sem_campo = "UNITARIO"; }), FilialJson(),
       "Field 'UNITARIO' not found"},
  };
  const auto antes = Situacao(server_);
  for (const Case& c : cases) {
    EXPECT_EQ(GravaConsig(server_, c.c, c.filial), c.mensagem) << c.nome;
    EXPECT_EQ(Situacao(server_), antes) << c.nome;
  }
}

TEST_F(ConsignmentTest, WithoutANumberFromTheNumberingNothingIsStored) {
  Executa(server_, "ALTER PROCEDURE COD_PROX_MOV (TIPO_MOV VARCHAR(20), FILIAL INTEGER) "
                   "RETURNS (PROX_COD INTEGER) AS BEGIN EXCEPTION E_NUMERACAO; END");
  const auto antes = Situacao(server_);
  EXPECT_EQ(GravaConsig(server_, Consignacao{}),
            "Não foi possível obter o número da consignação na numeração do sistema. Nada foi gravado; tente gravar "
            "a consignação novamente.");
  EXPECT_EQ(Situacao(server_), antes);
}

TEST_F(ConsignmentTest, AStockChangeCommittedWhileTheConsignmentWaitsIsKept) {
  // Another program holds the stock row of product 1 changed, uncommitted, while the request runs.
  auto outro = server_.Open();
  outro->Execute("UPDATE PRODS_ESTOQ_IMP_OUTR SET ATUAL = ATUAL - 5 WHERE PRODUTO = 1 AND FILIAL = 1");
  std::string retorno;
  std::thread pedido([&] {
    Consignacao c;
    c.itens = {Item{1, "2"}};
    retorno = GravaConsig(server_, c);
  });
  // Give the request time to reach the locked row; without it the test still holds, just more weakly.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  outro->Commit();
  pedido.join();
  EXPECT_EQ(retorno, "1");
  EXPECT_EQ(EstoqueDe(server_, 1, 1), (Estoque{M("33"), M("2")}));  // 40 - 5 - 2
}

TEST_F(ConsignmentTest, ConcurrentConsignmentsOfTheSameProductsAllCount) {
  constexpr int kPedidos = 8;
  std::vector<std::string> retornos(kPedidos);
  std::vector<std::thread> threads;
  for (int i = 0; i < kPedidos; ++i) {
    threads.emplace_back([&, i] {
      Consignacao c;
      // Half of them list the products in the other order.
      c.itens = i % 2 ? std::vector<Item>{Item{1, "1"}, Item{2, "2"}} : std::vector<Item>{Item{2, "2"}, Item{1, "1"}};
      retornos[i] = GravaConsig(server_, c);
    });
  }
  for (auto& t : threads) t.join();
  std::set<std::string> numeros(retornos.begin(), retornos.end());
  EXPECT_EQ(numeros.size(), static_cast<size_t>(kPedidos));
  for (const std::string& r : retornos) EXPECT_EQ(r.find_first_not_of("0123456789"), std::string::npos) << r;
  EXPECT_EQ(EstoqueDe(server_, 1, 1), (Estoque{M("32"), M("8")}));
  EXPECT_EQ(EstoqueDe(server_, 2, 1), (Estoque{M("104"), M("16")}));
}

}  // namespace
}  // namespace qorm::testing
