// The write batch and numbering on a real embedded database, through the module's own routines.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "frame/server_method_dm.h"
#include "platform/text/date_time.h"
#include "support/server_harness.h"

namespace qorm::testing {
namespace {

namespace ds = platform::dataset;
using frame::TModuloOrigem;
using frame::TServerMethodDM;

// Opens a new attachment on each call and reads the query's single value as an integer; the tests
// use it to see what a connection outside the batch finds.
int64_t Count(const ServerHarness& s, const std::string& sql) {
  return ds::AsInteger(s.Open()->Scalar(sql));
}

class WriteBatchTest : public ::testing::Test {
 protected:
  // Default options, so each test gets its own server with demo data and pooling.
  ServerHarness server_;
  const frame::HostContext& host() { return server_.host().context(); }
};

// Adds a customer class row and a product row that collides with product 1.
void FillFailingBatch(TServerMethodDM& dm) {
  // The batch is opened before tables are registered; the CODIGO IS NULL queries give empty tables
  // that serve only as targets for new rows.
  dm.IniciaLote();
  auto& classes = dm.RegistraTabela("SELECT * FROM CLASSE_CLIENTES WHERE CODIGO IS NULL");
  size_t row = classes.Append();
  classes.Set(row, "CODIGO", ds::Value(int64_t{90}));
  classes.Set(row, "DESCRICAO", ds::Value(std::string("Classe do lote")));
  auto& products = dm.RegistraTabela("SELECT * FROM PRODUTOS WHERE CODIGO IS NULL");
  row = products.Append();
  // Code 1 already exists among the demo products, so applying fails on PK_PRODUTOS after the
  // class row and the audit row are queued.
  products.Set(row, "CODIGO", ds::Value(int64_t{1}));
  products.Set(row, "DESCRICAO", ds::Value(std::string("Duplicado")));
  dm.GravaLogTrans("ana", "Teste de lote", "QORMMob", "Vendas", 1, 1);
}

TEST_F(WriteBatchTest, AFailingTableLeavesNoRowOfAnyTable) {
  int64_t logs_before = Count(server_, "SELECT COUNT(*) FROM LOGTRANS");
  TServerMethodDM dm(host());
  FillFailingBatch(dm);
  try {
    dm.AplicaLote();
    FAIL() << "the batch should fail";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("PK_PRODUTOS"), std::string::npos) << e.what();
  }
  // The batch is undone after the failed apply; the checks below show that neither the class row
  // 90 nor a LOGTRANS row remains.
  dm.DesfazLote();
  EXPECT_EQ(Count(server_, "SELECT COUNT(*) FROM CLASSE_CLIENTES WHERE CODIGO = 90"), 0);
  EXPECT_EQ(Count(server_, "SELECT COUNT(*) FROM LOGTRANS"), logs_before);
}

TEST_F(WriteBatchTest, TheRecordedApplyErrorWinsOverTheEngineText) {
  TServerMethodDM dm(host());
  FillFailingBatch(dm);
  // A message set here before applying replaces the engine's text in the thrown exception.
  dm.VMsgErroApply = "Filial inválida.";
  try {
    dm.AplicaLote();
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Filial inválida.");
  }
  dm.DesfazLote();
}

TEST_F(WriteBatchTest, ASuccessfulBatchCommitsEveryTableAndTheAuditRow) {
  // A fixed clock makes DATA and HORA predictable. It is reset after the inner block destroys the
  // module and before the checks.
  platform::text::Clock::SetFixed({{2026, 12, 16}, {14, 5, 9}});
  {
    TServerMethodDM dm(host());
    dm.IniciaLote();
    auto& classes = dm.RegistraTabela("SELECT * FROM CLASSE_CLIENTES WHERE CODIGO IS NULL");
    size_t row = classes.Append();
    classes.Set(row, "CODIGO", ds::Value(int64_t{91}));
    classes.Set(row, "DESCRICAO", ds::Value(std::string("Nova")));
    // The checks below show the user upper-cased (joão becomes JOÃO), the operation trimmed, a
    // movement number of 0 stored as NULL, and the last argument stored as FILIAL.
    dm.GravaLogTrans("joão", "  Cadastro de classe  ", "QORMMob", "Cadastro Clientes", 0, 2);
    dm.AplicaLote();
  }
  platform::text::Clock::Reset();
  EXPECT_EQ(Count(server_, "SELECT COUNT(*) FROM CLASSE_CLIENTES WHERE CODIGO = 91"), 1);
  auto log = server_.Open()->Query(
      "SELECT FILIAL, DATA, HORA, USUARIO, OPERACAO, ORIGEM, MODULO_ORIGEM, NUM_MOV FROM LOGTRANS "
      "WHERE OPERACAO = 'Cadastro de classe'");
  ASSERT_EQ(log.RowCount(), 1u);
  EXPECT_EQ(log.GetInteger(0, "FILIAL"), 2);
  EXPECT_EQ(std::get<platform::text::Date>(log.Get(0, "DATA")), (platform::text::Date{2026, 12, 16}));
  EXPECT_EQ(std::get<platform::text::Time>(log.Get(0, "HORA")).minute, 5);
  EXPECT_EQ(log.GetString(0, "USUARIO"), "JOÃO");
  EXPECT_EQ(log.GetString(0, "ORIGEM"), "QORMMob");
  EXPECT_EQ(log.GetString(0, "MODULO_ORIGEM"), "Cadastro Clientes");
  EXPECT_TRUE(ds::IsNull(log.Get(0, "NUM_MOV")));
}

TEST_F(WriteBatchTest, AMovementNumberIsNotGivenBackAfterARollback) {
  int64_t first = 0;
  {
    TServerMethodDM dm(host());
    dm.IniciaLote();
    // This number is drawn inside a batch that is then undone.
    first = dm.ProximoCodMov(TModuloOrigem::tmoVendaB, 1);
    EXPECT_GT(first, 0);
    dm.DesfazLote();
  }
  TServerMethodDM dm(host());
  // tmoVendaN, drawn without a batch, gets first + 1: the two modules share one counter, and the
  // rollback did not give the number back.
  int64_t second = dm.ProximoCodMov(TModuloOrigem::tmoVendaN, 1);
  EXPECT_EQ(second, first + 1);
  // A module the numbering procedure does not know yields 0.
  EXPECT_EQ(dm.ProximoCodMov(TModuloOrigem::tmoAjuste, 1), 0);
}

TEST_F(WriteBatchTest, ProximoCodigoMaxStartsAtOneAndNeverRepeatsInABatch) {
  TServerMethodDM dm(host());
  dm.IniciaLote();
  // Branch 2 has no ADIANT_LANC rows, so numbering starts at 1. The second call in the same batch
  // gives 2, although nothing was inserted.
  EXPECT_EQ(dm.ProximoCodigoMax("ADIANT_LANC", "CODIGO", 2), 1);
  EXPECT_EQ(dm.ProximoCodigoMax("ADIANT_LANC", "CODIGO", 2), 2);
  int64_t all_branches = Count(server_, "SELECT MAX(CODIGO) FROM CLIENTES");
  // Branch 0 takes the highest code over every branch, plus one.
  EXPECT_EQ(dm.ProximoCodigoMax("CLIENTES", "CODIGO", 0), all_branches + 1);
  dm.DesfazLote();
}

TEST_F(WriteBatchTest, ConcurrentRequestsDrawDistinctHighestPlusOneNumbers) {
  constexpr int kRequests = 6;
  std::vector<int64_t> codes(kRequests);
  std::vector<std::string> errors(kRequests);
  std::vector<std::thread> threads;
  for (int i = 0; i < kRequests; ++i) {
    // Each thread has its own module and batch, draws highest plus one, and commits. The test
    // expects no errors and six distinct codes, so concurrent draws must not see the same maximum.
    threads.emplace_back([&, i] {
      try {
        TServerMethodDM dm(host());
        dm.IniciaLote();
        auto& clients = dm.RegistraTabela("SELECT * FROM CLIENTES WHERE CODIGO IS NULL");
        size_t row = clients.Append();
        codes[i] = dm.ProximoCodigoMax("CLIENTES", "CODIGO", 0);
        clients.Set(row, "CODIGO", ds::Value(codes[i]));
        clients.Set(row, "NOME", ds::Value("Cliente concorrente " + std::to_string(i)));
        dm.AplicaLote();
      } catch (const std::exception& e) {
        errors[i] = e.what();
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& e : errors) EXPECT_EQ(e, "");
  EXPECT_EQ(std::set<int64_t>(codes.begin(), codes.end()).size(), static_cast<size_t>(kRequests));
  EXPECT_EQ(Count(server_, "SELECT COUNT(*) FROM CLIENTES WHERE NOME STARTING WITH 'Cliente concorrente'"), kRequests);
}

TEST_F(WriteBatchTest, CodigoPadraoAndMasks) {
  TServerMethodDM dm(host());
  EXPECT_EQ(dm.CodigoPadrao("CLASSE_CLIENTES", "PADRAO", "", false), 1);
  EXPECT_EQ(dm.CodigoPadrao("TABS_PRECOS_PROD_SERV", "TABPADRAO", "1", true), 1);
  // A value with no matching row, such as "77", gives 0.
  EXPECT_EQ(dm.CodigoPadrao("HISTORICOS", "PADRAO_OS", "2", true), 4);
  EXPECT_EQ(dm.CodigoPadrao("HISTORICOS", "PADRAO_OS", "77", true), 0);

  struct Case { int moeda, prods; std::string mask_moeda, mask_estoq; };
  for (const Case& c : {Case{2, 3, "#,##0.00", "#,##0.000"}, Case{0, 4, "0", "#,##0.0000"},
                        Case{7, 1, "antes", "#,##0.0"}}) {
    auto a = server_.Open();
    // The settings are committed on a separate attachment before a new module reads them for
    // branch 1 through SetMasks.
    a->Execute("UPDATE DIVERSOS SET NUM_CAS_DEC_MOEDA = :M, NUM_CAS_DEC_PRODS = :P WHERE FILIAL = 1",
               {{"M", ds::Value(int64_t{c.moeda})}, {"P", ds::Value(int64_t{c.prods})}});
    a->Commit();
    TServerMethodDM masks(host());
    masks.VCodFilial = "1";
    // Both outputs start as "antes", so an output left unchanged can be detected: 7 decimal places
    // for currency keeps "antes", while 0 gives "0".
    std::string estoq = "antes", moeda = "antes";
    masks.SetMasks(estoq, moeda);
    EXPECT_EQ(moeda, c.mask_moeda);
    EXPECT_EQ(estoq, c.mask_estoq);
  }
}

}  // namespace
}  // namespace qorm::testing
