/*
 * Tests CachedTable against ITENS, which has a two-column primary key and a column default, and
 * SEM_CHAVE, which has no key. SetUp opens two attachments and reloads the fixed rows through
 * att_; other_ stands for another user, whose committed changes show what Apply overwrites and
 * what it keeps.
 */
#include <gtest/gtest.h>

#include "platform/firebird/firebird.h"
#include "platform/firebird/test_database.h"

namespace qorm::platform::firebird {
namespace {

using dataset::Value;
using text::Money;

constexpr const char* kSchema = R"(
CREATE TABLE ITENS (
  FILIAL INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  DESCRICAO VARCHAR(40) NOT NULL,
  VALOR NUMERIC(18,4),
  SITUACAO CHAR(1) DEFAULT 'A',
  OBS VARCHAR(40),
  CONSTRAINT PK_ITENS PRIMARY KEY (FILIAL, CODIGO));
CREATE TABLE SEM_CHAVE (X INTEGER, Y VARCHAR(10));
)";

// Every test starts from the same two ITENS rows for branch 1 and one SEM_CHAVE row.
constexpr const char* kRows = R"(
DELETE FROM ITENS;
DELETE FROM SEM_CHAVE;
INSERT INTO ITENS (FILIAL, CODIGO, DESCRICAO, VALOR, OBS) VALUES (1, 1, 'Pão', 2.5, 'x');
INSERT INTO ITENS (FILIAL, CODIGO, DESCRICAO, VALOR, OBS) VALUES (1, 2, 'Leite', 4, 'y');
INSERT INTO SEM_CHAVE VALUES (1, 'a');
)";

constexpr const char* kItems = "SELECT * FROM ITENS WHERE FILIAL = :F ORDER BY CODIGO";

class CachedTableTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { db_ = new testing::TestDatabase(kSchema); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    att_ = db_->Open();
    other_ = db_->Open();
    RunScript(*att_, kRows);
  }
  // The rows of branch 1 as (CODIGO, DESCRICAO, VALOR, SITUACAO, OBS), seen by `a`.
  static std::vector<std::vector<Value>> Rows(Attachment& a) {
    std::vector<std::vector<Value>> rows;
    dataset::Dataset data =
        a.Query("SELECT CODIGO, DESCRICAO, VALOR, SITUACAO, OBS FROM ITENS WHERE FILIAL = 1 ORDER BY CODIGO");
    for (const auto& r : data.rows()) rows.push_back(r.values);
    return rows;
  }
  static std::vector<Value> Row(int64_t codigo, const char* descricao, Value valor, const char* situacao,
                                Value obs) {
    return {codigo, std::string(descricao), std::move(valor), std::string(situacao), std::move(obs)};
  }

  static testing::TestDatabase* db_;
  std::unique_ptr<Attachment> att_;
  std::unique_ptr<Attachment> other_;
};

testing::TestDatabase* CachedTableTest::db_ = nullptr;

TEST_F(CachedTableTest, InsertWritesOnlyAssignedColumnsAndDoesNotCommit) {
  // CODIGO is NOT NULL, so this query returns no rows but still describes every column of ITENS.
  CachedTable t(*att_, "SELECT * FROM ITENS WHERE CODIGO IS NULL");
  EXPECT_EQ(t.table(), "ITENS");
  size_t r = t.Append();
  t.Set(r, "FILIAL", int64_t{1});
  t.Set(r, "CODIGO", int64_t{3});
  t.Set(r, "DESCRICAO", std::string("Café"));
  t.Set(r, "OBS", Value{});  // assigned NULL is written as NULL
  EXPECT_TRUE(t.HasChanges());
  t.Apply();
  EXPECT_FALSE(t.HasChanges());

  auto rows = Rows(*att_);
  ASSERT_EQ(rows.size(), 3u);
  // SITUACAO was not assigned: the column default applies.
  EXPECT_EQ(rows[2], Row(3, "Café", Value{}, "A", Value{}));
  // Apply ran its INSERT without committing, so rolling back removes the new row.
  att_->Rollback();
  EXPECT_EQ(Rows(*att_).size(), 2u);
}

