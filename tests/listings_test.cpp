// The sales, receivables, payables and price-table listings over real HTTP, as the mobile app
// calls them, on rows seeded in branches of their own.
#include <gtest/gtest.h>

#include "platform/dataset/firedac_json.h"
#include "platform/text/date_time.h"
#include "support/server_harness.h"

namespace qorm::testing {
namespace {

namespace ds = platform::dataset;
namespace rdw = platform::restdw;
using platform::text::Date;
using platform::text::DateTime;
using platform::text::Money;

// Every failed listing's retorno starts with this prefix. The check at 398 tests it at offset 0.
constexpr const char* kPrefixoErro = "Erro retornado do server => ";

// Builds a Params from a brace list, adding the items in the order given.
rdw::Params P(std::initializer_list<rdw::Param> items) {
  rdw::Params p;
  for (const auto& i : items) p.Add(i);
  return p;
}

class ListingsTest : public ::testing::Test {
 protected:
  // One server and one seeding serve the whole suite. today_ comes from the database's
  // CURRENT_DATE, so due dates follow the server's clock, not the test machine's. The Commit is
  // needed so the server's own connections see the seeded rows.
  static void SetUpTestSuite() {
    server_ = new ServerHarness();
    auto db = server_->Open();
    today_ = std::get<Date>(db->Scalar("SELECT CURRENT_DATE FROM RDB$DATABASE"));
    SeedSales(*db);
    SeedAccounts(*db);
    SeedPriceTables(*db);
    db->Commit();
  }
  static void TearDownTestSuite() { delete server_; }

  // total is written to TOTALPRODUTOS. Callers pass the sale number as the total, so a sale's
  // expected TOTVENDA equals its number (81 at 250).
  static void InsertSale(platform::firebird::Attachment& db, int64_t filial, int64_t numero, int64_t cliente,
                         const DateTime& data, const char* situacao, int64_t total) {
    // TOTVENDA follows TOTALPRODUTOS for a header without items.
    db.Execute(
        "INSERT INTO VENDAMESTRE (CODIGOMESTRE, FILIAL, DATA, CLIENTE, SITUACAO, TOTALPRODUTOS) "
        "VALUES (:N, :F, :D, :C, :S, :T)",
        {{"N", ds::Value(numero)}, {"F", ds::Value(filial)}, {"D", ds::Value(data)}, {"C", ds::Value(cliente)},
         {"S", ds::Value(std::string(situacao))}, {"T", ds::Value(Money::FromInteger(total))}});
  }

  // Branch 71: sales 1..200 one day apart, and newer cancelled ones 201..210.
  // Branch 72: a handful around 10 March 2026.
  static void SeedSales(platform::firebird::Attachment& db) {
    // Sale i is dated first+i days at 10:00. Its customer is 2 when i is odd and 3 when it is
    // even. Sales 201..210 are the newest and cancelled, so they would fill the top of a
    // newest-first listing if they were not excluded.
    const Date first{2025, 1, 1};
    for (int64_t i = 1; i <= 210; ++i) {
      InsertSale(db, 71, i, i % 2 ? 2 : 3, {first.AddDays(i), {10, 0, 0}},
                 i <= 200 ? "3 - Autorizada" : "5 - Cancelada", i);
    }
    struct Sale { int64_t numero, cliente; DateTime data; const char* situacao; };
    // The times sit on day boundaries (00:00 and 23:59:59) so the date filters can be checked at
    // their edges. Sale 80 is the evening before the 10th, and sale 82 is midnight of the 11th.
    const Sale sales[] = {
        {77, 3, {{2026, 3, 11}, {12, 0, 0}}, "3 - Autorizada"},
        {78, 5, {{2026, 3, 10}, {0, 0, 0}}, "3 - Autorizada"},
        {79, 5, {{2026, 3, 10}, {23, 59, 59}}, "1 - Iniciada"},
        {80, 5, {{2026, 3, 9}, {23, 59, 59}}, "3 - Autorizada"},
        {81, 2, {{2026, 3, 10}, {12, 30, 0}}, "3 - Autorizada"},
        {82, 5, {{2026, 3, 11}, {0, 0, 0}}, "3 - Autorizada"},
        {83, 999, {{2026, 3, 10}, {8, 0, 0}}, "3 - Autorizada"},  // no such customer
        {84, 5, {{2026, 3, 10}, {9, 0, 0}}, "5 - Cancelada"},
    };
    // Each sale's number doubles as its total.
    for (const Sale& s : sales) InsertSale(db, 72, s.numero, s.cliente, s.data, s.situacao, s.numero);
  }

