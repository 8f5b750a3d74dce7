// How a listing query's columns are described: the FireDAC description of a Firebird result
// set on a WIN1252 connection.

#include <gtest/gtest.h>

#include "platform/firebird/firebird.h"
#include "platform/firebird/test_database.h"

namespace qorm::platform::firebird {
namespace {

using dataset::DataType;
using dataset::Value;

// Two joined tables: PRODUTO has a two-column key, and CATEGORIA supplies a joined column and a
// second CODIGO.
constexpr const char* kSchema = R"(
CREATE TABLE CATEGORIA (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30));
CREATE TABLE PRODUTO (
  FILIAL INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  DESCRICAO VARCHAR(60),
  UNIDADE CHAR(3),
  PRECO NUMERIC(18,4),
  DESCONTO NUMERIC(9,2),
  ESTOQUE SMALLINT,
  PESO DOUBLE PRECISION,
  DT_CADASTRO DATE,
  ULT_ALTERACAO TIMESTAMP,
  HORA TIME,
  QTD BIGINT,
  ATIVO BOOLEAN,
  OBS BLOB SUB_TYPE TEXT,
  FOTO BLOB SUB_TYPE BINARY,
  COD_CATEGORIA INTEGER,
  CONSTRAINT PK_PRODUTO PRIMARY KEY (FILIAL, CODIGO));
INSERT INTO CATEGORIA VALUES (7, 'MERCEARIA');
INSERT INTO PRODUTO (FILIAL, CODIGO, DESCRICAO, UNIDADE, PRECO, COD_CATEGORIA)
  VALUES (1, 1001, 'CAFÉ TORRADO 500G', 'UN', 18.9, 7);
)";

// The expected description of one result column, in the order the query selects them.
struct Expected {
  const char* name;
  DataType type;
  int size, precision, scale;
  bool fixed_len, allow_null, in_key, read_only;
  const char* origin_table;
  const char* origin_column;
  uint32_t flags;
};

// kOwn is for columns of the main table. kOwnBlob is the same without kSearchable, for blob
// columns. kOther is for joined or computed columns, which carry kOReadOnly instead.
constexpr uint32_t kOwn = dataset::kSearchable | dataset::kBase | dataset::kOInUpdate | dataset::kOInWhere;
constexpr uint32_t kOwnBlob = dataset::kBase | dataset::kOInUpdate | dataset::kOInWhere;
constexpr uint32_t kOther = dataset::kSearchable | dataset::kOReadOnly;

