/*
 * Tests the script splitter on its own, and script execution on real test databases. The cases
 * cover statement boundaries and starting lines, SET TERM, triggers and procedures created through
 * a script, error text that names the failing line, and Windows-1252 files run in order.
 */
#include "platform/firebird/script.h"

#include <gtest/gtest.h>

#include "platform/firebird/test_database.h"

namespace qorm::platform::firebird {
namespace {

using dataset::Value;

// One splitting case: the script, and the expected statements with the line where each starts.
struct SplitCase {
  const char* script;
  std::vector<std::pair<std::string, int>> statements;  // text and line
};

TEST(SplitScript, HonoursTerminatorsLiteralsAndComments) {
  const SplitCase cases[] = {
      {"CREATE TABLE A (X INTEGER);\n-- a comment; with semicolon\nINSERT INTO A VALUES (1); "
       "/* c; */ INSERT INTO A VALUES (2)",
       {{"CREATE TABLE A (X INTEGER)", 1}, {"INSERT INTO A VALUES (1)", 3}, {"INSERT INTO A VALUES (2)", 3}}},
      {"INSERT INTO A VALUES ('a;b''c;');", {{"INSERT INTO A VALUES ('a;b''c;')", 1}}},
      {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN EXIT; END^\nSET TERM ; ^\nCOMMIT;",
       {{"CREATE PROCEDURE P AS BEGIN EXIT; END", 2}, {"COMMIT", 4}}},
      {"set term !! ;\nEXECUTE BLOCK AS BEGIN /* !! */ END!!\nset term ;!!\n  \n",
       {{"EXECUTE BLOCK AS BEGIN /* !! */ END", 2}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, int>> got;
    for (const ScriptStatement& s : SplitScript(c.script)) got.emplace_back(s.sql, s.line);
    EXPECT_EQ(got, c.statements) << c.script;
  }
}

// Combines ignored isql settings, a trigger and a procedure whose bodies contain ';' under the '^'
// terminator, a '^' inside a comment, and a literal holding both terminators and non-ASCII text.
constexpr const char* kScript = R"(
SET SQL DIALECT 3;
SET NAMES WIN1252;
CREATE TABLE CLIENTES (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40));
CREATE SEQUENCE GEN_CLIENTES;
SET TERM ^ ;
CREATE TRIGGER CLIENTES_BI FOR CLIENTES BEFORE INSERT AS
BEGIN
  IF (NEW.CODIGO IS NULL) THEN NEW.CODIGO = NEXT VALUE FOR GEN_CLIENTES;
END^
CREATE PROCEDURE COD_PROX (QTD INTEGER) RETURNS (PROX INTEGER) AS
DECLARE VARIABLE I INTEGER = 0;
BEGIN
  /* the terminator ^ inside a comment */
  WHILE (I < :QTD) DO
  BEGIN
    PROX = NEXT VALUE FOR GEN_CLIENTES;
    I = I + 1;
  END
END^
SET TERM ; ^
COMMIT;
INSERT INTO CLIENTES (NOME) VALUES ('José da Conceição; filho ^');
COMMIT WORK;
)";

TEST(RunScript, CreatesProceduresAndTriggersAndRunsTheData) {
  testing::TestDatabase db(kScript);
  auto att = db.Open();
  dataset::Dataset rows = att->Query("SELECT CODIGO, NOME FROM CLIENTES");
  ASSERT_EQ(rows.RowCount(), 1u);
  // CODIGO is 1 because the trigger took the sequence's first value for the row inserted without
  // one.
  EXPECT_EQ(rows.Get(0, "CODIGO"), Value(int64_t{1}));
  EXPECT_EQ(rows.Get(0, "NOME"), Value(std::string("José da Conceição; filho ^")));
  // The procedure draws two more values, 2 and 3, and PROX holds the last of them.
  EXPECT_EQ(att->ExecuteProcedure("EXECUTE PROCEDURE COD_PROX(2)").Get(0, "PROX"), Value(int64_t{3}));
}

TEST(RunScript, FailingStatementNamesItsLineAndEarlierDdlStays) {
  testing::TestDatabase db;
  auto att = db.Open();
  try {
    RunScript(*att, "CREATE TABLE A (X INTEGER);\n\nCREATE TABLE B (Y NOSUCHTYPE);\n");
    FAIL() << "bad script ran";
  } catch (const FirebirdError& e) {
    std::string text = e.what();
    EXPECT_NE(text.find("script line 3: CREATE TABLE B"), std::string::npos) << text;
    EXPECT_NE(text.find("NOSUCHTYPE"), std::string::npos) << text;
  }
  // Table A exists and is empty, because its DDL was committed before B failed.
  EXPECT_EQ(att->Scalar("SELECT COUNT(*) FROM A"), Value(int64_t{0}));
}

TEST(CreateDatabaseFromScripts, ReadsWindows1252FilesInOrder) {
  qorm::testing::TempDir dir;
  qorm::testing::WriteFile(dir.path() / "01.sql", "CREATE TABLE A (NOME VARCHAR(10));\n");
  // 02.sql holds bytes that are not valid UTF-8, so it is read as Windows-1252; it has to run
  // after 01.sql, which creates the table.
  qorm::testing::WriteFile(dir.path() / "02.sql", "INSERT INTO A VALUES ('P\xe3o \x80');\n");
  auto att = CreateDatabaseFromScripts(testing::EmbeddedParams(dir.path() / "db.fdb"),
                                       {dir.path() / "01.sql", dir.path() / "02.sql"});
  EXPECT_EQ(att->Scalar("SELECT NOME FROM A"), Value(std::string("Pão €")));
}

}  // namespace
}  // namespace qorm::platform::firebird