  // Branch 81 (receivables and payables), keyed in the tests by RESTANTE; one receivable and
  // one payable of branch 82 must never show in branch 81.
  static void SeedAccounts(platform::firebird::Attachment& db) {
    // dias is an offset from today_ for VENCIMENTO. Each RESTANTE value is unique, so a listing's
    // rows are identified by it. 8106 (person 999) and 8107 (branch 82) never appear in any
    // expected list.
    struct Conta { int64_t codigo, filial, pessoa, dias; int64_t restante; };
    const Conta receber[] = {
        {8101, 81, 2, -10, 10}, {8102, 81, 3, -1, 0},  {8103, 81, 2, 0, 30},  {8104, 81, 3, 5, 40},
        {8105, 81, 2, 30, 50},  {8106, 81, 999, 1, 60}, {8107, 82, 2, 2, 70},
    };
    for (const Conta& c : receber) {
      db.Execute(
          "INSERT INTO CONTASRECEBER (CODIGO, FILIAL, CLIENTE, VENCIMENTO, VALOR, RESTANTE, BOL_SECURE_ID_IUGU, "
          "BOL_INF_DIVS) VALUES (:C, :F, :P, :V, 99, :R, :I, :D)",
          {{"C", ds::Value(c.codigo)}, {"F", ds::Value(c.filial)}, {"P", ds::Value(c.pessoa)},
           {"V", ds::Value(today_.AddDays(c.dias))}, {"R", ds::Value(Money::FromInteger(c.restante))},
           {"I", ds::Value("iugu-" + std::to_string(c.codigo))}, {"D", ds::Value(std::string("Boleto nº 1"))}});
    }
    // Supplier 12 gives payables 8201 and 8203 a name. 8202 (supplier 1) is expected in the
    // listings. 8204 (supplier 998) never is.
    db.Execute("INSERT INTO FORNECEDORES (CODIGO, NOME) VALUES (12, 'Fornecedor Doze Ltda')");
    const Conta pagar[] = {
        {8201, 81, 12, -3, 100}, {8202, 81, 1, 3, 200}, {8203, 81, 12, 9, 300},
        {8204, 81, 998, 0, 400}, {8205, 82, 12, 1, 500},
    };
    for (const Conta& c : pagar) {
      db.Execute(
          "INSERT INTO CONTASPAGAR (CODIGO, FILIAL, FORNECEDOR, VENCIMENTO, VALOR, RESTANTE) "
          "VALUES (:C, :F, :P, :V, 999, :R)",
          {{"C", ds::Value(c.codigo)}, {"F", ds::Value(c.filial)}, {"P", ds::Value(c.pessoa)},
           {"V", ds::Value(today_.AddDays(c.dias))}, {"R", ds::Value(Money::FromInteger(c.restante))}});
    }
  }

  // Branch 93: its default table is inactive; branch 94 has no table.
  static void SeedPriceTables(platform::firebird::Attachment& db) {
    // Table 5 is branch 93's default but inactive, and table 6 is active but not the default. So
    // asking for the default fails while asking for 6 by code works.
    db.Execute(
        "INSERT INTO TABS_PRECOS_PROD_SERV (CODIGO, FILIAL, DESCRICAO, TABPADRAO, ATIVO, CONCEDE_DESC_ATACADO) "
        "VALUES (5, 93, 'Antiga padrão', 'S', 'N', 'N')");
    db.Execute(
        "INSERT INTO TABS_PRECOS_PROD_SERV (CODIGO, FILIAL, DESCRICAO, TABPADRAO, ATIVO, CONCEDE_DESC_ATACADO) "
        "VALUES (6, 93, 'Atual', 'N', 'S', 'N')");
  }

