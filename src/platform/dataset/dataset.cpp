/*
 * Holds a table of named fields and rows of variant values with a change state per row, and
 * converts cell values between types. Field names are compared case-insensitively for ASCII, and a
 * duplicate name gets a numeric suffix. A row copies its values to original on its first edit, so
 * the values from before any change survive later edits. The typed getters read a cell through Get
 * and pass it to AsString, AsInteger, AsBoolean, AsMoney or AsDouble, and conversion errors are
 * rethrown with the field and row added.
 */
#include "platform/dataset/dataset.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace qorm::platform::dataset {
namespace {

struct TypeName {
  DataType type;
  std::string_view name;
};

// Maps each DataType to its text name; both lookups below scan it in order, so the first matching
// entry wins.
constexpr std::array<TypeName, 41> kTypeNames{{
    {DataType::kUnknown, "Unknown"},
    {DataType::kBoolean, "Boolean"},
    {DataType::kSByte, "SByte"},
    {DataType::kInt16, "Int16"},
    {DataType::kInt32, "Int32"},
    {DataType::kInt64, "Int64"},
    {DataType::kByte, "Byte"},
    {DataType::kUInt16, "UInt16"},
    {DataType::kUInt32, "UInt32"},
    {DataType::kUInt64, "UInt64"},
    {DataType::kSingle, "Single"},
    {DataType::kDouble, "Double"},
    {DataType::kExtended, "Extended"},
    {DataType::kCurrency, "Currency"},
    {DataType::kBCD, "BCD"},
    {DataType::kFmtBCD, "FmtBCD"},
    {DataType::kDateTime, "DateTime"},
    {DataType::kTime, "Time"},
    {DataType::kDate, "Date"},
    {DataType::kDateTimeStamp, "DateTimeStamp"},
    {DataType::kTimeIntervalFull, "TimeIntervalFull"},
    {DataType::kTimeIntervalYM, "TimeIntervalYM"},
    {DataType::kTimeIntervalDS, "TimeIntervalDS"},
    {DataType::kAnsiString, "AnsiString"},
    {DataType::kWideString, "WideString"},
    {DataType::kByteString, "ByteString"},
    {DataType::kBlob, "Blob"},
    {DataType::kMemo, "Memo"},
    {DataType::kWideMemo, "WideMemo"},
    {DataType::kXML, "XML"},
    {DataType::kHBlob, "HBlob"},
    {DataType::kHMemo, "HMemo"},
    {DataType::kWideHMemo, "WideHMemo"},
    {DataType::kHBFile, "HBFile"},
    {DataType::kRowSetRef, "RowSetRef"},
    {DataType::kCursorRef, "CursorRef"},
    {DataType::kRowRef, "RowRef"},
    {DataType::kArrayRef, "ArrayRef"},
    {DataType::kParentRowRef, "ParentRowRef"},
    {DataType::kObject, "Object"},
    {DataType::kGUID, "GUID"},
}};

// Only ASCII letters change case; any other byte is compared as it stands.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Strips only space, tab, CR and LF from both ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' ||
                        s.front() == '\n')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                        s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Shortest text that reads back as the same double, point as decimal separator.
