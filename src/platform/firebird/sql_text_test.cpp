/*
 * Table-driven tests of the SQL text helpers: each case gives input text and the expected result,
 * and a failure prints the input that caused it.
 */
#include "platform/firebird/sql_text.h"

#include <gtest/gtest.h>

namespace qorm::platform::firebird {
namespace {

struct PositionalCase {
  const char* sql;
  const char* expected_sql;
  std::vector<std::string> names;
};

TEST(ToPositional, ReplacesNamesOutsideLiteralsAndComments) {
  // The cases cover repeated names (each occurrence gets its own entry), quotes, comments,
  // q-literals, colons that are not parameters, an EXECUTE BLOCK whose body keeps :P, and an
  // unclosed literal.
  const PositionalCase cases[] = {
      {"SELECT * FROM T WHERE A = :A AND B = :b_2", "SELECT * FROM T WHERE A = ? AND B = ?",
       {"A", "b_2"}},
      {"UPDATE T SET X = :V WHERE Y = :V OR Z=:V", "UPDATE T SET X = ? WHERE Y = ? OR Z=?",
       {"V", "V", "V"}},
      {"SELECT ':X' || :Y FROM T", "SELECT ':X' || ? FROM T", {"Y"}},
      {"SELECT 'it''s :X' FROM T WHERE A=:A", "SELECT 'it''s :X' FROM T WHERE A=?", {"A"}},
      {"SELECT \"A:B\" FROM T WHERE C = :C", "SELECT \"A:B\" FROM T WHERE C = ?", {"C"}},
      {"SELECT A -- :X\nFROM T /* :Y */ WHERE B = :Z", "SELECT A -- :X\nFROM T /* :Y */ WHERE B = ?",
       {"Z"}},
      {"SELECT q'{it's :X}' FROM T WHERE A = :A", "SELECT q'{it's :X}' FROM T WHERE A = ?", {"A"}},
      {"SELECT CAST('12:30' AS TIME), A[1:2] FROM T", "SELECT CAST('12:30' AS TIME), A[1:2] FROM T", {}},
      {"EXECUTE BLOCK (P INTEGER = :P) RETURNS (R INTEGER) AS BEGIN R = :P + 1; SUSPEND; END",
       "EXECUTE BLOCK (P INTEGER = ?) RETURNS (R INTEGER) AS BEGIN R = :P + 1; SUSPEND; END",
       {"P"}},
      {"SELECT 'unclosed :X", "SELECT 'unclosed :X", {}},
  };
  for (const auto& c : cases) {
    PositionalSql p = ToPositional(c.sql);
    EXPECT_EQ(p.sql, c.expected_sql) << c.sql;
    EXPECT_EQ(p.names, c.names) << c.sql;
  }
}

TEST(MainTableOf, FindsTheFirstTopLevelFrom) {
  // The cases cover lower case, a subquery and EXTRACT before the real FROM, FROM inside a comment
  // and a string, a quoted name, a statement with no FROM, and a derived table.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT * FROM PRODUTO WHERE CODIGO = :C", "PRODUTO"},
      {"select p.* from tb_tanque p join tb_produto x on x.id = p.id", "tb_tanque"},
      {"SELECT (SELECT MAX(X) FROM B) M, EXTRACT(YEAR FROM D) FROM T", "T"},
      {"SELECT /* FROM X */ A, 'FROM Y' FROM\n  \"Mixed\" WHERE 1=1", "\"Mixed\""},
      {"EXECUTE PROCEDURE P(1)", ""},
      {"SELECT * FROM (SELECT 1 FROM RDB$DATABASE)", ""},
  };
  for (const auto& [sql, table] : cases) EXPECT_EQ(MainTableOf(sql), table) << sql;
}

TEST(NormalizeIdentifier, UpperCasesUnquotedAndUnquotesQuoted) {
  EXPECT_EQ(NormalizeIdentifier("tb_x"), "TB_X");
  // The doubled inner quote collapses to one and QuoteIdentifier doubles it again, so the two
  // functions round-trip.
  EXPECT_EQ(NormalizeIdentifier("\"Mi\"\"x\""), "Mi\"x");
  EXPECT_EQ(QuoteIdentifier("Mi\"x"), "\"Mi\"\"x\"");
}

}  // namespace
}  // namespace qorm::platform::firebird