  // Owned through a raw pointer: created in SetUpTestSuite and deleted in TearDownTestSuite.
  static ServerHarness* server_;
  static Date today_;
};
ServerHarness* ListingsTest::server_ = nullptr;
Date ListingsTest::today_;

// On a missing parameter it records a failure but returns a static empty Param, so the caller
// keeps going instead of dereferencing null.
const rdw::Param& Parametro(const rdw::CallResult& r, const char* nome) {
  static const rdw::Param kAusente;
  const rdw::Param* p = r.params.Find(nome);
  EXPECT_NE(p, nullptr) << nome << " missing from the reply";
  return p ? *p : kAusente;
}

std::string Retorno(const rdw::CallResult& r) { return Parametro(r, "retorno").AsString(); }

// Decodes the bytes of retornoListagem as a FireDAC JSON dataset.
ds::Dataset Linhas(const rdw::CallResult& r) { return ds::ReadFireDacJson(Parametro(r, "retornoListagem").AsBytes()); }

std::vector<std::string> Colunas(const ds::Dataset& d) {
  std::vector<std::string> names;
  for (const auto& f : d.fields()) names.push_back(f.name);
  return names;
}

// Collects fn's result for every row, in row order. The element type is deduced from what fn
// returns.
template <typename Fn>
auto Coluna(const ds::Dataset& d, const char* field, Fn fn) {
  std::vector<decltype(fn(d, size_t{0}, field))> values;
  for (size_t i = 0; i < d.RowCount(); ++i) values.push_back(fn(d, i, field));
  return values;
}

std::vector<int64_t> Inteiros(const ds::Dataset& d, const char* field) {
  return Coluna(d, field, [](const ds::Dataset& x, size_t i, const char* f) { return x.GetInteger(i, f); });
}

// Money is compared as plain strings. A RESTANTE of 10 reads as "10", as the expected lists show.
std::vector<std::string> Valores(const ds::Dataset& d, const char* field) {
  return Coluna(d, field,
                [](const ds::Dataset& x, size_t i, const char* f) { return x.GetMoney(i, f).ToPlainString(); });
}

// ---- listaVendas ----------------------------------------------------------------------------

rdw::CallResult ListaVendas(const ServerHarness& s, const std::string& filial, std::optional<int64_t> cliente,
                            std::optional<int64_t> codigo, std::optional<DateTime> inicial,
                            std::optional<DateTime> final) {
  // retorno and retornoListagem are sent empty or null for the server to fill. Each nullopt filter
  // is sent as a null parameter.
  return s.MobileClient().CallEvent(
      "DWSEListagens", "listaVendas",
      P({rdw::TextParam("filial", filial), rdw::IntegerParam("cliente", cliente),
         rdw::IntegerParam("codigoMestre", codigo), rdw::TextParam("retorno", ""),
         rdw::BlobParam("retornoListagem", std::nullopt), rdw::DateParam("dataInicial", inicial),
         rdw::DateParam("dataFinal", final)}));
}

// Expected order is newest first by date and time: 77 (11th 12:00), 82 (11th 00:00), 79 (10th
// 23:59:59), 81 (12:30), 78 (00:00), 80 (9th). Sale 83 (no registered customer) and 84 (cancelled)
// never show. Sale 79 is "1 - Iniciada" and still shows.
TEST_F(ListingsTest, ListaVendasFilters) {
  const DateTime dia10{{2026, 3, 10}, {0, 0, 0}};
  const DateTime dia10_noite{{2026, 3, 10}, {21, 0, 0}};
  struct Case {
    const char* nome;
    std::optional<int64_t> cliente, codigo;
    std::optional<DateTime> inicial, final;
    std::vector<int64_t> vendas;
  };
  // A 0 customer or code acts as no filter. Code 77 belongs to customer 3, yet it is found with
  // customer 5, so the code wins. The final date 21:00 still keeps 79 at 23:59:59, so only the
  // date parts bound the period.
  const Case cases[] = {
      {"sem filtro", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {77, 82, 79, 81, 78, 80}},
      {"número vence cliente", 5, 77, std::nullopt, std::nullopt, {77}},
      {"cliente", 5, 0, std::nullopt, std::nullopt, {82, 79, 78, 80}},
      {"um dia a qualquer hora", 0, 0, dia10, dia10_noite, {79, 81, 78}},
      {"cliente num dia", 5, 0, dia10, dia10, {79, 78}},
      {"venda sem cliente cadastrado", 0, 83, std::nullopt, std::nullopt, {}},
      {"venda cancelada", 0, 84, std::nullopt, std::nullopt, {}},
      {"período sem vendas", 0, 0, DateTime{{2026, 4, 1}, {}}, DateTime{{2026, 4, 30}, {}}, {}},
  };
  for (const Case& c : cases) {
    auto r = ListaVendas(*server_, "72", c.cliente, c.codigo, c.inicial, c.final);
    ASSERT_EQ(Retorno(r), "OK") << c.nome;
    EXPECT_EQ(Inteiros(Linhas(r), "CODIGOMESTRE"), c.vendas) << c.nome;
  }
}

// Branch 71 has 200 listed sales. The newest 150 are 200 down to 51. The newer cancelled sales
// 201..210 take none of those places.
TEST_F(ListingsTest, ListaVendasKeepsTheNewest150AndNeverCancelledOnes) {
  auto r = ListaVendas(*server_, "71", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(Retorno(r), "OK");
  std::vector<int64_t> expected;
  // n runs from 200 to 51, which gives 150 numbers.
  for (int64_t n = 200; n > 50; --n) expected.push_back(n);
  EXPECT_EQ(Inteiros(Linhas(r), "CODIGOMESTRE"), expected);
}

TEST_F(ListingsTest, ListaVendasColumns) {
  auto r = ListaVendas(*server_, "72", std::nullopt, 81, std::nullopt, std::nullopt);
  ASSERT_EQ(Retorno(r), "OK");
  ds::Dataset rows = Linhas(r);
  // The columns must come in exactly this order.
  EXPECT_EQ(Colunas(rows), (std::vector<std::string>{"CODIGOMESTRE", "DATA", "NOME_CLIE", "TOTVENDA", "SITUACAO"}));
  ASSERT_EQ(rows.RowCount(), 1u);
  // DATA comes back as a Date, although the sale was stored at 12:30.
  EXPECT_EQ(std::get<Date>(rows.Get(0, "DATA")), (Date{2026, 3, 10}));
  EXPECT_EQ(rows.GetString(0, "NOME_CLIE"), "José da Silva Gonçalves");
  EXPECT_EQ(rows.GetMoney(0, "TOTVENDA"), Money::FromInteger(81));
  EXPECT_EQ(rows.GetString(0, "SITUACAO"), "3 - Autorizada");
}

// Branch 2's sales come from the harness's own database, not from this suite's seeding.
TEST_F(ListingsTest, ListaVendasOfTheDemoBranch) {
  auto r = ListaVendas(*server_, "2", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(Retorno(r), "OK");
  EXPECT_EQ(Inteiros(Linhas(r), "CODIGOMESTRE"), (std::vector<int64_t>{501, 502, 503, 505}));
}

// ---- listaContasReceber / listaContasPagar ------------------------------------------------------

rdw::CallResult ListaContas(const ServerHarness& s, const char* evento, const std::string& filial,
                            const std::string& tipo, const std::string& filtro) {
  // Serves both listaContasReceber and listaContasPagar, which take the same parameters.
  return s.MobileClient().CallEvent(
      "DWSEListagens", evento,
      P({rdw::TextParam("filial", filial), rdw::TextParam("tipoFiltro", tipo), rdw::TextParam("filtro", filtro),
         rdw::TextParam("retorno", ""), rdw::BlobParam("retornoListagem", std::nullopt)}));
}

// The filter travels as text, so dates are sent in the Brazilian format.
std::string Dia(const Date& d) { return platform::text::FormatDateBR(d); }

TEST_F(ListingsTest, ListaContasReceberFilters) {
  struct Case {
    const char* tipo;
    int dias;  // filtro = today + dias
    std::vector<std::string> restantes;
  };
  // Branch 81 receivables by RESTANTE: 10 (today-10), 0 (today-1), 30 (today), 40 (+5), 50 (+30).
  // VENCIDAS stops before today whatever the limit. With a limit of today-5, only 10 remains.
  // VINCENDAS runs from today up to the limit, so a limit of yesterday gives nothing. QUALQUER and
  // an empty type list all of them by due date.
  const Case cases[] = {
      {"VENCIDAS", 100, {"10", "0"}},  // a future limit still stops before today
      {"VENCIDAS", -5, {"10"}},
      {"VENCIMENTO", 5, {"40"}},
      {"VENCIMENTO", 0, {"30"}},
      {"VINCENDAS", 5, {"30", "40"}},
      {"VINCENDAS", -1, {}},
      {"QUALQUER", 0, {"10", "0", "30", "40", "50"}},
      {"", 0, {"10", "0", "30", "40", "50"}},
  };
  for (const Case& c : cases) {
    auto r = ListaContas(*server_, "listaContasReceber", "81", c.tipo, Dia(today_.AddDays(c.dias)));
    ASSERT_EQ(Retorno(r), "OK") << c.tipo << " " << c.dias;
    EXPECT_EQ(Valores(Linhas(r), "RESTANTE"), c.restantes) << c.tipo << " " << c.dias;
  }
  // Customer 3 owns 8102 and 8104, so RESTANTE 0 and 40.
  auto r = ListaContas(*server_, "listaContasReceber", "81", "CLIENTE_FORNECEDOR", "3");
  ASSERT_EQ(Retorno(r), "OK");
  EXPECT_EQ(Valores(Linhas(r), "RESTANTE"), (std::vector<std::string>{"0", "40"}));
}

TEST_F(ListingsTest, ListaContasReceberColumns) {
  auto r = ListaContas(*server_, "listaContasReceber", "81", "VENCIMENTO", Dia(today_.AddDays(5)));
  ASSERT_EQ(Retorno(r), "OK");
  ds::Dataset rows = Linhas(r);
  // Receivables carry the two boleto columns. The payables listing at 330 does not.
  EXPECT_EQ(Colunas(rows), (std::vector<std::string>{"RESTANTE", "VENCIMENTO", "BOL_SECURE_ID_IUGU", "BOL_INF_DIVS",
                                                     "NOME_CLIE_FORNE"}));
  ASSERT_EQ(rows.RowCount(), 1u);
  EXPECT_EQ(std::get<Date>(rows.Get(0, "VENCIMENTO")), today_.AddDays(5));
  EXPECT_EQ(rows.GetString(0, "BOL_SECURE_ID_IUGU"), "iugu-8104");
  EXPECT_EQ(rows.GetString(0, "BOL_INF_DIVS"), "Boleto nº 1");
  EXPECT_EQ(rows.GetString(0, "NOME_CLIE_FORNE"), "Maria Aparecida Conceição");
}

TEST_F(ListingsTest, ListaContasPagarFiltersAndColumns) {
  struct Case {
    const char* tipo;
    std::string filtro;
    std::vector<std::string> restantes;
  };
  // Branch 81 payables by RESTANTE: 100 (today-3, supplier 12), 200 (+3), 300 (+9, supplier 12).
  // VENCIDAS with a limit of +30 still gives only the overdue 100.
  const Case cases[] = {
      {"CLIENTE_FORNECEDOR", "12", {"100", "300"}},
      {"VENCIDAS", Dia(today_.AddDays(30)), {"100"}},
      {"VINCENDAS", Dia(today_.AddDays(3)), {"200"}},
      {"VENCIMENTO", Dia(today_.AddDays(9)), {"300"}},
      {"", "", {"100", "200", "300"}},
  };
  for (const Case& c : cases) {
    auto r = ListaContas(*server_, "listaContasPagar", "81", c.tipo, c.filtro);
    ASSERT_EQ(Retorno(r), "OK") << c.tipo;
    EXPECT_EQ(Valores(Linhas(r), "RESTANTE"), c.restantes) << c.tipo;
  }
  ds::Dataset rows = Linhas(ListaContas(*server_, "listaContasPagar", "81", "CLIENTE_FORNECEDOR", "12"));
  EXPECT_EQ(Colunas(rows), (std::vector<std::string>{"RESTANTE", "VENCIMENTO", "NOME_CLIE_FORNE"}));
  ASSERT_EQ(rows.RowCount(), 2u);
  EXPECT_EQ(rows.GetString(0, "NOME_CLIE_FORNE"), "Fornecedor Doze Ltda");
  // Rows come ordered by due date, so row 0 is 8201, due three days ago.
  EXPECT_EQ(std::get<Date>(rows.Get(0, "VENCIMENTO")), today_.AddDays(-3));
}

// ---- getDadosTabPrecoVen --------------------------------------------------------------------

rdw::CallResult TabPreco(const ServerHarness& s, const std::string& filial, const std::string& codigo) {
  return s.MobileClient().CallEvent(
      "DWSEListagens", "getDadosTabPrecoVen",
      P({rdw::TextParam("filial", filial), rdw::TextParam("codigoTab", codigo), rdw::TextParam("retorno", ""),
         rdw::BlobParam("retornoListagem", std::nullopt)}));
}

TEST_F(ListingsTest, GetDadosTabPrecoVen) {
  struct Case {
    const char* filial;
    const char* codigo;
    std::optional<int64_t> tabela;  // nullopt: the not-found message
    const char* mensagem;
  };
  // An empty or non-numeric code becomes 0, which selects the branch's default table. In branch 93
  // the default is inactive, so the message names code 0, the converted value, rather than the
  // default's code 5. Branch 94 has no table at all.
  const Case cases[] = {
      {"1", "2", 2, ""},
      {"1", "", 1, ""},     // the branch's default
      {"1", "abc", 1, ""},  // not a number counts as 0: the default
      {"1", "3", std::nullopt, "A tabela de código 3 não foi encontrada na base de dados do servidor."},
      {"93", "abc", std::nullopt, "A tabela de código 0 não foi encontrada na base de dados do servidor."},
      {"94", "0", std::nullopt, "A tabela de código 0 não foi encontrada na base de dados do servidor."},
      {"93", "6", 6, ""},
  };
  for (const Case& c : cases) {
    auto r = TabPreco(*server_, c.filial, c.codigo);
    if (!c.tabela) {
      EXPECT_EQ(Retorno(r), c.mensagem) << c.filial << "/" << c.codigo;
      // A refusal carries the message in retorno and a null retornoListagem.
      EXPECT_TRUE(r.params.Get("retornoListagem").IsNull());
      continue;
    }
    ASSERT_EQ(Retorno(r), "OK") << c.filial << "/" << c.codigo;
    ds::Dataset rows = Linhas(r);
    EXPECT_EQ(Colunas(rows), (std::vector<std::string>{"CODIGO", "CONCEDE_DESC_ATACADO"}));
    EXPECT_EQ(Inteiros(rows, "CODIGO"), std::vector<int64_t>{*c.tabela});
  }
  // Table 2 of branch 1 is in the harness's own database, and its wholesale-discount flag is "S".
  EXPECT_EQ(Linhas(TabPreco(*server_, "1", "2")).GetString(0, "CONCEDE_DESC_ATACADO"), "S");
}

// ---- failures ---------------------------------------------------------------------------------

TEST_F(ListingsTest, ErrorsAnswerThePrefixedMessageAndNoRows) {
  struct Case {
    const char* nome;
    rdw::CallResult r;
    const char* contem;
  };
  // Each CallResult is fetched while the array is built, so every call runs before any check. The
  // message must carry the offending input: the branch, the impossible date, or the database's own
  // conversion error for code "abc". An empty branch appears quoted as ''.
  const Case cases[] = {
      {"filial não numérica", ListaVendas(*server_, "x1", std::nullopt, std::nullopt, std::nullopt, std::nullopt),
       "x1"},
      {"data ilegível", ListaContas(*server_, "listaContasReceber", "81", "VENCIDAS", "31/02/2026"), "31/02/2026"},
      {"código rejeitado pelo banco", ListaContas(*server_, "listaContasPagar", "81", "CLIENTE_FORNECEDOR", "abc"),
       "conversion error"},
      {"filial da tabela de preços", TabPreco(*server_, "um", "1"), "um"},
      // An empty branch is no branch, not branch 0.
      {"filial vazia", ListaVendas(*server_, "", std::nullopt, std::nullopt, std::nullopt, std::nullopt), "''"},
      {"filial vazia nas contas", ListaContas(*server_, "listaContasReceber", "", "", ""), "''"},
      {"filial vazia na tabela de preços", TabPreco(*server_, "", "1"), "''"},
  };
  for (const Case& c : cases) {
    std::string retorno = Retorno(c.r);
    // rfind(prefix, 0) == 0 means the text starts with the prefix.
    EXPECT_EQ(retorno.rfind(kPrefixoErro, 0), 0u) << c.nome << ": " << retorno;
    EXPECT_NE(retorno.find(c.contem), std::string::npos) << c.nome << ": " << retorno;
    EXPECT_TRUE(Parametro(c.r, "retornoListagem").IsNull()) << c.nome;
  }
}

}  // namespace
}  // namespace qorm::testing
