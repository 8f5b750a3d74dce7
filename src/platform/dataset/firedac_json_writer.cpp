// Writes FireDAC JSON documents, storage version 15. FireDAC's loader reads members in a fixed
// order and does not skip unknown ones, so every key below is written in exactly that order.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/dataset/field_def.h"
#include "platform/dataset/firedac_json.h"
#include "platform/dataset/firedac_names.h"
#include "platform/dataset/utf8.h"
#include "platform/dataset/value_text.h"

namespace qorm::platform::dataset {
namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// FireDAC's string escapes: quote, backslash and control characters; "/" and DEL stay raw;
// characters beyond the BMP as escaped surrogate pairs (its loader mis-decodes 4-byte UTF-8);
// U+0000 is dropped (FireDAC would end the string there).
void AppendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto escape_unit = [&](uint32_t unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
  };
  out += '"';
  size_t pos = 0;
  // Input that is not valid UTF-8 raises std::invalid_argument with the byte offset where the bad
  // sequence starts; anything already appended to out stays there.
  while (pos < s.size()) {
    const size_t start = pos;
    char32_t cp = 0;
    // NextCodePoint moves pos past the decoded sequence; the verbatim copy below relies on
    // start..pos spanning exactly that sequence.
    if (!NextCodePoint(s, pos, cp)) {
      throw std::invalid_argument("text is not valid UTF-8 (byte " + std::to_string(start) + ")");
    }
    switch (cp) {
      case 0: break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case 0x08: out += "\\b"; break;
      case 0x09: out += "\\t"; break;
      case 0x0A: out += "\\n"; break;
      case 0x0C: out += "\\f"; break;
      case 0x0D: out += "\\r"; break;
      default:
        if (cp < 0x20) {
          escape_unit(cp);
        } else if (cp >= 0x10000) {
          escape_unit(0xD800 + ((cp - 0x10000) >> 10));
          escape_unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
          // Any other code point, including "/" and DEL, is copied as its original UTF-8 bytes.
          out.append(s.substr(start, pos - start));
        }
    }
  }
  out += '"';
}

// The FireDAC text of one value of `field`; throws std::invalid_argument.
class ValueFormatter {
 public:
  // Chooses the text form from the column's declared type, not from the variant held in v, so the
  // same Value can come out as a number, a quoted string or a boolean. Quoted output is used for
  // dates, times, GUIDs and hex-encoded binary. Only free text passes through AppendJsonString,
  // which is where its escaping is applied.
  static void Append(std::string& out, const FieldDef& field, const Value& v) {
    const DataType type = field.type;
    if (type == DataType::kBoolean) {
      out += AsBoolean(v) ? "true" : "false";
    } else if (IsIntegerType(type)) {
      out += IntegerText(type, v);
    } else if (IsFloatType(type)) {
      out += FloatText(type, v);
    } else if (IsDecimalType(type)) {
      out += DecimalText(v);
    } else if (type == DataType::kDate) {
      out += Quoted(FormatCompactDate(AsDateTime(v, type).date));
    } else if (type == DataType::kTime) {
      out += Quoted(FormatCompactTime(AsDateTime(v, type).time));
    } else if (type == DataType::kDateTime || type == DataType::kDateTimeStamp) {
      out += Quoted(FormatCompactDateTime(AsDateTime(v, type)));
    } else if (type == DataType::kGUID) {
      out += Quoted(CanonicalGuid(AsString(v)));
    } else if (IsBinaryType(type)) {
      const std::string bytes = AsString(v);
      CheckSize(field, bytes.size());
      out += Quoted(BytesToHex(bytes));
    } else {
      const std::string text = AsString(v);
      // Each string type measures length in its own unit: AnsiString counts code points and
      // WideString counts UTF-16 units. A character above the BMP therefore uses one unit of an
      // AnsiString Size but two of a WideString Size.
      if (type == DataType::kAnsiString) CheckSize(field, CodePointCount(text));
      if (type == DataType::kWideString) CheckSize(field, Utf16Length(text));
      AppendJsonString(out, text);
    }
  }

