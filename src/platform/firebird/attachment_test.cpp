/*
 * Integration tests for Attachment, run against a scratch database that is built once per suite
 * from kSchema and shared by every test. Each test gets a fresh attachment whose VALORES table has
 * been emptied and committed. The tests cover how each column type converts on the way in and out,
 * the Windows-1252 storage of text, the text and codes carried by engine errors, how transactions
 * start, commit, roll back and nest, and how a connection killed from outside is reported.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/firebird/firebird.h"
#include "platform/firebird/test_database.h"

namespace qorm::platform::firebird {
namespace {

using dataset::Value;
using testing::TestDatabase;
using text::Date;
using text::DateTime;
using text::Money;
using text::Time;

// SET TERM switches the statement terminator, so the semicolons inside the procedure body do not
// end the CREATE PROCEDURE statement early.
constexpr const char* kSchema = R"(
CREATE TABLE VALORES (
  ID INTEGER NOT NULL PRIMARY KEY,
  TEXTO VARCHAR(40),
  UNIDADE CHAR(3),
  PEQUENO SMALLINT,
  INTEIRO INTEGER,
  GRANDE BIGINT,
  PRECO NUMERIC(18,4),
  DESCONTO NUMERIC(9,2),
  TAXA NUMERIC(18,6),
  PESO DOUBLE PRECISION,
  DIA DATE,
  HORA TIME,
  MOMENTO TIMESTAMP,
  ATIVO BOOLEAN,
  OBS BLOB SUB_TYPE TEXT,
  FOTO BLOB SUB_TYPE BINARY);
SET TERM ^ ;
CREATE PROCEDURE SP_DOBRO (X NUMERIC(18,4)) RETURNS (Y NUMERIC(18,4), TXT VARCHAR(20)) AS
BEGIN
  Y = X * 2;
  TXT = 'ação';
END^
SET TERM ; ^
)";

// Limits failure output to 60 characters, so that a mismatch on the 100000-byte blob case does not
// flood the log.
std::string Show(const Value& v) { return dataset::AsString(v).substr(0, 60); }

// Byte i is (i * 7) % 256; for example, byte 40 is 280 % 256 = 24. Because 7 shares no factor with
// 256, every byte value, including zero, occurs in each run of 256 bytes.
std::string BinaryBytes(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7) % 256);
  return bytes;
}

class AttachmentTest : public ::testing::Test {
 protected:
  // The database is created once for the whole suite, so any rows a test leaves behind would be
  // seen by the next test; SetUp removes them.
  static void SetUpTestSuite() { db_ = new TestDatabase(kSchema); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  // The DELETE is committed straight away, so an empty table is what a second attachment opened by
  // the test sees, and a later Rollback in the test cannot bring the old rows back.
  void SetUp() override {
    att_ = db_->Open();
    att_->Execute("DELETE FROM VALORES");
    att_->Commit();
  }
  // Runs through att_, so the count includes rows that att_ has written but not yet committed.
  int64_t Count() { return dataset::AsInteger(att_->Scalar("SELECT COUNT(*) FROM VALORES")); }

  static TestDatabase* db_;
  std::unique_ptr<Attachment> att_;
};
TestDatabase* AttachmentTest::db_ = nullptr;

// A value written to a column, and the value the test expects to read back from it, which may
// differ in type or padding.
struct RoundTrip {
  const char* column;
  Value in;
  Value out;
};

TEST_F(AttachmentTest, ValuesRoundTripThroughEveryColumnType) {
  // The Money cases show that one unit is a ten-thousandth: "12.5" becomes 125000 units and the
  // double 0.1 becomes 1000. TAXA has six decimals and is expected back as text, not as Money.
  // CHAR(3) pads "UN" to "UN ", yet it holds three accented characters even though their UTF-8
  // form takes six bytes.
  const RoundTrip cases[] = {
      {"TEXTO", std::string("Pão de açúcar ÀÉÎÕÜ ç €"), std::string("Pão de açúcar ÀÉÎÕÜ ç €")},
      {"TEXTO", std::string(""), std::string("")},
      {"TEXTO", Value{}, Value{}},
      {"TEXTO", int64_t{42}, std::string("42")},
      {"UNIDADE", std::string("UN"), std::string("UN ")},
      {"UNIDADE", std::string("ÇÃO"), std::string("ÇÃO")},
      {"PEQUENO", int64_t{-32768}, int64_t{-32768}},
      {"INTEIRO", std::string("2147483647"), int64_t{2147483647}},
      {"GRANDE", int64_t{9223372036854775807}, int64_t{9223372036854775807}},
      {"PRECO", Money::FromUnits(123456789012345678), Money::FromUnits(123456789012345678)},
      {"PRECO", Money::FromUnits(-1), Money::FromUnits(-1)},
      {"PRECO", std::string("12.5"), Money::FromUnits(125000)},
      {"PRECO", 0.1, Money::FromUnits(1000)},
      {"PRECO", int64_t{5}, Money::FromInteger(5)},
      {"DESCONTO", Money::FromUnits(125000), Money::FromUnits(125000)},
      {"TAXA", std::string("-1.234567"), std::string("-1.234567")},
      {"TAXA", std::string("0.000001"), std::string("0.000001")},
      {"PESO", 0.1, 0.1},
      {"DIA", Date{2024, 2, 29}, Date{2024, 2, 29}},
      {"DIA", std::string("29/02/2024"), Date{2024, 2, 29}},
      {"DIA", std::string("2024-02-29"), Date{2024, 2, 29}},
      {"HORA", Time{13, 45, 7, 1234}, Time{13, 45, 7, 1234}},
      {"MOMENTO", DateTime{{2024, 3, 1}, {13, 45, 7, 1234}}, DateTime{{2024, 3, 1}, {13, 45, 7, 1234}}},
      {"MOMENTO", Date{2024, 3, 1}, DateTime{{2024, 3, 1}, {0, 0, 0, 0}}},
      {"MOMENTO", std::string("01/03/2024 13:45"), DateTime{{2024, 3, 1}, {13, 45, 0, 0}}},
      {"ATIVO", true, true},
      {"ATIVO", false, false},
      {"OBS", std::string("Observação: coração, maçã\r\nÀÉÎÕÜ ç"),
       std::string("Observação: coração, maçã\r\nÀÉÎÕÜ ç")},
      {"OBS", std::string(""), std::string("")},
      {"FOTO", BinaryBytes(100000), BinaryBytes(100000)},
  };
  // Each case inserts its own row with ID 1, 2, 3 and so on, so cases never collide on the primary
  // key. The rows are never committed, and SetUp clears them anyway.
  int64_t id = 0;
  for (const auto& c : cases) {
    ++id;
    std::string column = c.column;
    SCOPED_TRACE(column + " (case " + std::to_string(id) + ")");
    // The engine error is turned into a failure on this case only, so the remaining cases still
    // run and report.
    try {
      att_->Execute("INSERT INTO VALORES (ID, " + column + ") VALUES (:ID, :V)",
                    {{"ID", id}, {"V", c.in}});
      Value got = att_->Scalar("SELECT " + column + " FROM VALORES WHERE ID = :ID", {{"id", id}});
      EXPECT_EQ(got, c.out) << "got " << Show(got);
    } catch (const FirebirdError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// Checks the charset, dialect and page size that TestDatabase gives the database it creates.
TEST_F(AttachmentTest, CreatedDatabaseIsWindows1252Dialect3With8KPages) {
  dataset::Dataset db = att_->Query(
      "SELECT TRIM(D.RDB$CHARACTER_SET_NAME) CS, M.MON$SQL_DIALECT DIALECT, M.MON$PAGE_SIZE PAGE_SIZE"
      " FROM RDB$DATABASE D CROSS JOIN MON$DATABASE M");
  EXPECT_EQ(db.Get(0, "CS"), Value(std::string("WIN1252")));
  EXPECT_EQ(db.Get(0, "DIALECT"), Value(int64_t{3}));
  EXPECT_EQ(db.Get(0, "PAGE_SIZE"), Value(int64_t{8192}));
}

TEST_F(AttachmentTest, TextIsStoredAsWindows1252) {
  att_->Execute("INSERT INTO VALORES (ID, TEXTO) VALUES (1, :T)", {{"T", std::string("Pão€")}});
  // Casting to OCTETS returns the stored bytes without conversion: the four characters take four
  // bytes, one each, which shows the text was stored in Windows-1252 and not as UTF-8.
  EXPECT_EQ(att_->Scalar("SELECT CAST(TEXTO AS VARCHAR(10) CHARACTER SET OCTETS) FROM VALORES"),
            Value(std::string("P\xe3o\x80")));
}

TEST_F(AttachmentTest, CharacterOutsideWindows1252IsRejectedWithTheEngineText) {
  // Both the VARCHAR path and the text-blob path must reject the check mark, and the error text
  // must be the engine's own; afterwards the table is still empty.
  for (const char* column : {"TEXTO", "OBS"}) {
    try {
      att_->Execute(std::string("INSERT INTO VALORES (ID, ") + column + ") VALUES (1, :T)",
                    {{"T", std::string("visto ✓ não")}});
      ADD_FAILURE() << column << " accepted a character that Windows-1252 lacks";
    } catch (const FirebirdError& e) {
      EXPECT_NE(std::string(e.what()).find("Cannot transliterate character between character sets"),
                std::string::npos)
          << column << ": " << e.what();
    }
  }
  EXPECT_EQ(Count(), 0);
}

TEST_F(AttachmentTest, EngineErrorsCarryTextAndCodes) {
  // The first insert succeeds, so the second one violates the primary key.
  att_->Execute("INSERT INTO VALORES (ID) VALUES (1)");
  try {
    att_->Execute("INSERT INTO VALORES (ID) VALUES (1)");
    FAIL() << "duplicate key accepted";
  } catch (const FirebirdError& e) {
    EXPECT_NE(std::string(e.what()).find("violation of PRIMARY or UNIQUE KEY constraint"),
              std::string::npos)
        << e.what();
    EXPECT_EQ(e.sql_code(), -803);
    EXPECT_EQ(e.gds_code(), 335544665);  // isc_unique_key_violation
    EXPECT_FALSE(e.connection_lost());
  }
  try {
    att_->Query("SELEC 1 FROM RDB$DATABASE");
    FAIL() << "syntax error accepted";
  } catch (const FirebirdError& e) {
    EXPECT_EQ(e.sql_code(), -104);
    EXPECT_NE(std::string(e.what()).find("Token unknown"), std::string::npos) << e.what();
  }
  // Ordinary statement errors must not mark the attachment as unhealthy.
  EXPECT_TRUE(att_->IsHealthy());
}

TEST_F(AttachmentTest, MissingParameterIsNamed) {
  try {
    // :NOME has no value supplied, and the error must name that marker.
    att_->Execute("INSERT INTO VALORES (ID, TEXTO) VALUES (:ID, :NOME)", {{"ID", int64_t{1}}});
    FAIL() << "statement ran without :NOME";
  } catch (const FirebirdError& e) {
    EXPECT_NE(std::string(e.what()).find(":NOME"), std::string::npos) << e.what();
  }
}

TEST_F(AttachmentTest, ExecuteReportsAffectedRowsAndScalarGivesNullWithoutRows) {
  att_->Execute("INSERT INTO VALORES (ID, INTEIRO) VALUES (1, 0)");
  att_->Execute("INSERT INTO VALORES (ID, INTEIRO) VALUES (2, 0)");
  // Execute returns the number of rows the statement affected, here both inserted rows.
  EXPECT_EQ(att_->Execute("UPDATE VALORES SET INTEIRO = 1 WHERE INTEIRO = 0"), 2);
  // When the query returns no row, Scalar gives null instead of throwing.
  EXPECT_TRUE(dataset::IsNull(att_->Scalar("SELECT ID FROM VALORES WHERE ID = 99")));
}

TEST_F(AttachmentTest, ExecuteProcedureReturnsItsOutputs) {
  // The procedure doubles its input: 12345 units become 24690. Its accented VARCHAR output must
  // come back as the same UTF-8 text.
  dataset::Dataset out =
      att_->ExecuteProcedure("EXECUTE PROCEDURE SP_DOBRO(:X)", {{"X", Money::FromUnits(12345)}});
  ASSERT_EQ(out.RowCount(), 1u);
  EXPECT_EQ(out.Get(0, "Y"), Value(Money::FromUnits(24690)));
  EXPECT_EQ(out.Get(0, "TXT"), Value(std::string("ação")));
}

// other runs its own transaction, so it sees att_'s rows only after att_ commits. The Execute on
// the next line starts att_'s transaction without an explicit StartTransaction.
TEST_F(AttachmentTest, RollbackDiscardsAndCommitPublishes) {
  auto other = db_->Open();
  att_->Execute("INSERT INTO VALORES (ID) VALUES (1)");
  EXPECT_TRUE(att_->InTransaction());
  att_->Rollback();
  EXPECT_FALSE(att_->InTransaction());
  EXPECT_EQ(Count(), 0);

  att_->Execute("INSERT INTO VALORES (ID) VALUES (2)");
  // Before the commit, other finds no row at all, so its Scalar is null.
  EXPECT_TRUE(dataset::IsNull(other->Scalar("SELECT ID FROM VALORES")));
  att_->Commit();
  EXPECT_EQ(other->Scalar("SELECT ID FROM VALORES"), Value(int64_t{2}));
}

// doomed goes out of scope without a commit, and its insert must not survive.
TEST_F(AttachmentTest, DestroyingAnAttachmentRollsBackItsTransaction) {
  {
    auto doomed = db_->Open();
    doomed->Execute("INSERT INTO VALORES (ID) VALUES (1)");
  }
  EXPECT_EQ(Count(), 0);
}

// While a transaction is active, a second StartTransaction throws. The read-only transaction must
// also reject the insert, with an error that says read-only.
TEST_F(AttachmentTest, ReadOnlyTransactionRefusesWritesAndOnlyOneTransactionAtATime) {
  att_->StartTransaction(TransactionKind::kReadOnly);
  EXPECT_THROW(att_->StartTransaction(), FirebirdError);
  try {
    att_->Execute("INSERT INTO VALORES (ID) VALUES (1)");
    FAIL() << "write accepted in a read-only transaction";
  } catch (const FirebirdError& e) {
    EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
  }
}

TEST_F(AttachmentTest, AutonomousTransactionCommitsWhileTheOuterRollsBack) {
  att_->Execute("INSERT INTO VALORES (ID) VALUES (1)");
  // The autonomous block commits row 2 on its own. The second block throws after inserting row 3,
  // so its work is discarded and the exception reaches the caller.
  att_->InAutonomousTransaction([](Attachment& a) { a.Execute("INSERT INTO VALORES (ID) VALUES (2)"); });
  EXPECT_THROW(att_->InAutonomousTransaction([](Attachment& a) {
    a.Execute("INSERT INTO VALORES (ID) VALUES (3)");
    throw std::runtime_error("reservation failed");
  }),
               std::runtime_error);
  // The outer transaction is intact after both.
  EXPECT_TRUE(att_->InTransaction());
  EXPECT_EQ(att_->Scalar("SELECT COUNT(*) FROM VALORES WHERE ID = 1"), Value(int64_t{1}));
  // Rolling back the outer transaction removes row 1, which leaves only row 2, the one committed
  // by the autonomous block.
  att_->Rollback();
  dataset::Dataset rows = att_->Query("SELECT ID FROM VALORES ORDER BY ID");
  ASSERT_EQ(rows.RowCount(), 1u);
  EXPECT_EQ(rows.Get(0, "ID"), Value(int64_t{2}));
}

TEST_F(AttachmentTest, KilledAttachmentBecomesUnhealthy) {
  auto victim = db_->Open();
  // CURRENT_CONNECTION is victim's own attachment id; deleting that row from MON$ATTACHMENTS
  // through att_ ends victim's connection.
  Value id = victim->Scalar("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
  EXPECT_TRUE(victim->Ping());
  att_->Execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID", {{"ID", id}});
  att_->Commit();
  try {
    victim->Scalar("SELECT 1 FROM RDB$DATABASE");
    FAIL() << "a killed attachment still answered";
  } catch (const FirebirdError& e) {
    // The error on a dead connection must be flagged as a lost connection, unlike the statement
    // errors above.
    EXPECT_TRUE(e.connection_lost()) << e.what();
  }
  EXPECT_FALSE(victim->IsHealthy());
  EXPECT_FALSE(victim->Ping());
}

}  // namespace
}  // namespace qorm::platform::firebird
