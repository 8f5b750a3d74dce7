/*
 * Checks WritePureJson's layout, its value text for each type, its string escaping and its error
 * messages, and also checks FormatDelphiDateTime patterns. Most checks build a one-column dataset
 * with a field named F and one unchanged row, then compare only the value text. Expected strings
 * are C++ literals, so each doubled backslash in them stands for one backslash in the output.
 */
#include "platform/dataset/pure_json.h"

#include <gtest/gtest.h>

#include "platform/dataset/date_format.h"
#include "platform/dataset/field_def.h"

namespace qorm::platform::dataset {
namespace {

using text::Date;
using text::DateTime;
using text::Money;
using text::Time;

Dataset OneColumn(DataType type, Value v, int size = 0, int precision = 0, int scale = 0) {
  Dataset ds({MakeField(type, "F", size, precision, scale)});
  ds.AppendRow(RowState::kUnchanged).values[0] = std::move(v);
  return ds;
}

// The text of the single value of a one-column, one-row listing.
std::string ValueText(DataType type, Value v, const PureJsonOptions& options = {},
                      int size = 10, int precision = 0, int scale = 0) {
  // BCD columns get precision 18 and scale 4 whatever is passed. Only string types keep a size;
  // every other type is built with size 0.
  if (type == DataType::kBCD || type == DataType::kFmtBCD) precision = 18, scale = 4;
  if (!IsStringType(type)) size = 0;
  const std::string out =
      WritePureJson(OneColumn(type, std::move(v), size, precision, scale), options);
  const std::string prefix = "[{\"F\": ";
  EXPECT_EQ(out.substr(0, prefix.size()), prefix);
  // Cuts the 7-character prefix and the 2 closing characters "}]", leaving just the value text.
  return out.substr(prefix.size(), out.size() - prefix.size() - 2);
}

TEST(PureJsonTest, ListingLayout) {
  Dataset ds({MakeField(DataType::kAnsiString, "NOME", 40),
              MakeField(DataType::kInt32, "NUM_CAS_DEC_MOEDA")});
  auto& r0 = ds.AppendRow(RowState::kUnchanged);
  r0.values = {std::string("JOÃO DA SILVA"), int64_t{2}};
  // A row appended without values is expected to print every column as null.
  ds.AppendRow(RowState::kUnchanged);
  // The deleted row must not appear in either listing.
  auto& gone = ds.AppendRow(RowState::kDeleted);
  gone.values = {std::string("deleted"), int64_t{9}};
  EXPECT_EQ(WritePureJson(ds),
            "[{\"NOME\": \"JO\\u00C3O DA SILVA\", \"NUM_CAS_DEC_MOEDA\": 2}, "
            "{\"NOME\": null, \"NUM_CAS_DEC_MOEDA\": null}]");

  PureJsonOptions named;
  named.table_name = "Filial";
  named.lower_case_names = true;
  // resize(1) keeps only the first row, so the wrapped listing holds a single object with names
  // lower-cased by the option.
  ds.mutable_rows().resize(1);
  EXPECT_EQ(WritePureJson(ds, named),
            "{\"Filial\": [{\"nome\": \"JO\\u00C3O DA SILVA\", \"num_cas_dec_moeda\": 2}]}");
  // No rows gives an empty array even though the dataset has a column.
  EXPECT_EQ(WritePureJson(Dataset({MakeField(DataType::kInt32, "A")})), "[]");
}

TEST(PureJsonTest, ValuesByType) {
  PureJsonOptions comma;
  comma.decimal_separator = ",";
  PureJsonOptions point;
  point.decimal_separator = ".";
  PureJsonOptions br_dates;
  br_dates.date_format = "DD/MM/YYYY HH:MM:SS";
  const DateTime stamp{{2024, 5, 17}, {10, 30, 15}};
  struct Case {
    DataType type;
    Value value;
    PureJsonOptions options;
    std::string expected;
  };
  const Case cases[] = {
      {DataType::kInt32, int64_t{-12}, {}, "-12"},
      {DataType::kInt64, int64_t{INT64_MAX}, {}, "9223372036854775807"},
      {DataType::kUInt64, std::string("18446744073709551615"), {}, "18446744073709551615"},
      {DataType::kInt16, Money::FromInteger(3), {}, "3"},
      {DataType::kBoolean, true, {}, "true"},
      {DataType::kBoolean, false, {}, "false"},
      {DataType::kDouble, 12.5, {}, "12.5"},
      {DataType::kDouble, 12.5, point, "12.5"},
      {DataType::kDouble, 12.5, comma, "\"12,5\""},
      {DataType::kDouble, 12.0, comma, "\"12\""},
      {DataType::kDouble, 1.0 / 3, {}, "0.333333333333333"},
      {DataType::kDouble, 0.00001, {}, "1E-5"},
      {DataType::kFmtBCD, Money::Parse("1234.5"), {}, "1234.5"},
      {DataType::kFmtBCD, Money::Parse("-0.05"), comma, "\"-0,05\""},
      {DataType::kCurrency, Money::Parse("10"), comma, "\"10\""},
      {DataType::kFmtBCD, std::string("123456789012345678901234.00000001"), {},
       "123456789012345678901234.00000001"},
      {DataType::kDate, Date{2024, 5, 17}, br_dates, "\"17/05/2024\""},
      {DataType::kTime, Time{10, 30, 15}, br_dates, "\"10:30:15\""},
      {DataType::kDateTime, stamp, br_dates, "\"17/05/2024 10:30:15\""},
      {DataType::kDateTimeStamp, stamp, br_dates, "\"17/05/2024 10:30:15\""},
      {DataType::kDate, Date{2024, 5, 1}, {}, "\"3923683200000\""},
      {DataType::kDateTime, DateTime{{2024, 5, 17}, {12, 0, 0}}, {}, "\"3925108800000\""},
      {DataType::kBlob, std::string("\x00\xFF\x10", 3), {}, "\"AP8Q\""},
      {DataType::kMemo, std::string("linha 1\r\nlinha 2"), {}, "\"linha 1\\r\\nlinha 2\""},
      {DataType::kGUID, std::string("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"), {},
       "\"\\u007B6F9619FF-8B86-D011-B42D-00C04FC964FF\\u007D\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueText(c.type, c.value, c.options), c.expected)
        << DataTypeName(c.type) << " " << AsString(c.value);
  }
}

TEST(PureJsonTest, Escaping) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Rua X, 10", "Rua X\\u002C 10"},
      {"a*@._-$!'()z 09", "a*@._-$!'()z 09"},
      {"say \"hi\" \\ bye", "say \\\"hi\\\" \\\\ bye"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {std::string("\x01\x1F", 2), "\\u0001\\u001F"},
      {"a/b</c", "a/b\\u003C\\u002Fc"},
      {"Não ç €", "N\\u00E3o \\u00E7 \\u20AC"},
      {"\xF0\x9F\x98\x80", "\\uD83D\\uDE00"},
      {"#:;=?&%+", "\\u0023\\u003A\\u003B\\u003D\\u003F\\u0026\\u0025\\u002B"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapePureJson(c.in), c.out) << c.in;
  // 0xC3 starts a two-byte sequence, but '(' is not a continuation byte, so the text is refused.
  EXPECT_THROW(EscapePureJson("\xC3("), std::invalid_argument);
}

TEST(PureJsonTest, ErrorsNameColumnAndRow) {
  Dataset ds({MakeField(DataType::kInt32, "QTD")});
  // 1.5 is not whole, so the Int32 column rejects it, and the message must name column QTD and row
  // 0.
  ds.AppendRow(RowState::kUnchanged).values[0] = Money::Parse("1.5");
  try {
    WritePureJson(ds);
    FAIL() << "a fraction in an integer column must not pass";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("column QTD, row 0"), std::string::npos) << e.what();
  }
}

TEST(DelphiDateFormatTest, Patterns) {
  const DateTime v{{2024, 5, 7}, {9, 5, 3, 1230}};
  const DateTime evening{{2024, 5, 7}, {21, 5, 3}};
  struct Case {
    std::string pattern;
    DateTime value;
    DatePart part;
    std::string expected;
  };
  // Upper- and lower-case pattern letters give the same result. A date-only or time-only part
  // prints just that half of the pattern. The last case expects a pattern with no time part to be
  // printed whole for a time-only value.
  const Case cases[] = {
      {"DD/MM/YYYY HH:MM:SS", v, DatePart::kAll, "07/05/2024 09:05:03"},
      {"dd/mm/yyyy hh:nn:ss", v, DatePart::kAll, "07/05/2024 09:05:03"},
      {"d/m/yy h:n:s", v, DatePart::kAll, "7/5/24 9:5:3"},
      {"DD/MM/YYYY HH:MM:SS", v, DatePart::kDateOnly, "07/05/2024"},
      {"DD/MM/YYYY HH:MM:SS", v, DatePart::kTimeOnly, "09:05:03"},
      {"HH:MM DD/MM/YYYY", v, DatePart::kDateOnly, "07/05/2024"},
      {"HH:MM DD/MM/YYYY", v, DatePart::kTimeOnly, "09:05"},
      {"yyyy-mm-dd'T'hh:nn:ss.zzz", v, DatePart::kAll, "2024-05-07T09:05:03.123"},
      {"dddd, d 'de' mmmm", v, DatePart::kAll, "terça-feira, 7 de maio"},
      {"ddd mmm", v, DatePart::kAll, "ter mai"},
      {"hh:nn am/pm", evening, DatePart::kAll, "09:05 pm"},
      {"c", v, DatePart::kAll, "07/05/2024 09:05:03"},
      {"DD/MM/YYYY", v, DatePart::kTimeOnly, "07/05/2024"},  // no time part: all of it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDelphiDateTime(c.pattern, c.value, c.part), c.expected) << c.pattern;
  }
}

}  // namespace
}  // namespace qorm::platform::dataset