 private:
  // GUIDs and non-string types are never length-checked. A negative Size is treated as 0, so any
  // non-empty value fails against it; for example, 5 characters against Size 3 throws "5
  // characters do not fit the column's Size 3".
  static void CheckSize(const FieldDef& field, size_t length) {
    if (!IsStringType(field.type) || field.type == DataType::kGUID) return;
    if (length > static_cast<size_t>(std::max(field.size, 0))) {
      throw std::invalid_argument(std::to_string(length) + (field.type == DataType::kByteString
                                                                ? " bytes do"
                                                                : " characters do") +
                                  " not fit the column's Size " + std::to_string(field.size));
    }
  }

  // Accepts int64, bool (as 1 or 0), Money with no fractional units, whole doubles, and text. Each
  // result is range-checked against the column's integer type, except text that ParseIntegerValue
  // hands back as a string, which is returned unchanged.
  static std::string IntegerText(DataType type, const Value& v) {
    int64_t n = 0;
    if (const auto* i = std::get_if<int64_t>(&v)) {
      n = *i;
    } else if (const auto* b = std::get_if<bool>(&v)) {
      n = *b ? 1 : 0;
    } else if (const auto* m = std::get_if<text::Money>(&v)) {
      if (m->units() % text::Money::kScale != 0) {
        throw std::invalid_argument(m->ToPlainString() + " is not a whole number");
      }
      n = m->units() / text::Money::kScale;
    } else if (const auto* d = std::get_if<double>(&v)) {
      // The round-trip comparison rejects fractions and NaN, and the 9.2e18 bound keeps the cast
      // to int64 below from going out of range.
      if (!(*d == static_cast<double>(static_cast<int64_t>(*d))) || std::fabs(*d) > 9.2e18) {
        throw std::invalid_argument(FormatFloat(*d) + " is not a whole number");
      }
      n = static_cast<int64_t>(*d);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      Value parsed = ParseIntegerValue(*s, type);
      if (const auto* big = std::get_if<std::string>(&parsed)) return *big;
      n = std::get<int64_t>(parsed);
    } else {
      throw std::invalid_argument(AsString(v) + " is not a whole number");
    }
    CheckIntegerRange(n, type);
    return std::to_string(n);
  }

  static std::string FloatText(DataType type, const Value& v) {
    if (const auto* m = std::get_if<text::Money>(&v)) return m->ToPlainString();
    const double d = AsDouble(v);
    // Single columns are rounded to float before formatting, so they print at float precision
    // rather than double precision.
    return type == DataType::kSingle ? FormatSingle(static_cast<float>(d)) : FormatFloat(d);
  }

  static std::string DecimalText(const Value& v) {
    if (const auto* m = std::get_if<text::Money>(&v)) return m->ToPlainString();
    if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
      // Fifteen significant digits, as FireDAC turns a double into a BCD: no binary noise.
      if (!std::isfinite(*d)) throw std::invalid_argument("NaN and infinities have no JSON form");
      char buf[64];
      // %.15g turns 0.1 into "0.1" instead of exposing the nearest binary value's longer
      // expansion.
      std::snprintf(buf, sizeof buf, "%.15g", *d);
      return DecimalOfNumberText(buf);
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
      std::string t = *s;
      // A single comma with no dot is taken as the decimal separator: "12,5" becomes "12.5".
      // "1,234.5" and "1,2,3" are passed on unchanged.
      if (t.find('.') == std::string::npos && std::count(t.begin(), t.end(), ',') == 1) {
        t[t.find(',')] = '.';
      }
      return DecimalOfNumberText(t);
    }
    throw std::invalid_argument(AsString(v) + " is not a decimal number");
  }

  static text::DateTime AsDateTime(const Value& v, DataType type) {
    if (const auto* dt = std::get_if<text::DateTime>(&v)) return *dt;
    if (const auto* d = std::get_if<text::Date>(&v)) return text::DateTime{*d, {}};
    if (const auto* t = std::get_if<text::Time>(&v)) return text::DateTime{{}, *t};
    if (const auto* s = std::get_if<std::string>(&v)) {
      // Time columns parse text only as a time, with an empty date part.
      if (type == DataType::kTime) return text::DateTime{{}, ParseCompactTime(*s)};
      // A ten-character text that contains a slash goes to ParseDateBR as a date with an empty
      // time, whatever the column type; other text uses the compact parsers.
      if (s->find('/') != std::string::npos && s->size() == 10) {
        return text::DateTime{text::ParseDateBR(*s), {}};
      }
      return type == DataType::kDate ? text::DateTime{ParseCompactDate(*s), {}}
                                     : ParseCompactDateTime(*s);
    }
    throw std::invalid_argument(AsString(v) + " is not a date or time");
  }
};