TEST_F(CachedTableTest, UpdateWritesOnlyChangedColumnsKeyedByTheOriginalKey) {
  CachedTable t(*att_, kItems, {{"F", int64_t{1}}});
  ASSERT_EQ(t.data().RowCount(), 2u);
  // Someone else changes OBS after we read the row; our update must not overwrite it.
  other_->Execute("UPDATE ITENS SET OBS = 'outro' WHERE CODIGO = 1");
  other_->Commit();

  t.Set(0, "VALOR", Money::FromUnits(95000));
  t.Set(0, "CODIGO", int64_t{10});  // a key column changes: the WHERE uses the old key
  t.Delete(1);
  t.Apply();
  att_->Commit();

  auto rows = Rows(*other_);
  ASSERT_EQ(rows.size(), 1u);
  // OBS keeps the other attachment's 'outro', because the UPDATE sets only VALOR and CODIGO.
  EXPECT_EQ(rows[0], Row(10, "Pão", Money::FromUnits(95000), "A", std::string("outro")));
}

TEST_F(CachedTableTest, FirstFailingRowStopsApplyWithTheEngineText) {
  CachedTable t(*att_, kItems, {{"F", int64_t{1}}});
  // Rows are applied in order: 5 is inserted, 1 fails on the key, and the exception stops Apply
  // before it reaches 6.
  for (int64_t codigo : {5, 1, 6}) {  // 1 already exists
    size_t r = t.Append();
    t.Set(r, "FILIAL", int64_t{1});
    t.Set(r, "CODIGO", codigo);
    t.Set(r, "DESCRICAO", std::string("novo"));
  }
  try {
    t.Apply();
    FAIL() << "duplicate key applied";
  } catch (const FirebirdError& e) {
    EXPECT_NE(std::string(e.what()).find("violation of PRIMARY or UNIQUE KEY constraint \"PK_ITENS\""),
              std::string::npos)
        << e.what();
  }
  auto rows = Rows(*att_);
  ASSERT_EQ(rows.size(), 3u);  // 1, 2 and 5: row 6 was never tried
  EXPECT_EQ(dataset::AsInteger(rows[2][0]), 5);
  EXPECT_TRUE(t.HasChanges());

  // Cancelling drops all three appended rows, including row 5, which was already written, so only
  // the two loaded rows remain.
  t.CancelUpdates();
  EXPECT_FALSE(t.HasChanges());
  EXPECT_EQ(t.data().RowCount(), 2u);
}

TEST_F(CachedTableTest, CancelUpdatesRestoresRowsAndAppendedThenDeletedRowsAreNeverWritten) {
  CachedTable t(*att_, kItems, {{"F", int64_t{1}}});
  t.Set(0, "DESCRICAO", std::string("mudado"));
  t.Delete(1);
  t.CancelUpdates();
  EXPECT_EQ(t.Get(0, "DESCRICAO"), Value(std::string("Pão")));
  EXPECT_EQ(t.data().rows()[1].state, dataset::RowState::kUnchanged);

  size_t r = t.Append();
  t.Set(r, "CODIGO", int64_t{1});  // would violate the key if written
  t.Delete(r);
  // An appended row that is then deleted counts as no change, and Apply sends nothing for it.
  EXPECT_FALSE(t.HasChanges());
  t.Apply();
  EXPECT_EQ(Rows(*att_).size(), 2u);
}

TEST_F(CachedTableTest, ChangedRowsNeedAPrimaryKeyAndAStillExistingRow) {
  CachedTable keyless(*att_, "SELECT * FROM SEM_CHAVE");
  size_t r = keyless.Append();
  keyless.Set(r, "X", int64_t{2});
  keyless.Apply();  // inserts need no key
  // Row 0 is the stored row (1, 'a'); editing it needs an UPDATE, which needs a key.
  keyless.Set(0, "Y", std::string("b"));
  try {
    keyless.Apply();
    FAIL() << "update without a primary key applied";
  } catch (const FirebirdError& e) {
    EXPECT_NE(std::string(e.what()).find("SEM_CHAVE has no primary key"), std::string::npos) << e.what();
  }

  CachedTable t(*att_, kItems, {{"F", int64_t{1}}});
  other_->Execute("DELETE FROM ITENS WHERE CODIGO = 2");
  other_->Commit();
  // other_ has deleted row 2, so the UPDATE matches zero rows and expect_one throws.
  t.Set(1, "VALOR", Money::FromInteger(1));
  EXPECT_THROW(t.Apply(), FirebirdError);
}

}  // namespace
}  // namespace qorm::platform::firebird
