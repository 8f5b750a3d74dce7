// The branch record's refresh before an NFC-e is issued, on a real embedded database.
#include <gtest/gtest.h>

#include "fiscal/branch_refresh.h"
#include "support/server_harness.h"

namespace qorm::testing {
namespace {

namespace ds = platform::dataset;
using fiscal::RefreshForEmission;
using fiscal::TDadosFilial;

class BranchRefreshTest : public ::testing::Test {
 protected:
  ServerHarness server_;

  TDadosFilial Refresh(int16_t cod) {
    TDadosFilial f;
    f.FCod = cod;
    f.FCNPJ = f.FUF = f.FSerieNFCe = f.FCNPJContab = "antigo";
    f.FAmbNFCe = 9;
    f.FNome = "do aplicativo";
    frame::TServerMethodDM dm(server_.host().context());
    RefreshForEmission(dm, f);
    EXPECT_EQ(f.FNome, "do aplicativo");  // only the five fields are read again
    return f;
  }

  void Run(const std::string& sql, const platform::firebird::Params& params = {}) {
    auto a = server_.Open();
    a->Execute(sql, params);
    a->Commit();
  }
};

TEST_F(BranchRefreshTest, ReadsIdentityStateSeriesEnvironmentAndAccountant) {
  TDadosFilial f = Refresh(1);
  EXPECT_EQ(f.FCNPJ, "12345678000195");
  EXPECT_EQ(f.FUF, "SP");
  EXPECT_EQ(f.FSerieNFCe, "1");
  EXPECT_EQ(f.FAmbNFCe, 2);
  EXPECT_EQ(f.FCNPJContab, "98765432000198");
}

TEST_F(BranchRefreshTest, TaxNumberIsCnpjFollowedByCpf) {
  struct Case { std::string cnpj, cpf, expected; };
  const Case cases[] = {
      {"12345678000276", "", "12345678000276"},
      {"", "39053344705", "39053344705"},
      {"12345678000276", "39053344705", "1234567800027639053344705"},
  };
  for (const Case& c : cases) {
    Run("UPDATE DIVERSOS SET CNPJ = :CNPJ, CPF = :CPF WHERE FILIAL = 2",
        {{"CNPJ", ds::Value(c.cnpj)}, {"CPF", ds::Value(c.cpf)}});
    EXPECT_EQ(Refresh(2).FCNPJ, c.expected) << c.cnpj << "/" << c.cpf;
  }
}

TEST_F(BranchRefreshTest, AccountantByCnpjElseCpfAndNoneWithoutARow) {
  Run("UPDATE CONTABILISTA SET CNPJ = '', CPF = '39053344705' WHERE FILIAL = 2");
  EXPECT_EQ(Refresh(2).FCNPJContab, "39053344705");
  Run("DELETE FROM CONTABILISTA WHERE FILIAL = 2");
  EXPECT_EQ(Refresh(2).FCNPJContab, "");
  EXPECT_EQ(Refresh(1).FCNPJContab, "98765432000198");
}

TEST_F(BranchRefreshTest, ABranchWithoutRowsEmptiesTheFields) {
  TDadosFilial f = Refresh(99);
  EXPECT_EQ(f.FCNPJ, "");
  EXPECT_EQ(f.FUF, "");
  EXPECT_EQ(f.FSerieNFCe, "");
  EXPECT_EQ(f.FAmbNFCe, 0);
  EXPECT_EQ(f.FCNPJContab, "");
}

}  // namespace
}  // namespace qorm::testing