std::string ShortestDouble(double d) {
  char buf[64];
  // std::to_chars with no format gives the shortest text that reads back to the same double, e.g.
  // 0.1 gives "0.1", not "0.10000000000000001".
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

// Accepts a comma as the decimal separator when the text has no point: clients typed in
// Brazilian format ("12,5") are common.
std::string NormaliseDecimal(std::string_view text) {
  std::string s(Trim(text));
  if (s.find('.') == std::string::npos) {
    auto comma = s.find(',');
    // Swaps the comma only when there is exactly one, so "12,5" becomes "12.5". "1.234,5" keeps
    // its comma because it has a point, and "1,234,5" is left as it is.
    if (comma != std::string::npos && s.find(',', comma + 1) == std::string::npos) s[comma] = '.';
  }
  return s;
}

std::string Describe(const Value& v) {
  // Strings are quoted in error messages, so an empty or blank value stays visible.
  if (const auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  return AsString(v);
}

}  // namespace

std::string_view DataTypeName(DataType t) {
  for (const auto& tn : kTypeNames) {
    if (tn.type == t) return tn.name;
  }
  // A type missing from the table reads as "Unknown".
  return "Unknown";
}

std::optional<DataType> DataTypeFromName(std::string_view name) {
  for (const auto& tn : kTypeNames) {
    if (EqualsNoCase(tn.name, name)) return tn.type;
  }
  // Case-insensitive, so "int32" finds kInt32; unknown names give nullopt instead of kUnknown.
  return std::nullopt;
}

bool IsBlobLike(DataType t) {
  switch (t) {
    case DataType::kBlob:
    case DataType::kMemo:
    case DataType::kWideMemo:
    case DataType::kXML:
    case DataType::kHBlob:
    case DataType::kHMemo:
    case DataType::kWideHMemo:
    case DataType::kHBFile:
      return true;
    default:
      return false;
  }
}

bool IsStringType(DataType t) {
  switch (t) {
    case DataType::kAnsiString:
    case DataType::kWideString:
    case DataType::kByteString:
    case DataType::kGUID:
      return true;
    default:
      return false;
  }
}

int Dataset::AddField(FieldDef def) {
  // Names clash without regard to case: adding "ID" beside "id" gives "ID_1", and if "ID_1" is
  // also taken, "ID_2".
  if (FieldIndex(def.name) >= 0) {
    const std::string base = def.name;
    for (int n = 1;; ++n) {
      std::string candidate = base + "_" + std::to_string(n);
      if (FieldIndex(candidate) < 0) {
        def.name = std::move(candidate);
        break;
      }
    }
  }
  fields_.push_back(std::move(def));
  // Rows already present get a NULL in the new column so every row keeps one value per field.
  for (auto& row : rows_) {
    row.values.emplace_back();
    // The original copy is only extended when the row has one, so an empty original stays empty.
    if (!row.original.empty()) row.original.emplace_back();
  }
  // Index of the new field, which is always the last one.
  return static_cast<int>(fields_.size()) - 1;
}

int Dataset::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    // Returns the first match, so after AddField's renaming each name matches at most one field.
    if (EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int Dataset::RequireField(std::string_view name) const {
  int index = FieldIndex(name);
  // Throws out_of_range, naming the table, instead of returning -1.
  if (index < 0) {
    throw std::out_of_range("field not found: " + std::string(name) + " (table " + this->name +
                            ")");
  }
  return index;
}

Row& Dataset::AppendRow(RowState state) {
  Row row;
  row.values.resize(fields_.size());
  row.state = state;
  if (state == RowState::kModified || state == RowState::kDeleted) {
    // Only modified and deleted rows get an original copy, all null; other states start without
    // one.
    row.original.resize(fields_.size());
  }
  rows_.push_back(std::move(row));
  return rows_.back();
}

const Value& Dataset::Get(size_t row, std::string_view field) const {
  // The row is checked first, then RequireField checks the field name; both throw out_of_range.
  if (row >= rows_.size()) {
    throw std::out_of_range("row " + std::to_string(row) + " out of range (table " + name +
                            " has " + std::to_string(rows_.size()) + " rows)");
  }
  return rows_[row].values[static_cast<size_t>(RequireField(field))];
}

void Dataset::Set(size_t row, std::string_view field, Value v) {
  if (row >= rows_.size()) {
    throw std::out_of_range("row " + std::to_string(row) + " out of range (table " + name +
                            " has " + std::to_string(rows_.size()) + " rows)");
  }
  const auto index = static_cast<size_t>(RequireField(field));
  Row& r = rows_[row];
  // A deleted row cannot be edited at all.
  if (r.state == RowState::kDeleted) {
    throw std::logic_error("row " + std::to_string(row) + " of table " + name +
                           " is deleted; field " + std::string(field) + " cannot be set");
  }
  if (r.state == RowState::kUnchanged) {
    // Writing the value a row already holds keeps it unchanged, so no original copy is made and
    // the row is not marked modified.
    if (r.values[index] == v) return;
    // The snapshot is taken only on the first edit of an unchanged row. A row that is already
    // modified keeps its first snapshot, so original holds the values from before any edit.
    r.original = r.values;
    r.state = RowState::kModified;
  }
  r.values[index] = std::move(v);
}

namespace {

template <typename F>
auto ConvertCell(const Dataset& ds, size_t row, std::string_view field, F convert) {
  const Value& v = ds.Get(row, field);
  try {
    // Only invalid_argument gets the field and row added; out_of_range from Get passes through as
    // it is.
    return convert(v);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument("field " + std::string(field) + ", row " + std::to_string(row) +
                                ": " + e.what());
  }
}

}  // namespace

std::string Dataset::GetString(size_t row, std::string_view field) const {
  return ConvertCell(*this, row, field, [](const Value& v) { return AsString(v); });
}
int64_t Dataset::GetInteger(size_t row, std::string_view field) const {
  return ConvertCell(*this, row, field, [](const Value& v) { return AsInteger(v); });
}
bool Dataset::GetBoolean(size_t row, std::string_view field) const {
  return ConvertCell(*this, row, field, [](const Value& v) { return AsBoolean(v); });
}
text::Money Dataset::GetMoney(size_t row, std::string_view field) const {
  return ConvertCell(*this, row, field, [](const Value& v) { return AsMoney(v); });
}
double Dataset::GetDouble(size_t row, std::string_view field) const {
  return ConvertCell(*this, row, field, [](const Value& v) { return AsDouble(v); });
}

std::string AsString(const Value& v) {
  struct Visitor {
    // A null cell reads as the empty string.
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return ShortestDouble(d); }
    std::string operator()(const text::Money& m) const { return m.ToPlainString(); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const text::Date& d) const { return text::FormatDateBR(d); }
    std::string operator()(const text::Time& t) const {
      // Always two digits per part, e.g. 9:05:03 gives "09:05:03".
      return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
    }
    std::string operator()(const text::DateTime& dt) const {
      return text::FormatDateTimeBR(dt);
    }
  };
  return std::visit(Visitor{}, v);
}

int64_t AsInteger(const Value& v) {
  if (IsNull(v)) return 0;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  // Integer division drops the fraction toward zero, so a money value of -2.75 gives -2.
  if (const auto* m = std::get_if<text::Money>(&v)) return m->units() / text::Money::kScale;
  if (const auto* d = std::get_if<double>(&v)) {
    // The 9.2e18 bound stays just below the int64 limit of about 9.22e18, so the cast below cannot
    // overflow. NaN and infinities are refused too.
    if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) {
      throw std::invalid_argument("value " + ShortestDouble(*d) + " is not an integer");
    }
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int64_t>(*d);
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::string_view t = Trim(*s);
    if (t.empty()) return 0;
    // from_chars does not accept a leading '+', so it is removed first; "+42" gives 42.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int64_t out = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole trimmed text must be read, so "12a" and "12.0" are refused instead of read in
    // part.
    if (res.ec == std::errc() && res.ptr == t.data() + t.size()) return out;
    throw std::invalid_argument("value " + Describe(v) + " is not an integer");
  }
  // Dates, times and date-times end here and throw.
  throw std::invalid_argument("value " + Describe(v) + " is not an integer");
}