TEST(ColumnDescription, ListingColumnsAreDescribedAsFireDacDoes) {
  testing::TestDatabase db(kSchema);
  auto att = db.Open();
  // The query writes the table in lower case, mixes PRODUTO and CATEGORIA columns, adds an
  // expression, and selects CODIGO from both tables.
  dataset::Dataset data = att->Query(
      "select p.FILIAL, p.CODIGO, p.DESCRICAO, p.UNIDADE, p.PRECO, p.DESCONTO, p.ESTOQUE, p.PESO,"
      " p.DT_CADASTRO, p.ULT_ALTERACAO, p.HORA, p.QTD, p.ATIVO, p.OBS, p.FOTO,"
      " c.NOME AS CATEGORIA, p.PRECO * 2 AS DOBRO, c.CODIGO"
      " from produto p join categoria c on c.codigo = p.cod_categoria");

  // in_key is true only for the key columns of PRODUTO. NUMERIC(9,2) maps to kCurrency, while
  // NUMERIC(18,4) maps to kFmtBCD. The computed DOBRO has no origin table and is the only
  // read-only field. The second CODIGO is renamed CODIGO_1, and it disallows null because its
  // source column is NOT NULL.
  const Expected expected[] = {
      {"FILIAL", DataType::kInt32, 0, 0, 0, false, false, true, false, "PRODUTO", "FILIAL", kOwn},
      {"CODIGO", DataType::kInt32, 0, 0, 0, false, false, true, false, "PRODUTO", "CODIGO", kOwn},
      {"DESCRICAO", DataType::kAnsiString, 60, 0, 0, false, true, false, false, "PRODUTO", "DESCRICAO", kOwn},
      {"UNIDADE", DataType::kAnsiString, 3, 0, 0, true, true, false, false, "PRODUTO", "UNIDADE", kOwn},
      {"PRECO", DataType::kFmtBCD, 0, 18, 4, false, true, false, false, "PRODUTO", "PRECO", kOwn},
      {"DESCONTO", DataType::kCurrency, 0, 9, 2, false, true, false, false, "PRODUTO", "DESCONTO", kOwn},
      {"ESTOQUE", DataType::kInt16, 0, 0, 0, false, true, false, false, "PRODUTO", "ESTOQUE", kOwn},
      {"PESO", DataType::kDouble, 0, 16, 0, false, true, false, false, "PRODUTO", "PESO", kOwn},
      {"DT_CADASTRO", DataType::kDate, 0, 0, 0, false, true, false, false, "PRODUTO", "DT_CADASTRO", kOwn},
      {"ULT_ALTERACAO", DataType::kDateTimeStamp, 0, 0, 0, false, true, false, false, "PRODUTO", "ULT_ALTERACAO", kOwn},
      {"HORA", DataType::kTime, 0, 0, 0, false, true, false, false, "PRODUTO", "HORA", kOwn},
      {"QTD", DataType::kInt64, 0, 0, 0, false, true, false, false, "PRODUTO", "QTD", kOwn},
      {"ATIVO", DataType::kBoolean, 0, 0, 0, false, true, false, false, "PRODUTO", "ATIVO", kOwn},
      {"OBS", DataType::kMemo, 0, 0, 0, false, true, false, false, "PRODUTO", "OBS", kOwnBlob},
      {"FOTO", DataType::kBlob, 0, 0, 0, false, true, false, false, "PRODUTO", "FOTO", kOwnBlob},
      {"CATEGORIA", DataType::kAnsiString, 30, 0, 0, false, true, false, false, "CATEGORIA", "NOME", kOther},
      {"DOBRO", DataType::kFmtBCD, 0, 18, 4, false, true, false, true, "", "DOBRO", kOther},
      {"CODIGO_1", DataType::kInt32, 0, 0, 0, false, false, false, false, "CATEGORIA", "CODIGO", kOther},
  };
  // The sizes must match before the loop indexes fields by the expected positions.
  ASSERT_EQ(data.fields().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    const dataset::FieldDef& f = data.fields()[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(f.name, e.name);
    EXPECT_EQ(f.type, e.type) << dataset::DataTypeName(f.type);
    EXPECT_EQ(f.size, e.size);
    EXPECT_EQ(f.precision, e.precision);
    EXPECT_EQ(f.scale, e.scale);
    EXPECT_EQ(f.fixed_len, e.fixed_len);
    EXPECT_EQ(f.allow_null, e.allow_null);
    EXPECT_EQ(f.in_key, e.in_key);
    EXPECT_EQ(f.read_only, e.read_only);
    EXPECT_EQ(f.origin_table, e.origin_table);
    EXPECT_EQ(f.origin_column, e.origin_column);
    EXPECT_EQ(f.column_flags, e.flags);
  }
  EXPECT_EQ(data.source_name, "produto");  // as written, as FireDAC keeps it
  EXPECT_EQ(data.source_id, 1);

  ASSERT_EQ(data.RowCount(), 1u);
  EXPECT_EQ(data.Get(0, "DESCRICAO"), Value(std::string("CAFÉ TORRADO 500G")));
  // CHAR(3) comes back padded with a space.
  EXPECT_EQ(data.Get(0, "UNIDADE"), Value(std::string("UN ")));
  // 18.9 is stored as 189000 units, and DOBRO doubles it to 378000.
  EXPECT_EQ(data.Get(0, "PRECO"), Value(text::Money::FromUnits(189000)));
  EXPECT_EQ(data.Get(0, "DOBRO"), Value(text::Money::FromUnits(378000)));
  EXPECT_EQ(data.Get(0, "CODIGO_1"), Value(int64_t{7}));
  // The row was inserted without OBS, so the blob reads back as null.
  EXPECT_TRUE(dataset::IsNull(data.Get(0, "OBS")));
}

}  // namespace
}  // namespace qorm::platform::firebird