class DocumentWriter {
 public:
  // Holds references to the dataset and options, so both must outlive the writer.
  DocumentWriter(const Dataset& ds, const FireDacWriteOptions& options)
      : ds_(ds), options_(options) {}

  // Writes the whole document into out_. Every column is checked first so a bad schema fails
  // before any output is produced. PlanRows must run before WriteTable, because the rows and
  // journal use the RowIDs and save point it fixes. out_ is moved out at the end, so each writer
  // produces one document.
  std::string Write() {
    for (size_t i = 0; i < ds_.fields().size(); ++i) CheckField(ds_.fields()[i], i);
    PlanRows();
    // The reserve is only an estimate of about 16 bytes per cell plus a fixed header; the string
    // still grows if more is needed.
    out_.reserve(1024 + ds_.RowCount() * ds_.fields().size() * 16);
    out_ += "{\"FDBS\":{\"Version\":15,\"Manager\":{\"UpdatesRegistry\":true,\"TableList\":[";
    WriteTable();
    out_ += "],\"RelationList\":[],\"UpdatesJournal\":{";
    // SavePoint is left out when it is zero.
    if (save_point_ > 0) {
      out_ += "\"SavePoint\":" + std::to_string(save_point_) + ",";
    }
    out_ += "\"Changes\":[";
    for (size_t i = 0; i < journal_.size(); ++i) {
      if (i > 0) out_ += ',';
      out_ += "{\"TabID\":0,\"RowID\":" + std::to_string(journal_[i].second) +
              ",\"ChangeNumber\":" + std::to_string(journal_[i].first) + "}";
    }
    out_ += "]}}}}";
    return std::move(out_);
  }