bool AsBoolean(const Value& v) {
  if (IsNull(v)) return false;
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<int64_t>(&v)) return *i != 0;
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::string_view t = Trim(*s);
    // Matched after trimming and ignoring case, so " sim " is true and "NAO" is false. The empty
    // string is in the false list.
    for (std::string_view yes : {"S", "T", "true", "1", "Y", "Sim", "yes"}) {
      if (EqualsNoCase(t, yes)) return true;
    }
    for (std::string_view no : {"", "N", "F", "false", "0", "Nao", "no"}) {
      if (EqualsNoCase(t, no)) return false;
    }
  }
  // Doubles, money values, dates and text outside both lists all throw.
  throw std::invalid_argument("value " + Describe(v) + " is not a boolean");
}

text::Money AsMoney(const Value& v) {
  if (IsNull(v)) return text::Money();
  if (const auto* m = std::get_if<text::Money>(&v)) return *m;
  if (const auto* i = std::get_if<int64_t>(&v)) return text::Money::FromInteger(*i);
  if (const auto* b = std::get_if<bool>(&v)) return text::Money::FromInteger(*b ? 1 : 0);
  if (const auto* d = std::get_if<double>(&v)) {
    // Fifteen significant digits remove the binary noise of a double (12.3399999999999999).
    if (!std::isfinite(*d)) throw std::invalid_argument("value is not a finite number");
    char buf[64];
    // %.15g prints 12.339999999999999 as "12.34". It switches to exponent form for very small or
    // very large values, e.g. "1e-07".
    std::snprintf(buf, sizeof buf, "%.15g", *d);
    std::string_view text(buf);
    if (text.find_first_of("eE") != std::string_view::npos) {
      // Values of 9.2e14 or more in exponent form are refused as money. Smaller exponent forms are
      // reprinted with six decimals, so 1e-07 becomes "0.000000" and reads as zero.
      if (std::fabs(*d) >= 9.2e14) {
        throw std::invalid_argument("value " + ShortestDouble(*d) + " does not fit money");
      }
      std::snprintf(buf, sizeof buf, "%.6f", *d);
    }
    return text::Money::Parse(buf);
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    // Trims and turns a lone comma into a point, so "12,5" parses as 12.5; an empty or blank text
    // is zero.
    std::string t = NormaliseDecimal(*s);
    if (t.empty()) return text::Money();
    try {
      return text::Money::Parse(t);
    } catch (const std::invalid_argument&) {
      // The parse error is replaced by one that quotes the original text.
      throw std::invalid_argument("value " + Describe(v) + " is not a number");
    }
  }
  throw std::invalid_argument("value " + Describe(v) + " is not a number");
}

double AsDouble(const Value& v) {
  if (IsNull(v)) return 0;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* m = std::get_if<text::Money>(&v)) return m->ToDouble();
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::string t = NormaliseDecimal(*s);
    // Blank text counts as zero, as a null value does.
    if (t.empty()) return 0;
    std::string_view tv = t;
    if (tv.front() == '+') tv.remove_prefix(1);
    double out = 0;
    // The whole text must be read: "12,5" gives 12.5, but "12.5kg" falls through to the throw
    // below.
    auto res = std::from_chars(tv.data(), tv.data() + tv.size(), out);
    if (res.ec == std::errc() && res.ptr == tv.data() + tv.size()) return out;
  }
  // Text that does not parse and any date or time type all throw here.
  throw std::invalid_argument("value " + Describe(v) + " is not a number");
}

}  // namespace qorm::platform::dataset
