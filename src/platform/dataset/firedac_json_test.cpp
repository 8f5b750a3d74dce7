/*
 * Tests the FireDAC JSON reader and writer against sample files in a shared directory. Reader
 * tests compare datasets with the per-file expectations in constructed-expected.json, or with
 * values seen in real files. Round-trip tests read, write and read again, and check that canonical
 * samples rewrite byte for byte. Writer tests build datasets in code and compare the exact output
 * text. Error tests check that bad input or unwritable values throw FireDacJsonError with messages
 * that name the place and the cause.
 */
#include "platform/dataset/firedac_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "platform/dataset/field_def.h"
#include "platform/dataset/utf8.h"
#include "platform/dataset/value_text.h"
#include "support/test_support.h"

namespace qorm::platform::dataset {
namespace {

namespace fs = std::filesystem;

fs::path SamplesDir() { return qorm::testing::SharedDir() / "protocol" / "firedac-samples"; }

std::string Sample(const std::string& name) { return qorm::testing::ReadFile(SamplesDir() / name); }

// Drops a leading three-byte byte order mark, if present, so a sample can be compared with writer
// output, which starts directly with the JSON object.
std::string WithoutBom(std::string s) {
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  return s;
}

// Lists every .json sample except the expectations file. The names are sorted because directory
// iteration order is unspecified, and sorting keeps the round-trip order and failure output
// stable.
std::vector<std::string> AllSamples() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SamplesDir())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".json" && name != "constructed-expected.json") {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Deleted rows are kept so round trips compare every row of a change log, not just the surviving
// ones.
FireDacReadOptions KeepDeleted() {
  FireDacReadOptions o;
  o.keep_deleted_rows = true;
  return o;
}

// Makes the writer emit row states, both versions and the journal instead of accepting the
// changes, as ChangesKeptOnRequest shows.
FireDacWriteOptions KeepChanges() {
  FireDacWriteOptions o;
  o.keep_changes = true;
  return o;
}

std::string Lower(std::string s) {
  // Lowercases ASCII byte by byte. The cast to unsigned char keeps std::tolower defined for bytes
  // at or above 0x80, which UTF-8 text contains.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The value notation of constructed-expected.json.
std::string ExpectedForm(const FieldDef& f, const Value& v) {
  // The checks run in order. Dates and times use ISO text, with a space between date and time.
  // Booleans become words. Binary columns become "bytes:" plus lowercase hex. GUID columns become
  // "guid:" plus the lowercase text without its first and last characters. Doubles use
  // FormatFloat, and anything else uses AsString.
  if (const auto* d = std::get_if<text::Date>(&v)) return d->ToIso();
  if (const auto* t = std::get_if<text::Time>(&v)) return t->ToIso();
  if (const auto* dt = std::get_if<text::DateTime>(&v)) {
    return dt->date.ToIso() + " " + dt->time.ToIso();
  }
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (IsBinaryType(f.type)) return "bytes:" + Lower(BytesToHex(std::get<std::string>(v)));
  if (f.type == DataType::kGUID) {
    const std::string& g = std::get<std::string>(v);
    return "guid:" + Lower(g.substr(1, g.size() - 2));
  }
  if (const auto* d = std::get_if<double>(&v)) return FormatFloat(*d);
  return AsString(v);
}

// Expected values are JSON numbers (integers), strings, or null.
void ExpectValue(const FieldDef& f, const Value& actual, const nlohmann::json& expected,
                 const std::string& where) {
  // A JSON null expects a null value. An integer is compared through AsInteger, so any numeric
  // Value kind matches. Anything else must be a string in ExpectedForm's notation. The ASSERT
  // inside this void helper only returns from the helper, so the calling test goes on.
  if (expected.is_null()) {
    EXPECT_TRUE(IsNull(actual)) << where << " holds " << AsString(actual);
  } else if (expected.is_number_integer()) {
    EXPECT_EQ(AsInteger(actual), expected.get<int64_t>()) << where;
  } else {
    ASSERT_FALSE(IsNull(actual)) << where;
    EXPECT_EQ(ExpectedForm(f, actual), expected.get<std::string>()) << where;
  }
}

nlohmann::json Expected(const std::string& file) {
  // The expectations file is parsed once per test process and kept in a function-local static.
  // at() throws when a sample has no entry.
  static const nlohmann::json all = nlohmann::json::parse(Sample("constructed-expected.json"));
  return all.at(file);
}

// Every expected row must list every field, each with its type name and value, and every row must
// read back as Unchanged. The checks after the loop pin the extremes exactly, since the generic
// comparison goes through text.
TEST(FireDacReadTest, ConstructedEveryTypeMatchesExpected) {
  const std::string file = "constructed-01-every-datatype-null-and-empty-v15.json";
  const Dataset ds = ReadFireDacJson(Sample(file));
  const auto expected = Expected(file);
  EXPECT_EQ(ds.name, expected["table"]);
  ASSERT_EQ(ds.RowCount(), expected["rows"].size());
  for (size_t r = 0; r < ds.RowCount(); ++r) {
    const auto& row = expected["rows"][r];
    EXPECT_EQ(ds.rows()[r].state, RowState::kUnchanged);
    ASSERT_EQ(row["values"].size(), ds.fields().size());
    for (const auto& [name, cell] : row["values"].items()) {
      const FieldDef& f = ds.fields()[static_cast<size_t>(ds.RequireField(name))];
      EXPECT_EQ(DataTypeName(f.type), cell["type"].get<std::string>()) << name;
      ExpectValue(f, ds.Get(r, name), cell["value"], "row " + std::to_string(r) + " " + name);
    }
  }
  // Exact decimals keep every digit: Money where four decimals hold them, text beyond.
  EXPECT_EQ(std::get<text::Money>(ds.Get(0, "N_CURRENCY")).units(), INT64_MAX);
  EXPECT_EQ(std::get<std::string>(ds.Get(0, "N_FMTBCD")), "123456789012345678901234.00000001");
  EXPECT_EQ(std::get<std::string>(ds.Get(0, "U_UINT64")), "18446744073709551615");
  EXPECT_EQ(std::get<int64_t>(ds.Get(0, "I_INT64")), INT64_MIN);
}

TEST(FireDacReadTest, ConstructedChangeLogMatchesExpected) {
  const std::string file = "constructed-02-change-log-modified-deleted-inserted-v15.json";
  // Deleted rows are kept so all four rows, in file order, can be checked against their states:
  // unchanged, modified, deleted and inserted.
  const Dataset ds = ReadFireDacJson(Sample(file), KeepDeleted());
  const auto expected = Expected(file);
  ASSERT_EQ(ds.RowCount(), 4u);
  const RowState states[] = {RowState::kUnchanged, RowState::kModified, RowState::kDeleted,
                             RowState::kInserted};
  for (size_t r = 0; r < 4; ++r) {
    const auto& row = expected["rows"][r];
    const Row& actual = ds.rows()[r];
    EXPECT_EQ(actual.state, states[r]) << r;
    // Current values when the row has them, else Original; `original` for modified/deleted.
    const auto& effective = row["current"].is_null() ? row["original"] : row["current"];
    for (const auto& [name, value] : effective.items()) {
      const int j = ds.RequireField(name);
      ExpectValue(ds.fields()[j], actual.values[j], value, "row " + std::to_string(r) + name);
    }
    if (actual.state == RowState::kModified || actual.state == RowState::kDeleted) {
      for (const auto& [name, value] : row["original"].items()) {
        const int j = ds.RequireField(name);
        ExpectValue(ds.fields()[j], actual.original[j], value, "original " + name);
      }
    } else {
      EXPECT_TRUE(actual.original.empty());
    }
  }
  EXPECT_EQ(ds.save_point, expected["journal"]["SavePoint"].get<int64_t>());
  // Each journal entry in the expectations is an array whose element 1 is the row position and
  // element 2 the change number. Rows without an entry must have no change number, as the first
  // row checks.
  for (const auto& change : expected["journal"]["Changes"]) {
    const Row& row = ds.rows()[change[1].get<size_t>()];
    ASSERT_TRUE(row.change_number.has_value());
    EXPECT_EQ(*row.change_number, change[2].get<uint32_t>());
  }
  EXPECT_FALSE(ds.rows()[0].change_number.has_value());
  EXPECT_FALSE(ds.fields()[0].allow_null);
  EXPECT_TRUE(ds.fields()[0].in_key);
}

// Without KeepDeleted the deleted row is dropped, so the inserted row with ID 4 moves to position
// 2. Its change number still arrives because ReadJournal maps by RowID, not by position.
TEST(FireDacReadTest, DeletedRowsAreDroppedUnlessAskedFor) {
  const Dataset ds =
      ReadFireDacJson(Sample("constructed-02-change-log-modified-deleted-inserted-v15.json"));
  ASSERT_EQ(ds.RowCount(), 3u);
  EXPECT_EQ(ds.GetInteger(0, "ID"), 1);
  EXPECT_EQ(ds.GetString(1, "DESCRICAO"), "depois");
  EXPECT_EQ(ds.GetInteger(2, "ID"), 4);
  EXPECT_TRUE(IsNull(ds.Get(2, "VALOR")));
  EXPECT_EQ(*ds.rows()[2].change_number, 5u);  // its journal entry still points at it
}

// Only the columns an expected row lists are checked, so a listing may hold columns the
// expectations leave out.
TEST(FireDacReadTest, ConstructedListingsMatchExpected) {
  for (const std::string file : {"constructed-03-firebird-query-listing-win1252-v15.json",
                                 "constructed-04-minimal-loadable-v15.json"}) {
    const Dataset ds = ReadFireDacJson(Sample(file));
    const auto expected = Expected(file);
    ASSERT_EQ(ds.RowCount(), expected["rows"].size()) << file;
    for (size_t r = 0; r < ds.RowCount(); ++r) {
      for (const auto& [name, value] : expected["rows"][r]["values"].items()) {
        const int j = ds.RequireField(name);
        ExpectValue(ds.fields()[j], ds.rows()[r].values[j], value, file + " " + name);
      }
    }
  }
}

// An expected row that carries a "TXT" key is checked as the null case. The others list the UTF-16
// code points the decoded text must yield.
TEST(FireDacReadTest, ConstructedEscapesDecodeToExpectedCodePoints) {
  const std::string file = "constructed-05-string-escaping-v15.json";
  const Dataset ds = ReadFireDacJson(Sample(file));
  const auto expected = Expected(file);
  ASSERT_EQ(ds.RowCount(), expected["rows"].size());
  for (size_t r = 0; r < ds.RowCount(); ++r) {
    const auto& row = expected["rows"][r];
    const Value& v = ds.Get(r, "TXT");
    if (row.contains("TXT")) {
      EXPECT_TRUE(IsNull(v)) << row["case"];
      continue;
    }
    ASSERT_FALSE(IsNull(v)) << row["case"];
    std::vector<uint32_t> code_points;
    const std::string& s = std::get<std::string>(v);
    size_t pos = 0;
    char32_t cp = 0;
    while (NextCodePoint(s, pos, cp)) code_points.push_back(cp);
    EXPECT_EQ(pos, s.size());
    EXPECT_EQ(code_points, row["TXT_utf16_codepoints"].get<std::vector<uint32_t>>())
        << row["case"];
  }
}

// Values and properties visible in the files FireDAC wrote.
TEST(FireDacReadTest, RealSamplesValues) {
  // One expected value: its file, row position, column and AsString text, or nullptr for null.
  struct Case {
    const char* file;
    size_t row;
    const char* column;
    const char* text;  // AsString of the value; nullptr for NULL
  };
  const Case cases[] = {
      {"real-01-memtable-persons-string-int-bool-v15.json", 2, "Name", "Lucia"},
      {"real-01-memtable-persons-string-int-bool-v15.json", 2, "Developer", "False"},
      {"real-01-memtable-persons-string-int-bool-v15.json", 0, "Age", "50"},
      {"real-02-memtable-persons-datetime-blob-priorstate-v15.json", 2, "Surname", "Cantù"},
      {"real-02-memtable-persons-datetime-blob-priorstate-v15.json", 0, "BirthDate",
       "02/10/1969 00:00:00"},
      {"real-03-firebird-employee-customers-notnull-fixedchar-v15.json", 1, "ON_HOLD", "*"},
      {"real-03-firebird-employee-customers-notnull-fixedchar-v15.json", 0, "ON_HOLD", nullptr},
      {"real-03-firebird-employee-customers-notnull-fixedchar-v15.json", 14, "CUST_NO", "1015"},
      {"real-04-memtable-people-int64-widestring-date-currency-widememo-blob-v16.json", 3,
       "annual_bonus", "5000"},
      {"real-04-memtable-people-int64-widestring-date-currency-widememo-blob-v16.json", 0,
       "salary", nullptr},
      {"real-04-memtable-people-int64-widestring-date-currency-widememo-blob-v16.json", 2, "dob",
       "14/10/1975"},
      {"real-04-memtable-people-int64-widestring-date-currency-widememo-blob-v16.json", 2,
       "photo", ""},
      {"real-04-memtable-people-int64-widestring-date-currency-widememo-blob-v16.json", 1,
       "person_type", "employee"},
      {"real-05-firebird-datasnap-query-fmtbcd-autoinc-origin-v15.json", 0, "CAPACIDADE", "5000"},
      {"real-05-firebird-datasnap-query-fmtbcd-autoinc-origin-v15.json", 0, "DS_PROD",
       "GASOLINA"},
      {"real-06-interbase-employee-rad-server-dataonly-v15.json", 0, "SALARY", "105900"},
      {"real-06-interbase-employee-rad-server-dataonly-v15.json", 0, "FULL_NAME",
       "Nelson, Robert"},
  };
  // Each case reads its file again, so one case's result cannot depend on another.
  for (const Case& c : cases) {
    const Dataset ds = ReadFireDacJson(Sample(c.file));
    const Value& v = ds.Get(c.row, c.column);
    if (c.text == nullptr) {
      EXPECT_TRUE(IsNull(v)) << c.file << " " << c.column;
    } else {
      EXPECT_EQ(AsString(v), c.text) << c.file << " " << c.column;
    }
  }
}

// Checks column and table properties read from real files: source names and IDs, auto-increment
// with seed and step -1 and its generator, FmtBCD 18.2 held as Money, and a joined column that is
// read-only and not a base column. The customer file checks a NOT NULL column, a fixed-length
// column of Size 1 and save point 15.
TEST(FireDacReadTest, RealSamplesColumnsAndTables) {
  const Dataset query =
      ReadFireDacJson(Sample("real-05-firebird-datasnap-query-fmtbcd-autoinc-origin-v15.json"));
  EXPECT_EQ(query.name, "QueryTanqueCons");
  EXPECT_EQ(query.source_name, "tb_tanque");
  EXPECT_EQ(query.source_id, 1);
  const FieldDef& id = query.fields()[0];
  EXPECT_TRUE(id.auto_inc);
  EXPECT_TRUE(id.in_key);
  EXPECT_EQ(id.auto_inc_seed, -1);
  EXPECT_EQ(id.auto_inc_step, -1);
  EXPECT_EQ(id.source_generator, "G_ID_TANQUE");
  EXPECT_EQ(id.origin_table, "TB_TANQUE");
  const FieldDef& capacity = query.fields()[2];
  EXPECT_EQ(capacity.type, DataType::kFmtBCD);
  EXPECT_EQ(capacity.precision, 18);
  EXPECT_EQ(capacity.scale, 2);
  EXPECT_EQ(std::get<text::Money>(query.Get(0, "CAPACIDADE")), text::Money::FromInteger(5000));
  const FieldDef& joined = query.fields()[4];
  EXPECT_EQ(joined.origin_table, "TB_PRODUTO");
  EXPECT_EQ(joined.origin_column, "DESCRICAO");
  EXPECT_TRUE(*joined.column_flags & kOReadOnly);
  EXPECT_FALSE(*joined.column_flags & kBase);

  const Dataset customers = ReadFireDacJson(
      Sample("real-03-firebird-employee-customers-notnull-fixedchar-v15.json"));
  EXPECT_FALSE(customers.fields()[1].allow_null);  // CUSTOMER NOT NULL
  EXPECT_TRUE(customers.fields()[2].allow_null);
  EXPECT_TRUE(customers.fields()[11].fixed_len);
  EXPECT_EQ(customers.fields()[11].size, 1);
  EXPECT_EQ(customers.save_point, 15);

  const Dataset persons = ReadFireDacJson(
      Sample("real-02-memtable-persons-datetime-blob-priorstate-v15.json"));
  // The photo blob is decoded from hex into raw bytes. The test checks its first eight bytes and a
  // four-byte marker eight bytes before the end, so no byte was lost or changed.
  const std::string& avatar = std::get<std::string>(persons.Get(0, "Avatar"));
  EXPECT_EQ(avatar.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(avatar.substr(avatar.size() - 8, 4), "IEND");
}

// The data-only file has no ColumnList, so ColumnGuesser supplies the 11 columns. EMP_NO held only
// integers within Int32, names were sized by the longest string, and HIRE_DATE stays raw text
// because guessed string columns are WideString.
TEST(FireDacReadTest, DocumentWithoutColumnsGetsGuessedColumns) {
  const Dataset ds =
      ReadFireDacJson(Sample("real-06-interbase-employee-rad-server-dataonly-v15.json"));
  EXPECT_EQ(ds.name, "EmployeeTable");
  ASSERT_EQ(ds.fields().size(), 11u);
  EXPECT_EQ(ds.fields()[0].name, "EMP_NO");
  EXPECT_EQ(ds.fields()[0].type, DataType::kInt32);
  EXPECT_EQ(ds.fields()[1].type, DataType::kWideString);
  EXPECT_EQ(ds.fields()[1].size, 6);  // "Robert"
  EXPECT_EQ(ds.GetString(0, "HIRE_DATE"), "20071229T000000");
}

// Every sample reads, writes, and reads back to the same dataset; writing is a fixed point.
TEST(FireDacRoundTripTest, EverySampleReadsBackIdentically) {
  const auto samples = AllSamples();
  // A floor on the sample count keeps the loop from passing vacuously if the directory is empty or
  // misplaced.
  ASSERT_GE(samples.size(), 11u);
  for (const std::string& file : samples) {
    SCOPED_TRACE(file);
    const Dataset first = ReadFireDacJson(Sample(file), KeepDeleted());
    const std::string written = WriteFireDacJson(first, KeepChanges());
    const Dataset second = ReadFireDacJson(written, KeepDeleted());
    EXPECT_EQ(second.name, first.name);
    EXPECT_EQ(second.source_name, first.source_name);
    EXPECT_EQ(second.source_id, first.source_id);
    ASSERT_EQ(second.fields().size(), first.fields().size());
    for (size_t j = 0; j < first.fields().size(); ++j) {
      const FieldDef& a = first.fields()[j];
      const FieldDef& b = second.fields()[j];
      EXPECT_EQ(b.name, a.name);
      EXPECT_EQ(b.type, a.type);
      EXPECT_EQ(b.size, a.size);
      EXPECT_EQ(b.precision, a.precision);
      EXPECT_EQ(b.scale, a.scale);
      EXPECT_EQ(b.allow_null, a.allow_null);
      EXPECT_EQ(b.fixed_len, a.fixed_len);
      EXPECT_EQ(b.in_key, a.in_key);
      EXPECT_EQ(b.auto_inc, a.auto_inc);
      EXPECT_EQ(b.origin_table, a.origin_table);
      EXPECT_EQ(b.source_generator, a.source_generator);
    }
    ASSERT_EQ(second.RowCount(), first.RowCount());
    for (size_t r = 0; r < first.RowCount(); ++r) {
      EXPECT_EQ(second.rows()[r].state, first.rows()[r].state) << r;
      // The values and both versions are compared whole, and change numbers must survive, so the
      // journal also goes through the writer and back.
      EXPECT_TRUE(second.rows()[r].values == first.rows()[r].values) << "row " << r;
      EXPECT_TRUE(second.rows()[r].original == first.rows()[r].original) << "row " << r;
      EXPECT_EQ(second.rows()[r].change_number, first.rows()[r].change_number) << r;
    }
    // Writing the reread dataset must produce the same bytes as the first write.
    EXPECT_EQ(WriteFireDacJson(second, KeepChanges()), written);
  }
}

// Files already in FireDAC's own writing form come back byte for byte.
TEST(FireDacRoundTripTest, CanonicalSamplesRewriteByteForByte) {
  struct Case {
    const char* file;
    std::string from, to;  // a difference our writer makes on purpose
  };
  const Case cases[] = {
      {"constructed-01-every-datatype-null-and-empty-v15.json", "", ""},
      {"constructed-02-change-log-modified-deleted-inserted-v15.json", "", ""},
      {"constructed-03-firebird-query-listing-win1252-v15.json", "", ""},
      {"constructed-05-string-escaping-v15.json", "", ""},
      {"real-01-memtable-persons-string-int-bool-v15.json", "", ""},
      {"real-02-memtable-persons-datetime-blob-priorstate-v15.json",
       "\"RowPriorState\":\"Unchanged\",", ""},
      {"real-03-firebird-employee-customers-notnull-fixedchar-v15.json", "", ""},
      {"real-04-memtable-people-int64-widestring-date-currency-widememo-blob-v16.json",
       "\"Version\":16", "\"Version\":15"},
      {"real-05-firebird-datasnap-query-fmtbcd-autoinc-origin-v15.json", "", ""},
  };
  for (const Case& c : cases) {
    // The expected text is the sample without its byte order mark or trailing line breaks, since
    // the writer emits neither.
    std::string expected = WithoutBom(Sample(c.file));
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) {
      expected.pop_back();
    }
    if (!c.from.empty()) {
      // Replaces every occurrence. The search resumes just past the inserted text, so an empty
      // replacement, which removes a RowPriorState entry, resumes at the same position.
      for (size_t p = expected.find(c.from); p != std::string::npos;
           p = expected.find(c.from, p + c.to.size())) {
        expected.replace(p, c.from.size(), c.to);
      }
    }
    // Deleted rows and the change log are kept on both sides; otherwise change-log samples could
    // not come back byte for byte.
    const Dataset ds = ReadFireDacJson(Sample(c.file), KeepDeleted());
    EXPECT_EQ(WriteFireDacJson(ds, KeepChanges()), expected) << c.file;
  }
}

// A Firebird listing built the way a query fills a dataset writes exactly the constructed vector.
TEST(FireDacWriteTest, QueryListingBuiltInCode) {
  Dataset ds;
  ds.name = "FDQListagem";
  ds.source_name = "PRODUTO";
  ds.source_id = 1;
  // Adds a field with its origin table. The origin column defaults to the field's own name unless
  // the joined table's column name is given.
  auto column = [&](FieldDef f, std::string table, std::string origin = "") {
    f.origin_table = std::move(table);
    f.origin_column = origin.empty() ? f.name : origin;
    ds.AddField(std::move(f));
  };
  FieldDef codigo = MakeField(DataType::kInt32, "CODIGO", 0, 0, 0, false);
  codigo.in_key = true;
  column(codigo, "PRODUTO");
  column(MakeField(DataType::kAnsiString, "DESCRICAO", 60), "PRODUTO");
  FieldDef unidade = MakeField(DataType::kAnsiString, "UNIDADE", 3);
  unidade.fixed_len = true;
  column(unidade, "PRODUTO");
  column(MakeField(DataType::kBCD, "PRECO", 0, 18, 4), "PRODUTO");
  column(MakeField(DataType::kCurrency, "DESCONTO", 0, 9, 2), "PRODUTO");
  column(MakeField(DataType::kInt16, "ESTOQUE"), "PRODUTO");
  column(MakeField(DataType::kDouble, "PESO", 0, 16), "PRODUTO");
  column(MakeField(DataType::kDate, "DT_CADASTRO"), "PRODUTO");
  column(MakeField(DataType::kDateTimeStamp, "ULT_ALTERACAO"), "PRODUTO");
  FieldDef obs = MakeField(DataType::kMemo, "OBS");
  obs.column_flags = DefaultColumnFlags(obs) & ~kSearchable;  // Firebird BLOBs
  column(obs, "PRODUTO");
  FieldDef categoria = MakeField(DataType::kAnsiString, "CATEGORIA", 30);
  categoria.column_flags = kSearchable | kOReadOnly;  // a joined table's column
  column(categoria, "CATEGORIA", "NOME");

  // Values follow field order; the eleventh is the joined CATEGORIA column.
  ds.AppendRow(RowState::kUnchanged).values = {
      int64_t{1001},
      std::string("CAFÉ TORRADO 500G"),
      std::string("PCT"),
      text::Money::Parse("18.9"),
      text::Money::Parse("0.50"),
      int64_t{42},
      0.5,
      text::Date{2023, 1, 15},
      text::DateTime{{2024, 2, 29}, {13, 45, 1}},
      std::string("Promoção\r\nválida até março"),
      std::string("MERCEARIA")};
  // The second row sets only some columns; the rest stay as AppendRow left them, and the writer
  // leaves null values out of the row object, as the payload test shows.
  auto& second = ds.AppendRow(RowState::kUnchanged);
  second.values[0] = int64_t{1002};
  second.values[1] = std::string("ÁGUA MINERAL 1,5L");
  second.values[2] = std::string("UN ");
  second.values[3] = text::Money::FromInteger(3);
  second.values[5] = int64_t{-3};
  second.values[7] = text::Date{2023, 1, 16};
  EXPECT_EQ(WriteFireDacJson(ds),
            Sample("constructed-03-firebird-query-listing-win1252-v15.json"));
}

// Eight rows hold IDs 0 to 7. Their texts cover the empty string, quotes and backslashes, a slash,
// control characters, DEL, accented and CJK text and a four-byte UTF-8 sequence. The last entry is
// nullptr, so row 7 leaves TXT null.
TEST(FireDacWriteTest, MemtableOfTextsBuiltInCode) {
  Dataset ds({MakeField(DataType::kInt32, "ID"), MakeField(DataType::kWideString, "TXT", 60)});
  ds.name = ds.source_name = "mtTexts";
  const char* texts[] = {"", "a\"b\\c", "http://x/y", "tab\there\nnew\rcr\bbs\fff\x01soh\x1Fus",
                         "del\x7F", "ção ñ ü 中文", "emoji \xF0\x9F\x98\x80", nullptr};
  for (int64_t i = 0; i < 8; ++i) {
    Row& row = ds.AppendRow();  // rows posted in code, written once accepted
    row.values[0] = i;
    if (texts[i] != nullptr) row.values[1] = std::string(texts[i]);
  }
  EXPECT_EQ(WriteFireDacJson(ds), Sample("constructed-05-string-escaping-v15.json"));
}

// What the app's in-memory table saves for a payload of the usual field kinds.
TEST(FireDacWriteTest, PayloadTableAsAMemtableSavesIt) {
  Dataset ds({MakeField(DataType::kAnsiString, "CODIGO", 20),
              MakeField(DataType::kInt32, "QTD", 0, 0, 0, false),
              MakeField(DataType::kFmtBCD, "VALOR", 0, 18, 4),
              MakeField(DataType::kDate, "DATA"), MakeField(DataType::kDateTime, "HORA"),
              MakeField(DataType::kBoolean, "ATIVO"), MakeField(DataType::kBlob, "FOTO"),
              MakeField(DataType::kMemo, "OBS")});
  ds.name = ds.source_name = "mtItens";
  ds.AppendRow().values = {std::string("7891000"), int64_t{2},
                           text::Money::Parse("12.50"), text::Date{2024, 5, 17},
                           text::DateTime{{2024, 5, 17}, {13, 45, 7}}, true,
                           std::string("\x00\xFF", 2), std::string("linha")};
  auto& second = ds.AppendRow();
  second.values[0] = std::string("X");
  second.values[1] = int64_t{0};
  // Builds one column object as the writer emits it. The type_and_size argument starts with the
  // 1-based SourceID, followed by DataType and any Size, Precision or Scale. A nullable column
  // gains AllowNull and OAllowNull, a blob or memo gains BlobData, and sources appends the Source*
  // sizes.
  auto memtable_column = [](std::string name, std::string type_and_size, bool nullable,
                            bool blob, std::string sources) {
    return "{\"class\":\"Column\",\"Name\":\"" + name + "\",\"SourceName\":\"" + name +
           "\",\"SourceID\":" + type_and_size + ",\"Searchable\":true," +
           (nullable ? "\"AllowNull\":true," : "") + (blob ? "\"BlobData\":true," : "") +
           "\"Base\":true," + (nullable ? "\"OAllowNull\":true," : "") +
           "\"OInUpdate\":true,\"OInWhere\":true,\"OriginColName\":\"" + name + "\"" + sources +
           "}";
  };
  // The row objects show the accepted form: RowIDs 0 and 1 with Original only, 12.50 written as
  // 12.5, the date and datetime in compact form, the blob as uppercase hex, and null columns
  // omitted in the second row. SavePoint is 2 with an empty Changes list.
  const std::string expected =
      "{\"FDBS\":{\"Version\":15,\"Manager\":{\"UpdatesRegistry\":true,\"TableList\":[{"
      "\"class\":\"Table\",\"Name\":\"mtItens\",\"SourceName\":\"mtItens\",\"TabID\":0,"
      "\"EnforceConstraints\":false,\"MinimumCapacity\":50,\"CheckNotNull\":false,"
      "\"ColumnList\":[" +
      memtable_column("CODIGO", "1,\"DataType\":\"AnsiString\",\"Size\":20", true, false,
                      ",\"SourceSize\":20") + "," +
      memtable_column("QTD", "2,\"DataType\":\"Int32\"", false, false, "") + "," +
      memtable_column("VALOR", "3,\"DataType\":\"FmtBCD\",\"Precision\":18,\"Scale\":4", true,
                      false, ",\"SourcePrecision\":18,\"SourceScale\":4") + "," +
      memtable_column("DATA", "4,\"DataType\":\"Date\"", true, false, "") + "," +
      memtable_column("HORA", "5,\"DataType\":\"DateTime\"", true, false, "") + "," +
      memtable_column("ATIVO", "6,\"DataType\":\"Boolean\"", true, false, "") + "," +
      memtable_column("FOTO", "7,\"DataType\":\"Blob\"", true, true, "") + "," +
      memtable_column("OBS", "8,\"DataType\":\"Memo\"", true, true, "") +
      "],\"ConstraintList\":[],\"ViewList\":[],\"RowList\":["
      "{\"RowID\":0,\"Original\":{\"CODIGO\":\"7891000\",\"QTD\":2,\"VALOR\":12.5,"
      "\"DATA\":\"20240517\",\"HORA\":\"20240517T134507\",\"ATIVO\":true,\"FOTO\":\"00FF\","
      "\"OBS\":\"linha\"}},"
      "{\"RowID\":1,\"Original\":{\"CODIGO\":\"X\",\"QTD\":0}}]}],"
      "\"RelationList\":[],\"UpdatesJournal\":{\"SavePoint\":2,\"Changes\":[]}}}}";
  EXPECT_EQ(WriteFireDacJson(ds), expected);
}

// Cuts out the text between "RowList":[ (11 characters) and the end of the table list. That is the
// first row object only when the table has exactly one row, as every use here does.
std::string FirstRowObject(const std::string& doc) {
  const size_t start = doc.find("\"RowList\":[") + 11;
  return doc.substr(start, doc.find("]}],\"RelationList\"") - start);
}

// Each case writes a one-column, one-row dataset and compares the row object. The cases include
// FmtBCD rounding to scale 2, a comma decimal separator, exponents written as "1E20", a Single
// widened from float written as "1.1", "S" as true, a Date in a DateTime column at midnight, the
// time's fourth component dropped, GUIDs braced and uppercased, a surrogate-pair escape, an
// embedded NUL dropped and "</" left unescaped.
TEST(FireDacWriteTest, ValueForms) {
  struct Case {
    FieldDef field;
    Value value;
    std::string text;
  };
  const Case cases[] = {
      {MakeField(DataType::kFmtBCD, "F", 0, 18, 2), 12.3399999999999999, "12.34"},
      {MakeField(DataType::kFmtBCD, "F", 0, 18, 2), std::string("1,5"), "1.5"},
      {MakeField(DataType::kBCD, "F", 0, 18, 4), int64_t{-7}, "-7"},
      {MakeField(DataType::kDouble, "F"), 1e20, "1E20"},
      {MakeField(DataType::kDouble, "F"), 1.5e-7, "1.5E-7"},
      {MakeField(DataType::kDouble, "F"), text::Money::Parse("2.5"), "2.5"},
      {MakeField(DataType::kSingle, "F"), static_cast<double>(1.1f), "1.1"},
      {MakeField(DataType::kInt32, "F"), text::Money::FromInteger(4), "4"},
      {MakeField(DataType::kInt32, "F"), std::string("12"), "12"},
      {MakeField(DataType::kBoolean, "F"), std::string("S"), "true"},
      {MakeField(DataType::kDateTime, "F"), text::Date{2024, 5, 17}, "\"20240517T000000\""},
      {MakeField(DataType::kDate, "F"), text::DateTime{{2024, 5, 17}, {1, 2, 3}}, "\"20240517\""},
      {MakeField(DataType::kDate, "F"), std::string("17/05/2024"), "\"20240517\""},
      {MakeField(DataType::kTime, "F"), text::Time{7, 8, 9, 5000}, "\"070809\""},
      {MakeField(DataType::kDateTimeStamp, "F"), text::DateTime{{1, 1, 1}, {}},
       "\"00010101T000000\""},
      {MakeField(DataType::kGUID, "F"), std::string("6f9619ff-8b86-d011-b42d-00c04fc964ff"),
       "\"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\""},
      {MakeField(DataType::kByteString, "F", 2), std::string("\xAB\x01"), "\"AB01\""},
      {MakeField(DataType::kAnsiString, "F", 3), std::string("ção"), "\"ção\""},
      {MakeField(DataType::kWideString, "F", 2), std::string("\xF0\x9F\x98\x80"),
       "\"\\uD83D\\uDE00\""},
      {MakeField(DataType::kWideString, "F", 5), std::string("a\0b", 3), "\"ab\""},
      {MakeField(DataType::kWideMemo, "F"), std::string("</script>"), "\"</script>\""},
  };
  for (const Case& c : cases) {
    Dataset ds({c.field});
    ds.AppendRow().values[0] = c.value;
    EXPECT_EQ(FirstRowObject(WriteFireDacJson(ds)),
              "{\"RowID\":0,\"Original\":{\"F\":" + c.text + "}}")
        << DataTypeName(c.field.type) << " " << AsString(c.value);
  }
}

// Blob, ByteString and Memo values are written after the other columns, keeping their relative
// order, so the object reads I, A, B, S, M instead of field order.
TEST(FireDacWriteTest, BlobLikeValuesComeLast) {
  Dataset ds({MakeField(DataType::kBlob, "B"), MakeField(DataType::kByteString, "S", 4),
              MakeField(DataType::kInt32, "I"), MakeField(DataType::kMemo, "M"),
              MakeField(DataType::kAnsiString, "A", 5)});
  ds.AppendRow().values = {std::string("\x01"), std::string("\x02"), int64_t{3},
                           std::string("m"), std::string("a")};
  EXPECT_EQ(FirstRowObject(WriteFireDacJson(ds)),
            "{\"RowID\":0,\"Original\":{\"I\":3,\"A\":\"a\",\"B\":\"01\",\"S\":\"02\","
            "\"M\":\"m\"}}");
}

TEST(FireDacWriteTest, ChangesKeptOnRequest) {
  Dataset ds({MakeField(DataType::kInt32, "ID"), MakeField(DataType::kAnsiString, "N", 10)});
  ds.save_point = 2;
  ds.AppendRow(RowState::kUnchanged).values = {int64_t{1}, std::string("um")};
  ds.AppendRow(RowState::kUnchanged).values = {int64_t{2}, std::string("dois")};
  ds.AppendRow(RowState::kUnchanged).values = {int64_t{3}, std::string("tres")};
  // Set on an unchanged row makes it Modified, with "dois" kept as its original version, as the
  // kept output shows. The deletion is done by hand, by setting the state and copying the values
  // as the original.
  ds.Set(1, "N", std::string("DOIS"));
  ds.mutable_rows()[2].state = RowState::kDeleted;
  ds.mutable_rows()[2].original = ds.rows()[2].values;
  // AppendRow without a state gives a row the kept output writes as Inserted.
  ds.AppendRow().values = {int64_t{4}, std::monostate{}};

  const std::string kept = WriteFireDacJson(ds, KeepChanges());
  EXPECT_NE(kept.find("{\"RowID\":1,\"RowState\":\"Modified\",\"Original\":{\"ID\":2,\"N\":"
                      "\"dois\"},\"Current\":{\"ID\":2,\"N\":\"DOIS\"}}"),
            std::string::npos);
  EXPECT_NE(kept.find("{\"RowID\":2,\"RowState\":\"Deleted\",\"Original\":{\"ID\":3,\"N\":"
                      "\"tres\"}}"),
            std::string::npos);
  EXPECT_NE(kept.find("{\"RowID\":3,\"RowState\":\"Inserted\",\"Current\":{\"ID\":4}}"),
            std::string::npos);
  // The three changes take numbers 2, 3 and 4, continuing from save point 2, and the written save
  // point moves on to 5.
  EXPECT_NE(kept.find("\"UpdatesJournal\":{\"SavePoint\":5,\"Changes\":[{\"TabID\":0,"
                      "\"RowID\":1,\"ChangeNumber\":2},{\"TabID\":0,\"RowID\":2,"
                      "\"ChangeNumber\":3},{\"TabID\":0,\"RowID\":3,\"ChangeNumber\":4}]}"),
            std::string::npos)
      << kept;

  // By default the changes are accepted: current values, deleted rows gone, RowIDs 0..n-1.
  const std::string accepted = WriteFireDacJson(ds);
  EXPECT_NE(accepted.find("\"RowList\":[{\"RowID\":0,\"Original\":{\"ID\":1,\"N\":\"um\"}},"
                          "{\"RowID\":1,\"Original\":{\"ID\":2,\"N\":\"DOIS\"}},"
                          "{\"RowID\":2,\"Original\":{\"ID\":4}}]"),
            std::string::npos)
      << accepted;
  // Accepting the changes also empties the journal.
  EXPECT_NE(accepted.find("\"Changes\":[]"), std::string::npos);
}

// Each value must make the writer throw FireDacJsonError, with a message naming row 0, the column
// and the cause. Sizes count characters, and a four-byte UTF-8 sequence counts as 2 in a
// WideString of Size 1. Integer ranges follow the column type, and Money with a fraction is not a
// whole number for Int32.
TEST(FireDacWriteTest, RefusesWhatAClientCannotLoad) {
  struct Case {
    FieldDef field;
    Value value;
    std::string message;
  };
  const Case cases[] = {
      {MakeField(DataType::kAnsiString, "NOME", 3), std::string("abcd"),
       "4 characters do not fit the column's Size 3"},
      {MakeField(DataType::kWideString, "NOME", 1), std::string("\xF0\x9F\x98\x80"),
       "2 characters do not fit"},
      {MakeField(DataType::kByteString, "B", 1), std::string("ab"), "2 bytes do not fit"},
      {MakeField(DataType::kInt16, "QTD"), int64_t{40000}, "out of the range of Int16"},
      {MakeField(DataType::kByte, "QTD"), int64_t{-1}, "out of the range of Byte"},
      {MakeField(DataType::kInt32, "QTD"), text::Money::Parse("1.5"), "not a whole number"},
      {MakeField(DataType::kDouble, "PESO"), std::nan(""), "NaN"},
      {MakeField(DataType::kAnsiString, "NOME", 10), std::string("\xC3("), "not valid UTF-8"},
      {MakeField(DataType::kGUID, "G"), std::string("nope"), "not a GUID"},
      {MakeField(DataType::kDate, "D"), std::string("ontem"), "not a date"},
  };
  for (const Case& c : cases) {
    Dataset ds({c.field});
    ds.AppendRow().values[0] = c.value;
    try {
      WriteFireDacJson(ds);
      ADD_FAILURE() << c.message;
    } catch (const FireDacJsonError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("row 0, column \"" + c.field.name + "\""), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
  // The second column is pushed through mutable_fields, so nothing stops a name that differs from
  // "A" only in case; the writer must refuse the pair.
  Dataset twins({MakeField(DataType::kInt32, "A")});
  twins.mutable_fields().push_back(MakeField(DataType::kInt32, "a"));
  EXPECT_THROW(WriteFireDacJson(twins), FireDacJsonError);
}

TEST(FireDacReadTest, ToleratesWhatClientsSend) {
  // Lower-case keys in any order, numbers as strings and strings as numbers, nulls, a BOM,
  // CESU-8 surrogates, "\/", unknown keys, lower-case hex with an odd trailing digit.
  const std::string doc =
      "\xEF\xBB\xBF{ \"fdbs\" : {\"manager\":{\"tablelist\":[{\"rowlist\":[{\"original\":{"
      "\"id\":\"5\",\"nome\":123,\"dt\":20201231,\"ts\":\"20240517T134507.123\","
      "\"ok\":true,\"bin\":\"0aff1\",\"val\":\"1.5E-3\",\"txt\":\"\xED\xA0\xBD\xED\xB8\x80 a\\/b\","
      "\"extra\":1,\"vazio\":null},\"rowid\":7,\"whatever\":{}}],"
      "\"columnlist\":[{\"datatype\":\"int32\",\"name\":\"ID\",\"unknownkey\":[1]},"
      "{\"name\":\"NOME\",\"datatype\":\"WideString\",\"size\":10},"
      "{\"name\":\"DT\",\"datatype\":\"date\"},{\"name\":\"TS\",\"datatype\":\"DateTimeStamp\"},"
      "{\"name\":\"OK\",\"datatype\":\"Boolean\"},{\"name\":\"BIN\",\"datatype\":\"blob\"},"
      "{\"name\":\"VAL\",\"datatype\":\"FmtBCD\",\"precision\":18,\"scale\":4},"
      "{\"name\":\"TXT\",\"datatype\":\"WideMemo\"},"
      "{\"name\":\"VAZIO\",\"datatype\":\"AnsiString\",\"size\":5}],"
      "\"name\":\"mtPayload\",\"class\":\"table\"}]}}}\r\n";
  // Among the checks: the number 123 reads as the text "123" and 20201231 as a date. The ".123"
  // fraction becomes 1230 in the fourth time field. "0aff1" gives two bytes, dropping the odd
  // digit. "1.5E-3" becomes Money 0.0015. The key "extra", the unknown column key and the row's
  // "whatever" object are ignored.
  const Dataset ds = ReadFireDacJson(doc);
  EXPECT_EQ(ds.name, "mtPayload");
  EXPECT_EQ(ds.GetInteger(0, "ID"), 5);
  EXPECT_EQ(ds.GetString(0, "NOME"), "123");
  EXPECT_EQ(std::get<text::Date>(ds.Get(0, "DT")), (text::Date{2020, 12, 31}));
  EXPECT_EQ(std::get<text::DateTime>(ds.Get(0, "TS")),
            (text::DateTime{{2024, 5, 17}, {13, 45, 7, 1230}}));
  EXPECT_TRUE(ds.GetBoolean(0, "OK"));
  EXPECT_EQ(ds.GetString(0, "BIN"), "\x0A\xFF");
  EXPECT_EQ(std::get<text::Money>(ds.Get(0, "VAL")), text::Money::Parse("0.0015"));
  EXPECT_EQ(ds.GetString(0, "TXT"), "\xF0\x9F\x98\x80 a/b");
  EXPECT_TRUE(IsNull(ds.Get(0, "VAZIO")));
}

// With no name the first table is read. "b" picks table "B" because the match ignores case, and a
// name that matches no table throws.
TEST(FireDacReadTest, PicksTableByName) {
  const std::string doc =
      "{\"FDBS\":{\"Manager\":{\"TableList\":["
      "{\"class\":\"Table\",\"Name\":\"A\",\"ColumnList\":[{\"class\":\"Column\",\"Name\":\"X\","
      "\"DataType\":\"Int32\"}],\"RowList\":[{\"RowID\":0,\"Original\":{\"X\":1}}]},"
      "{\"class\":\"Table\",\"Name\":\"B\",\"ColumnList\":[{\"class\":\"Column\",\"Name\":\"X\","
      "\"DataType\":\"Int32\"}],\"RowList\":[{\"RowID\":0,\"Original\":{\"X\":2}}]}]}}}";
  EXPECT_EQ(ReadFireDacJson(doc).GetInteger(0, "X"), 1);
  FireDacReadOptions b;
  b.table_name = "b";
  EXPECT_EQ(ReadFireDacJson(doc, b).GetInteger(0, "X"), 2);
  b.table_name = "C";
  EXPECT_THROW(ReadFireDacJson(doc, b), FireDacJsonError);
}

TEST(FireDacReadTest, ErrorsSayWhatIsWrong) {
  // Builds a one-table document with the given columns and rows. An optional Manager-level member,
  // such as UpdatesJournal, is appended after TableList.
  auto table = [](const std::string& columns, const std::string& rows,
                  const std::string& journal = "") {
    return "{\"FDBS\":{\"Version\":15,\"Manager\":{\"TableList\":[{\"class\":\"Table\","
           "\"Name\":\"T\",\"ColumnList\":[" + columns + "],\"RowList\":[" + rows + "]}]" +
           journal + "}}}";
  };
  const std::string id = "{\"class\":\"Column\",\"Name\":\"ID\",\"DataType\":\"Int16\"}";
  struct Case {
    std::string doc;
    std::string message;
  };
  const Case cases[] = {
      {"not json", "invalid JSON"},
      {"{\"FDBS\":{\"Manager\":{\"TableList\":[]}}} trailing", "invalid JSON"},
      {"[]", "not a JSON object"},
      {"{\"fdbs\":1}", "\"FDBS\" must be an object"},
      {"{\"other\":{}}", "no \"FDBS\" object"},
      {"{\"FDBS\":{\"Manager\":{\"TableList\":[]}}}", "no table in \"TableList\""},
      {table("{\"class\":\"Column\",\"Name\":\"ID\"}", ""), "ColumnList[0] (\"ID\"): the column has no \"DataType\""},
      {table("{\"class\":\"Column\",\"Name\":\"ID\",\"DataType\":\"Int33\"}", ""),
       "unknown \"DataType\" \"Int33\""},
      {table("{\"class\":\"Column\",\"DataType\":\"Int32\"}", ""), "has no \"Name\""},
      {table("{\"class\":\"Constraint\",\"Name\":\"ID\",\"DataType\":\"Int32\"}", ""),
       "\"class\" must be \"Column\""},
      {table("{\"class\":\"Column\",\"Name\":\"S\",\"DataType\":\"AnsiString\",\"Size\":\"x\"}",
             ""),
       "\"Size\" must be a whole number"},
      {table(id + "," + id, ""), "two columns are named \"ID\""},
      {table(id, "{\"RowID\":0,\"Original\":{\"ID\":\"abc\"}}"),
       "RowList[0] (RowID 0), column \"ID\" (Int16): \"abc\" is not a whole number"},
      {table(id, "{\"RowID\":0,\"Original\":{\"ID\":40000}}"), "out of the range of Int16"},
      {table(id, "{\"RowID\":0,\"Original\":{\"ID\":1.5}}"), "is not a whole number"},
      {table(id, "{\"RowID\":0,\"Original\":{\"ID\":{}}}"), "an object is not a value"},
      {table(id, "{\"RowID\":0,\"Original\":{}},{\"RowID\":0,\"Original\":{}}"),
       "RowList[1] (RowID 0): RowID is used by another row"},
      {table(id, "{\"RowID\":0,\"RowState\":\"Weird\",\"Original\":{}}"),
       "unknown \"RowState\" \"Weird\""},
      {table(id, "{\"RowID\":0}"), "neither \"Original\" nor \"Current\""},
      {table(id, "{\"RowID\":0,\"Original\":[]}"), "\"Original\" must be an object"},
      {table("{\"class\":\"Column\",\"Name\":\"D\",\"DataType\":\"Date\"}",
             "{\"RowID\":0,\"Original\":{\"D\":\"20241301\"}}"),
       "\"20241301\" is not a date"},
      {table("{\"class\":\"Column\",\"Name\":\"B\",\"DataType\":\"Blob\",\"BlobData\":true}",
             "{\"RowID\":0,\"Original\":{\"B\":\"0G\"}}"),
       "not a hex digit"},
      {table(id, "{\"RowID\":0,\"Original\":{}}",
             ",\"UpdatesJournal\":{\"Changes\":[{\"TabID\":0,\"RowID\":9,\"ChangeNumber\":1}]}"),
       "UpdatesJournal.Changes[0]: RowID 9 is not in the RowList"},
  };
  // Each document must be refused, and the message must contain the expected snippet. A document
  // that reads without error is reported as accepted.
  for (const Case& c : cases) {
    try {
      ReadFireDacJson(c.doc);
      ADD_FAILURE() << "accepted: " << c.doc;
    } catch (const FireDacJsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << "\nexpected: " << c.message;
    }
  }
}

// A hundred thousand nested arrays must come back as FireDacJsonError, so the JSON parser has to
// reject that depth through its SyntaxError, which ReadFireDacJson wraps.
TEST(FireDacReadTest, RefusesDeepNesting) {
  std::string deep(100000, '[');
  EXPECT_THROW(ReadFireDacJson(deep), FireDacJsonError);
}

}  // namespace
}  // namespace qorm::platform::dataset
