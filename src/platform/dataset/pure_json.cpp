/*
 * Renders a dataset as the pure JSON listing: an array with one object per non-deleted row,
 * optionally wrapped in an object keyed by a table name. WritePureJson quotes each column name
 * once, then asks ValueText for every non-null value. ValueText chooses the text by column type:
 * integers and booleans bare, decimals bare or quoted with the chosen separator, dates as a
 * pattern or quoted milliseconds, binaries as Base64, and all else through EscapePureJson.
 * Conversion errors are rethrown naming the column and row.
 */
#include "platform/dataset/pure_json.h"

#include <cstdio>
#include <stdexcept>

#include "platform/dataset/date_format.h"
#include "platform/dataset/utf8.h"
#include "platform/dataset/value_text.h"
#include "platform/text/base64.h"

namespace qorm::platform::dataset {
namespace {

// These characters are left unescaped. Anything else, including ',' ':' and '#', is escaped.
bool IsRawAscii(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case ' ': case '*': case '@': case '.': case '_': case '-': case '$': case '!': case '\'':
    case '(': case ')':
      return true;
    default:
      return false;
  }
}

std::string Quote(std::string_view utf8) { return "\"" + EscapePureJson(utf8) + "\""; }

// Numbers and dates are quoted as printed; only what would break the JSON is escaped.
std::string QuotePrinted(std::string_view printed) {
  std::string out = "\"";
  for (char c : printed) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string DecimalText(std::string plain, const PureJsonOptions& options) {
  // With no separator or '.', the number stays bare JSON. Any other separator makes it text: with
  // "," the value 12.5 becomes the quoted "12,5", while 12 has no point and is only quoted.
  if (options.decimal_separator.empty() || options.decimal_separator == ".") return plain;
  if (const size_t point = plain.find('.'); point != std::string::npos) {
    plain.replace(point, 1, options.decimal_separator);
  }
  return QuotePrinted(plain);
}

text::DateTime DateTimeOf(const Value& v) {
  if (const auto* dt = std::get_if<text::DateTime>(&v)) return *dt;
  if (const auto* d = std::get_if<text::Date>(&v)) return text::DateTime{*d, {}};
  if (const auto* t = std::get_if<text::Time>(&v)) return text::DateTime{{}, *t};
  // Strings are read with ParseCompactDateTime; any other variant is refused.
  if (const auto* s = std::get_if<std::string>(&v)) return ParseCompactDateTime(*s);
  throw std::invalid_argument(AsString(v) + " is not a date or time");
}

std::string ValueText(const FieldDef& f, const Value& v, const PureJsonOptions& options) {
  const DataType type = f.type;
  if (type == DataType::kBoolean) return AsBoolean(v) ? "true" : "false";
  if (IsIntegerType(type)) {
    // Integers held as text, such as the unsigned 64-bit maximum, are checked by
    // ParseIntegerValue. It may hand back either digits or an int64.
    if (const auto* big = std::get_if<std::string>(&v)) {
      const Value parsed = ParseIntegerValue(*big, type);
      if (const auto* digits = std::get_if<std::string>(&parsed)) return *digits;
      return std::to_string(std::get<int64_t>(parsed));
    }
    // A Money value with a remainder modulo kScale has a fractional part, so 1.5 in an integer
    // column throws instead of being truncated.
    if (const auto* m = std::get_if<text::Money>(&v); m && m->units() % text::Money::kScale) {
      throw std::invalid_argument(m->ToPlainString() + " is not a whole number");
    }
    return std::to_string(AsInteger(v));
  }
  if (IsFloatType(type) || IsDecimalType(type)) {
    if (const auto* m = std::get_if<text::Money>(&v)) return DecimalText(m->ToPlainString(), options);
    if (const auto* i = std::get_if<int64_t>(&v)) return DecimalText(std::to_string(*i), options);
    if (const auto* s = std::get_if<std::string>(&v)) {
      return DecimalText(DecimalOfNumberText(*s), options);
    }
    return DecimalText(FormatFloatGeneral(AsDouble(v)), options);
  }
  if (type == DataType::kDate || type == DataType::kTime || type == DataType::kDateTime ||
      type == DataType::kDateTimeStamp) {
    text::DateTime dt = DateTimeOf(v);
    // Date columns drop the time and time columns drop the date, so the milliseconds and the
    // pattern see only the relevant part.
    if (type == DataType::kDate) dt.time = {};
    if (type == DataType::kTime) dt.date = {};
    if (options.date_format.empty()) {
      return QuotePrinted(std::to_string(text::ToDelphiMillis(dt)));
    }
    const DatePart part = type == DataType::kDate   ? DatePart::kDateOnly
                          : type == DataType::kTime ? DatePart::kTimeOnly
                                                    : DatePart::kAll;
    return QuotePrinted(FormatDelphiDateTime(options.date_format, dt, part));
  }
  // The Base64 text goes in without passing through EscapePureJson.
  if (IsBinaryType(type)) return "\"" + text::Base64Encode(AsString(v)) + "\"";
  return Quote(AsString(v));
}

}  // namespace

std::string EscapePureJson(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size() + 8);
  auto unit = [&](uint32_t u) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
  };
  size_t pos = 0;
  char32_t previous = 0;
  while (pos < s.size()) {
    char32_t cp = 0;
    const size_t start = pos;
    if (!NextCodePoint(s, pos, cp)) {
      // Invalid UTF-8 is refused with the byte offset where the bad sequence starts.
      throw std::invalid_argument("text is not valid UTF-8 (byte " + std::to_string(start) + ")");
    }
    if (IsRawAscii(cp)) {
      out += static_cast<char>(cp);
    } else {
      switch (cp) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case 0x08: out += "\\b"; break;
        case 0x09: out += "\\t"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0D: out += "\\r"; break;
        case '/':
          if (previous == '<') unit('/'); else out += '/';
          break;
        default:
          if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
          } else {
            unit(cp);
          }
      }
    }
    previous = cp;
  }
  return out;
}

std::string WritePureJson(const Dataset& dataset, const PureJsonOptions& options) {
  const auto& fields = dataset.fields();
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (const FieldDef& f : fields) {
    // Names are quoted once here and reused for every row. The lower-casing touches ASCII letters
    // only.
    std::string name = f.name;
    if (options.lower_case_names) {
      for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
    }
    names.push_back(Quote(name) + ": ");
  }
  std::string out;
  if (!options.table_name.empty()) out += "{" + Quote(options.table_name) + ": ";
  out += '[';
  bool first_row = true;
  for (size_t r = 0; r < dataset.RowCount(); ++r) {
    const Row& row = dataset.rows()[r];
    // Deleted rows are skipped. first_row, not r, decides the separator, so a deleted first row
    // leaves no leading comma.
    if (row.state == RowState::kDeleted) continue;
    if (!first_row) out += ", ";
    first_row = false;
    out += '{';
    for (size_t j = 0; j < fields.size(); ++j) {
      if (j > 0) out += ", ";
      out += names[j];
      const Value& v = row.values[j];
      if (IsNull(v)) {
        out += "null";
        continue;
      }
      try {
        out += ValueText(fields[j], v, options);
      } catch (const std::invalid_argument& e) {
        // The row number is the index in dataset.rows(), counting deleted rows, not the position
        // in the output.
        throw std::invalid_argument("column " + fields[j].name + ", row " + std::to_string(r) +
                                    ": " + e.what());
      }
    }
    out += '}';
  }
  out += ']';
  if (!options.table_name.empty()) out += '}';
  return out;
}

}  // namespace qorm::platform::dataset
