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

std::string WithoutBom(std::string s) {
  if (s.rfind("\xEF\xBB\xBF", 0) == 0) s.erase(0, 3);
  return s;
}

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

FireDacReadOptions KeepDeleted() {
  FireDacReadOptions o;
  o.keep_deleted_rows = true;
  return o;
}

FireDacWriteOptions KeepChanges() {
  FireDacWriteOptions o;
  o.keep_changes = true;
  return o;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The value notation of constructed-expected.json.
std::string ExpectedForm(const FieldDef& f, const Value& v) {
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
  static const nlohmann::json all = nlohmann::json::parse(Sample("constructed-expected.json"));
  return all.at(file);
}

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
  for (const auto& change : expected["journal"]["Changes"]) {
    const Row& row = ds.rows()[change[1].get<size_t>()];
    ASSERT_TRUE(row.change_number.has_value());
    EXPECT_EQ(*row.change_number, change[2].get<uint32_t>());
  }
  EXPECT_FALSE(ds.rows()[0].change_number.has_value());
  EXPECT_FALSE(ds.fields()[0].allow_null);
  EXPECT_TRUE(ds.fields()[0].in_key);
}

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
  const std::string& avatar = std::get<std::string>(persons.Get(0, "Avatar"));
  EXPECT_EQ(avatar.substr(0, 8), "\x89PNG\r\n\x1A\n");
  EXPECT_EQ(avatar.substr(avatar.size() - 8, 4), "IEND");
}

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
      EXPECT_TRUE(second.rows()[r].values == first.rows()[r].values) << "row " << r;
      EXPECT_TRUE(second.rows()[r].original == first.rows()[r].original) << "row " << r;
      EXPECT_EQ(second.rows()[r].change_number, first.rows()[r].change_number) << r;
    }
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
    std::string expected = WithoutBom(Sample(c.file));
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) {
      expected.pop_back();
    }
    if (!c.from.empty()) {
      for (size_t p = expected.find(c.from); p != std::string::npos;
           p = expected.find(c.from, p + c.to.size())) {
        expected.replace(p, c.from.size(), c.to);
      }
    }
    const Dataset ds = ReadFireDacJson(Sample(c.file), KeepDeleted());
    EXPECT_EQ(WriteFireDacJson(ds, KeepChanges()), expected) << c.file;
  }
}

}  // namespace
}  // namespace qorm::platform::dataset
