/*
 * Tests pin the dataset model's contracts. Type names round-trip through DataTypeName and
 * DataTypeFromName, and AddField renames duplicates and widens existing rows. Set moves rows
 * between states and keeps their originals, and the As* conversions accept or refuse particular
 * inputs. MakeField and EffectiveColumnFlags apply their defaults, with the named members
 * overriding stored flags. Each test builds its own Dataset, so no test depends on another's
 * order.
 */
#include "platform/dataset/dataset.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/dataset/field_def.h"

namespace qorm::platform::dataset {
namespace {

using text::Money;

TEST(DataTypeTest, NamesRoundTripCaseInsensitively) {
  // Walks every enumerator by integer from kUnknown to kGUID, which assumes the enum is contiguous
  // with kGUID last; a type appended after kGUID would not be checked.
  for (int t = static_cast<int>(DataType::kUnknown); t <= static_cast<int>(DataType::kGUID); ++t) {
    const auto type = static_cast<DataType>(t);
    std::string name(DataTypeName(type));
    // Lower-casing the canonical name exercises the case-insensitive lookup: "FmtBCD" becomes
    // "fmtbcd" and must still map to kFmtBCD.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DataTypeFromName(name), type) << name;
  }
  EXPECT_EQ(DataTypeName(DataType::kFmtBCD), "FmtBCD");
  // Names are matched without FireDAC's "dt" prefix, so the prefixed form is not found.
  EXPECT_FALSE(DataTypeFromName("dtInt32").has_value());
  EXPECT_TRUE(IsBlobLike(DataType::kWideMemo));
  // ByteString holds raw bytes but counts as a string type, not a blob-like one.
  EXPECT_FALSE(IsBlobLike(DataType::kByteString));
}

TEST(DatasetTest, FieldsAreFoundCaseInsensitivelyAndDuplicatesRenamed) {
  Dataset ds;
  EXPECT_EQ(ds.AddField(MakeField(DataType::kInt32, "CODIGO")), 0);
  // Names collide case-insensitively, so "codigo" clashes with "CODIGO" and becomes "codigo_1",
  // keeping its own spelling before the suffix.
  EXPECT_EQ(ds.AddField(MakeField(DataType::kInt32, "codigo")), 1);
  // The third "CODIGO" gets "_2" because "_1" is already taken.
  EXPECT_EQ(ds.AddField(MakeField(DataType::kInt32, "CODIGO")), 2);
  EXPECT_EQ(ds.fields()[1].name, "codigo_1");
  EXPECT_EQ(ds.fields()[2].name, "CODIGO_2");
  EXPECT_EQ(ds.FieldIndex("Codigo_1"), 1);
  EXPECT_EQ(ds.FieldIndex("NOPE"), -1);
  try {
    ds.RequireField("NOPE");
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("NOPE"), std::string::npos);
  }
}

TEST(DatasetTest, RowsKeepOneValuePerField) {
  Dataset ds({MakeField(DataType::kInt32, "A")});
  ds.AppendRow().values[0] = int64_t{1};
  // Adding a field after a row exists must give that row a NULL cell, keeping one value per field
  // in every row.
  ds.AddField(MakeField(DataType::kAnsiString, "B", 10));
  ASSERT_EQ(ds.rows()[0].values.size(), 2u);
  EXPECT_TRUE(IsNull(ds.Get(0, "B")));
  EXPECT_EQ(ds.AppendRow().values.size(), 2u);
  // Row 5 is past the two rows, and an out-of-range row throws the same exception as an unknown
  // field.
  EXPECT_THROW(ds.Get(5, "A"), std::out_of_range);
}

TEST(DatasetTest, SetTracksChanges) {
  Dataset ds({MakeField(DataType::kInt32, "A"), MakeField(DataType::kAnsiString, "B", 10)});
  // Assigning values directly bypasses Set, so the row stays kUnchanged; this sets up the baseline
  // for the change tracking below.
  ds.AppendRow(RowState::kUnchanged).values = {int64_t{1}, std::string("x")};
  ds.AppendRow(RowState::kInserted);
  ds.AppendRow(RowState::kDeleted);

  // Set compares the new value with the current one, and an equal value leaves the state and
  // original untouched.
  ds.Set(0, "A", int64_t{1});  // same value: still unchanged
  EXPECT_EQ(ds.rows()[0].state, RowState::kUnchanged);
  ds.Set(0, "b", std::string("y"));
  ds.Set(0, "A", int64_t{2});
  EXPECT_EQ(ds.rows()[0].state, RowState::kModified);
  // original holds the values from before the first real change (1, "x"), not those between the
  // two Sets: it is captured once, when the row leaves kUnchanged.
  EXPECT_EQ(ds.rows()[0].original, (std::vector<Value>{int64_t{1}, std::string("x")}));
  EXPECT_EQ(ds.rows()[0].values, (std::vector<Value>{int64_t{2}, std::string("y")}));

  ds.Set(1, "A", int64_t{7});
  EXPECT_EQ(ds.rows()[1].state, RowState::kInserted);
  // Inserted rows have no earlier values, so Set does not fill original for them.
  EXPECT_TRUE(ds.rows()[1].original.empty());
  // Row 2 was appended as kDeleted, so Set refuses it with logic_error.
  EXPECT_THROW(ds.Set(2, "A", int64_t{1}), std::logic_error);
  EXPECT_THROW(ds.Set(0, "C", int64_t{1}), std::out_of_range);
}

TEST(DatasetTest, ValueTakesTheNaturalAlternative) {
  // Literals must not slip into bool (pointer) or double (int) by accident.
  EXPECT_TRUE(std::holds_alternative<std::string>(Value("abc")));
  EXPECT_TRUE(std::holds_alternative<int64_t>(Value(int64_t{5})));
  EXPECT_TRUE(std::holds_alternative<bool>(Value(true)));
}

TEST(ValueConversionTest, AsString) {
  // Money 12.50 prints as "12.5" with trailing zeros dropped, and dates print day first.
  const std::pair<Value, std::string> cases[] = {
      {std::monostate{}, ""},
      {true, "True"},
      {int64_t{-42}, "-42"},
      {0.1, "0.1"},
      {Money::Parse("12.50"), "12.5"},
      {std::string("texto"), "texto"},
      {text::Date{2024, 5, 7}, "07/05/2024"},
      {text::Time{9, 5, 3}, "09:05:03"},
      {text::DateTime{{2024, 5, 7}, {9, 5, 3}}, "07/05/2024 09:05:03"},
  };
  for (const auto& [v, s] : cases) EXPECT_EQ(AsString(v), s);
}

TEST(ValueConversionTest, Numbers) {
  struct Case {
    Value v;
    std::optional<int64_t> integer;  // nullopt: AsInteger refuses it
    int64_t money_units;
    double dbl;
  };
  // Money units are ten-thousandths, so 7 gives 70000. The double 12.3399999999999999 rounds
  // through 15 significant digits to 12.34, or 123400 units. AsInteger truncates Money -2.75 to
  // -2. Spaces around " 15 " are tolerated. Decimal text such as "12,5" or "3.25" is refused by
  // AsInteger but read by AsMoney and AsDouble, with the comma accepted as a separator.
  const Case cases[] = {
      {std::monostate{}, 0, 0, 0},
      {int64_t{7}, 7, 70000, 7},
      {Money::Parse("-2.75"), -2, -27500, -2.75},
      {12.3399999999999999, 12, 123400, 12.34},
      {std::string(" 15 "), 15, 150000, 15},
      {std::string("12,5"), std::nullopt, 125000, 12.5},
      {std::string("3.25"), std::nullopt, 32500, 3.25},
      {true, 1, 10000, 1},
  };
  for (const Case& c : cases) {
    if (c.integer) {
      EXPECT_EQ(AsInteger(c.v), *c.integer) << AsString(c.v);
    } else {
      EXPECT_THROW(AsInteger(c.v), std::invalid_argument) << AsString(c.v);
    }
    EXPECT_EQ(AsMoney(c.v).units(), c.money_units) << AsString(c.v);
    EXPECT_DOUBLE_EQ(AsDouble(c.v), c.dbl) << AsString(c.v);
  }
  // Non-numeric text and dates are refused by all three numeric reads.
  for (const Value& bad : {Value(std::string("abc")), Value(text::Date{2024, 1, 1})}) {
    EXPECT_THROW(AsInteger(bad), std::invalid_argument);
    EXPECT_THROW(AsMoney(bad), std::invalid_argument);
    EXPECT_THROW(AsDouble(bad), std::invalid_argument);
  }
}

TEST(ValueConversionTest, Booleans) {
  // "Sim" and a lower-case "s" are read as true as well.
  for (const char* yes : {"S", "s", "T", "true", "1", "Sim"}) {
    EXPECT_TRUE(AsBoolean(std::string(yes))) << yes;
  }
  for (const char* no : {"N", "F", "false", "0", ""}) {
    EXPECT_FALSE(AsBoolean(std::string(no))) << no;
  }
  EXPECT_FALSE(AsBoolean(std::monostate{}));
  // Any nonzero integer reads as true, for example 2.
  EXPECT_TRUE(AsBoolean(int64_t{2}));
  // Unrecognised text throws rather than falling back to false.
  EXPECT_THROW(AsBoolean(std::string("talvez")), std::invalid_argument);
}

TEST(ValueConversionTest, CellReadsNameFieldAndRow) {
  Dataset ds({MakeField(DataType::kAnsiString, "QTD", 10)});
  ds.AppendRow(RowState::kUnchanged).values[0] = std::string("dez");
  try {
    ds.GetInteger(0, "QTD");
    FAIL();
  } catch (const std::invalid_argument& e) {
    // The message wording "field QTD, row 0" is pinned here, so changing how cell reads phrase
    // their errors breaks this test.
    EXPECT_NE(std::string(e.what()).find("field QTD, row 0"), std::string::npos) << e.what();
  }
}

TEST(MakeFieldTest, Defaults) {
  const FieldDef currency = MakeField(DataType::kCurrency, "VALOR");
  // Currency given no precision gets 19 and 4.
  EXPECT_EQ(currency.precision, 19);
  EXPECT_EQ(currency.scale, 4);
  const FieldDef numeric = MakeField(DataType::kFmtBCD, "PRECO", 0, 18, 2, false);
  EXPECT_EQ(numeric.precision, 18);
  EXPECT_EQ(numeric.scale, 2);
  EXPECT_FALSE(numeric.allow_null);
  // No column_flags are set, so the defaults apply, and allow_null false strips AllowNull and
  // OAllowNull.
  EXPECT_EQ(EffectiveColumnFlags(numeric),
            uint32_t{kSearchable | kBase | kOInUpdate | kOInWhere});
  EXPECT_TRUE(EffectiveColumnFlags(MakeField(DataType::kMemo, "OBS")) & kBlobData);
  // A size of 8190 exceeds kInlineDataSize (1000), which adds BlobData; exactly 1000 does not.
  EXPECT_TRUE(EffectiveColumnFlags(MakeField(DataType::kWideString, "T", 8190)) & kBlobData);
  EXPECT_FALSE(EffectiveColumnFlags(MakeField(DataType::kWideString, "T", 1000)) & kBlobData);
  // A string without a size, a BCD without a precision and an empty name are all refused.
  EXPECT_THROW(MakeField(DataType::kAnsiString, "NOME"), std::invalid_argument);
  EXPECT_THROW(MakeField(DataType::kBCD, "X"), std::invalid_argument);
  EXPECT_THROW(MakeField(DataType::kInt32, ""), std::invalid_argument);

  // The named members win over flags read from a document.
  FieldDef read = MakeField(DataType::kInt32, "ID");
  read.column_flags = kSearchable | kAllowNull | kOAllowNull | kDefault;
  read.allow_null = false;
  read.in_key = true;
  // The stored kAllowNull and kOAllowNull are cleared because allow_null is false, and kOInKey is
  // added because in_key is set. kDefault survives because no named member governs it.
  EXPECT_EQ(EffectiveColumnFlags(read), uint32_t{kSearchable | kDefault | kOInKey});
}

}  // namespace
}  // namespace qorm::platform::dataset