 private:
  void CheckField(const FieldDef& f, size_t index) {
    const std::string where = "column " + std::to_string(index + 1) + " (" + Quoted(f.name) + ")";
    if (f.name.empty()) Fail(where, "a column needs a name");
    if (f.type == DataType::kUnknown) Fail(where, "the column has no type");
    // When the name lookup returns a different index, another column carries the same name.
    if (ds_.FieldIndex(f.name) != static_cast<int>(index)) {
      Fail(where, "two columns are named " + Quoted(f.name));
    }
    if (!f.source_data_type.empty() && !DataTypeFromName(f.source_data_type)) {
      Fail(where, "unknown SourceDataType " + Quoted(f.source_data_type));
    }
  }

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw FireDacJsonError("FireDAC JSON of table " + Quoted(ds_.name) + ": " + where + ": " +
                           what);
  }

  // Decides which rows are written, their RowIDs, and the change journal.
  void PlanRows() {
    const auto& rows = ds_.rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      // Deleted rows are written only when changes are kept; otherwise they are dropped and the
      // RowIDs close up over the gap.
      if (options_.keep_changes || rows[i].state != RowState::kDeleted) written_.push_back(i);
    }
    // Change numbering continues from the dataset's save point. For example, with save_point 5, a
    // modified row numbered 7 and an inserted row with no number, the journal becomes (7, its
    // RowID) then (8, its RowID), and the save point becomes 9.
    int64_t next = ds_.save_point;
    if (options_.keep_changes) {
      std::vector<std::pair<uint32_t, size_t>> numbered;  // change number, RowID
      std::vector<size_t> unnumbered;
      for (size_t id = 0; id < written_.size(); ++id) {
        const Row& r = rows[written_[id]];
        // Unchanged rows never enter the journal.
        if (r.state == RowState::kUnchanged) continue;
        if (r.change_number) {
          numbered.emplace_back(*r.change_number, id);
          next = std::max<int64_t>(next, int64_t{*r.change_number} + 1);
        } else {
          unnumbered.push_back(id);
        }
      }
      // Sorting pairs orders the journal by change number, with ties broken by RowID.
      std::sort(numbered.begin(), numbered.end());
      // Changes made in code carry no number yet: they follow the ones already journaled.
      for (size_t id : unnumbered) numbered.emplace_back(static_cast<uint32_t>(next++), id);
      journal_ = std::move(numbered);
    }
    save_point_ = next;
    // A memtable counts every row it was given as a registered change.
    if (ds_.source_id == 0) save_point_ = std::max<int64_t>(save_point_, written_.size());
  }

  void Key(std::string_view key) {
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }
  // Invalid UTF-8 in a name is turned into a FireDacJsonError that names the key.
  void StringMember(std::string_view key, std::string_view value) {
    Key(key);
    try {
      AppendJsonString(out_, value);
    } catch (const std::invalid_argument& e) {
      Fail(std::string(key), e.what());
    }
    out_ += ',';
  }
  void IntMember(std::string_view key, int64_t value) {
    Key(key);
    out_ += std::to_string(value);
    out_ += ',';
  }
  void TrueMember(std::string_view key) {
    Key(key);
    out_ += "true,";
  }
  void CloseObject() {
    // An object that ended up with no members has no trailing comma, so it closes as "{}".
    if (out_.back() == ',') out_.pop_back();
    out_ += '}';
  }

  void WriteTable() {
    out_ += "{\"class\":\"Table\",";
    StringMember("Name", ds_.name.empty() ? "Table" : ds_.name);
    if (!ds_.source_name.empty()) StringMember("SourceName", ds_.source_name);
    if (ds_.source_id != 0) IntMember("SourceID", ds_.source_id);
    out_ += "\"TabID\":0,\"EnforceConstraints\":false,\"MinimumCapacity\":50,";
    // Memtables save CheckNotNull off; a query keeps FireDAC's default (on, not written).
    if (ds_.source_id == 0) out_ += "\"CheckNotNull\":false,";
    out_ += "\"ColumnList\":[";
    for (size_t i = 0; i < ds_.fields().size(); ++i) {
      if (i > 0) out_ += ',';
      WriteColumn(ds_.fields()[i], i);
    }
    out_ += "],\"ConstraintList\":[],\"ViewList\":[],\"RowList\":[";
    for (size_t id = 0; id < written_.size(); ++id) {
      if (id > 0) out_ += ',';
      WriteRow(ds_.rows()[written_[id]], written_[id], id);
    }
    out_ += "]}";
  }

  // SourceID is the 1-based column position. Zero Precision, Scale and Size are omitted, as are
  // AutoIncrement seed and step equal to 1. Attribute flags and option flags are written in the
  // tables' own order, on either side of the AutoIncrement members.
  void WriteColumn(const FieldDef& f, size_t index) {
    out_ += "{\"class\":\"Column\",";
    StringMember("Name", f.name);
    StringMember("SourceName", f.name);
    IntMember("SourceID", static_cast<int64_t>(index) + 1);
    StringMember("DataType", DataTypeName(f.type));
    if (f.precision != 0) IntMember("Precision", f.precision);
    if (f.scale != 0) IntMember("Scale", f.scale);
    if (f.size != 0) IntMember("Size", f.size);
    const uint32_t flags = EffectiveColumnFlags(f);
    for (const auto& fn : firedac::kAttributeNames) {
      if (flags & fn.bit) TrueMember(fn.name);
    }
    if (f.auto_inc_seed != 1) IntMember("AutoIncrementSeed", f.auto_inc_seed);
    if (f.auto_inc_step != 1) IntMember("AutoIncrementStep", f.auto_inc_step);
    for (const auto& fn : firedac::kOptionNames) {
      if (flags & fn.bit) TrueMember(fn.name);
    }
    if (!f.origin_table.empty()) StringMember("OriginTabName", f.origin_table);
    StringMember("OriginColName", f.origin_column.empty() ? f.name : f.origin_column);
    if (!f.source_data_type.empty()) {
      // CheckField has already rejected unknown names, so dereferencing the lookup here is valid.
      StringMember("SourceDataType", DataTypeName(*DataTypeFromName(f.source_data_type)));
    }
    const bool decimal = IsDecimalType(f.type);
    const bool sized = IsStringType(f.type) && f.type != DataType::kGUID;
    int source_precision = f.source_precision;
    // Missing source metrics fall back to the column's own values: a decimal with Precision 18 and
    // Scale 4 writes SourcePrecision 18 and SourceScale 4. Floats take only the precision, and
    // sized strings take only the size.
    if (source_precision == 0 && (decimal || IsFloatType(f.type))) source_precision = f.precision;
    int source_scale = f.source_scale;
    if (source_scale == 0 && decimal) source_scale = f.scale;
    int source_size = f.source_size;
    if (source_size == 0 && sized) source_size = f.size;
    if (source_precision != 0) IntMember("SourcePrecision", source_precision);
    if (source_scale != 0) IntMember("SourceScale", source_scale);
    if (source_size != 0) IntMember("SourceSize", source_size);
    if (!f.source_generator.empty()) StringMember("SourceGenerator", f.source_generator);
    CloseObject();
  }

  void WriteRow(const Row& row, size_t index, size_t row_id) {
    out_ += "{\"RowID\":" + std::to_string(row_id) + ",";
    const std::string where = "row " + std::to_string(index);
    const std::vector<Value>* original = nullptr;
    const std::vector<Value>* current = nullptr;
    // A modified or deleted row with no stored original uses its current values as the original.
    const std::vector<Value>& before = row.original.empty() ? row.values : row.original;
    // When changes are not kept, every written row is treated as unchanged and carries only
    // Original.
    switch (options_.keep_changes ? row.state : RowState::kUnchanged) {
      case RowState::kUnchanged:
        original = &row.values;
        break;
      // Inserted rows carry only Current.
      case RowState::kInserted:
        out_ += "\"RowState\":\"Inserted\",";
        current = &row.values;
        break;
      case RowState::kModified:
        out_ += "\"RowState\":\"Modified\",";
        original = &before;
        current = &row.values;
        break;
      case RowState::kDeleted:
        out_ += "\"RowState\":\"Deleted\",";
        original = &before;
        // A row changed before it was deleted keeps its last values too.
        if (!row.original.empty() && row.original != row.values) current = &row.values;
        break;
    }
    if (original != nullptr) {
      Key("Original");
      WriteValues(*original, where);
      out_ += ',';
    }
    if (current != nullptr) {
      Key("Current");
      WriteValues(*current, where);
      out_ += ',';
    }
    CloseObject();
  }

  // Values in column order, blob-like ones after all others (FireDAC's loader reads them
  // sequentially in that order); NULL is an absent key.
  void WriteValues(const std::vector<Value>& values, const std::string& where) {
    const auto& fields = ds_.fields();
    if (values.size() != fields.size()) {
      Fail(where, "has " + std::to_string(values.size()) + " values for " +
                      std::to_string(fields.size()) + " columns");
    }
    out_ += '{';
    // Pass 0 writes ordinary columns, pass 1 parent-row references, and pass 2 the types written
    // last. Columns [blob, int, parent ref] therefore come out as int, parent ref, blob.
    for (int pass = 0; pass < 3; ++pass) {
      for (size_t j = 0; j < fields.size(); ++j) {
        const FieldDef& f = fields[j];
        const int f_pass = firedac::IsWrittenLast(f.type)                 ? 2
                           : f.type == DataType::kParentRowRef            ? 1
                                                                          : 0;
        // NULLs and types without a row value produce no key at all.
        if (f_pass != pass || IsNull(values[j]) || firedac::HasNoRowValue(f.type)) continue;
        AppendJsonString(out_, f.name);
        out_ += ':';
        try {
          ValueFormatter::Append(out_, f, values[j]);
        } catch (const std::invalid_argument& e) {
          // Wraps the formatter's message with the row, the column name and the column's data
          // type.
          Fail(where + ", column " + Quoted(f.name) + " (" + std::string(DataTypeName(f.type)) +
                   ")",
               e.what());
        }
        out_ += ',';
      }
    }
    CloseObject();
  }

  const Dataset& ds_;
  const FireDacWriteOptions& options_;
  std::string out_;
  // RowIDs are positions in this list, not indexes into the dataset.
  std::vector<size_t> written_;                       // dataset row index per RowID
  std::vector<std::pair<uint32_t, size_t>> journal_;  // change number, RowID
  // Set by PlanRows, written as SavePoint only when positive.
  int64_t save_point_ = 0;
};

}  // namespace

// A new writer is built for each call, so no state carries over between documents.
std::string WriteFireDacJson(const Dataset& dataset, const FireDacWriteOptions& options) {
  return DocumentWriter(dataset, options).Write();
}

}  // namespace qorm::platform::dataset
