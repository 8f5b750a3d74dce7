/*
 * Converts between dataset values and the engine's message buffers, in both directions.
 * InputMessage plans each parameter's wire form from its value and the statement's declared
 * metadata, builds a metadata of those wire types from the declared one, then fills a zeroed
 * buffer with null flags and payloads. Blob parameters are written first, in the caller's
 * transaction, and travel as blob ids. DescribeColumn maps one output column's metadata to a
 * FieldDef, and ReadColumn decodes that column from a fetched row buffer into a Value, reading
 * blobs whole through the given transaction.
 */
#include "platform/firebird/message.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <variant>

#include "platform/firebird/fb_api.h"
#include "platform/firebird/firebird.h"

namespace qorm::platform::firebird::detail {
namespace {

using dataset::DataType;
using dataset::FieldDef;
using dataset::Value;

// Character set ids compared with getCharSet: OCTETS text is treated as binary, and the other two
// decide how many bytes one character may take.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
// Blob segment size for writes and reads; ReadBlob also uses it as the size of its stack buffer.
constexpr unsigned kBlobSegment = 32 * 1024;

// The low bit of an engine type marks the column nullable; it is cleared here for comparisons and
// set again with | 1 when InputMessage builds its metadata.
unsigned BaseType(unsigned type) { return type & ~1u; }

bool IsInteger(unsigned type) {
  return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}
bool IsText(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }
bool IsDateLike(unsigned type) {
  return type == SQL_TYPE_DATE || type == SQL_TYPE_TIME || type == SQL_TIMESTAMP;
}

// Used to turn byte lengths into character counts; for example, a UTF8 VARCHAR(10) reports 40
// bytes, which gives 10 characters.
unsigned BytesPerChar(unsigned charset) {
  if (charset == kCharsetUtf8) return 4;
  if (charset == kCharsetUnicodeFss) return 3;
  return 1;
}

// How one parameter travels: the type sent to the engine and its payload.
struct Wire {
  // When set, the parameter keeps its declared type and only a null flag or a blob id is written.
  bool keep_declared = false;  // NULL and blobs go as declared
  bool null = false;
  unsigned type = 0;
  int scale = 0;
  unsigned length = 0;
  unsigned charset = 0;
  int64_t integer = 0;
  double real = 0;
  bool boolean = false;
  std::string text;
  ISC_DATE date = 0;
  ISC_TIME time = 0;
  ISC_QUAD blob{};
};

FirebirdError BadValue(const std::string& name, const std::string& why) {
  return FirebirdError("Invalid value for parameter :" + name + ": " + why);
}

ISC_DATE EncodeDate(const text::Date& d, const std::string& name) {
  // Rejects impossible calendar dates, such as 31/02, before the engine encodes them.
  if (!d.IsValid()) throw BadValue(name, "date " + d.ToIso() + " does not exist");
  return Util()->encodeDate(d.year, d.month, d.day);
}

ISC_TIME EncodeTime(const text::Time& t, const std::string& name) {
  // The fraction is in ten-thousandths of a second, hence the 0..9999 range.
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59 || t.fraction < 0 || t.fraction > 9999)
    throw BadValue(name, "time out of range");
  return Util()->encodeTime(t.hour, t.minute, t.second, t.fraction);
}

// "dd/mm/yyyy[ hh:nn[:ss]]", the Brazilian form; the engine would read it as month/day.
bool ParseBrazilianDateTime(const std::string& s, text::DateTime* out) {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
  // %n records how many characters were consumed, so the rest can be checked; "05/03/2024" gives
  // day 5, month 3, year 2024.
  if (std::sscanf(s.c_str(), "%2d/%2d/%4d%n", &day, &month, &year, &used) != 3) return false;
  std::string_view rest = std::string_view(s).substr(used);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty()) {
    int time_used = 0;
    std::string tail(rest);
    // The second %n overwrites time_used only when seconds were read, and the whole tail must be
    // consumed. "10:30" and "10:30:15" pass, while "10:30x" and "10:30:" fail because bytes are
    // left over; n < 2 rejects a missing minute.
    int n = std::sscanf(tail.c_str(), "%2d:%2d%n:%2d%n", &hour, &minute, &time_used, &second,
                        &time_used);
    if (n < 2 || static_cast<size_t>(time_used) != tail.size()) return false;
  }
  *out = text::DateTime{text::Date{year, month, day}, text::Time{hour, minute, second, 0}};
  return true;
}

ISC_QUAD WriteBlob(Firebird::ThrowStatusWrapper* st, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction, const std::string& bytes) {
  ISC_QUAD id{};
  // The blob is created in the given transaction and written in segments; 70000 bytes go as 32768,
  // 32768 and 4464. Empty input writes no segment and gives an empty blob.
  Firebird::IBlob* blob = attachment->createBlob(st, transaction, &id, 0, nullptr);
  try {
    for (size_t done = 0; done < bytes.size(); done += kBlobSegment) {
      size_t n = std::min<size_t>(kBlobSegment, bytes.size() - done);
      blob->putSegment(st, static_cast<unsigned>(n), bytes.data() + done);
    }
    blob->close(st);
  } catch (...) {
    // A failed put or close leaves the interface unreleased, so it is released here before
    // rethrowing.
    ReleaseQuietly(blob);
    throw;
  }
  return id;
}

std::string ReadBlob(Firebird::ThrowStatusWrapper* st, Firebird::IAttachment* attachment,
                     Firebird::ITransaction* transaction, ISC_QUAD id) {
  Firebird::IBlob* blob = attachment->openBlob(st, transaction, &id, 0, nullptr);
  std::string bytes;
  try {
    char buffer[kBlobSegment];
    for (;;) {
      unsigned length = 0;
      int result = blob->getSegment(st, sizeof buffer, buffer, &length);
      // OK and SEGMENT (buffer filled by part of a segment) both carry bytes; any other result
      // ends the read.
      if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
        break;
      bytes.append(buffer, length);
    }
    blob->close(st);
  } catch (...) {
    ReleaseQuietly(blob);
    throw;
  }
  return bytes;
}

std::string FormatDouble(double d) {
  // 15 significant digits: the decimal that the client meant, without binary noise.
  char buffer[40];
  // %.15g drops binary noise: 0.1 + 0.2 becomes "0.3" instead of 0.30000000000000004.
  std::snprintf(buffer, sizeof buffer, "%.15g", d);
  return buffer;
}

constexpr size_t kMaxVarchar = 32765;

void SetText(Wire& w, std::string text, unsigned charset, const std::string& name) {
  // The limit is checked in bytes, and it also keeps the length within the unsigned short that
  // Store writes.
  if (text.size() > kMaxVarchar)
    throw BadValue(name, "text of " + std::to_string(text.size()) + " bytes is too long");
  w.type = SQL_VARYING;
  w.charset = charset;
  w.text = std::move(text);
  // The declared length is at least 1, even for empty text; Store still writes a length word of 0.
  w.length = w.text.empty() ? 1 : static_cast<unsigned>(w.text.size());
}

Wire PlanParameter(Firebird::ThrowStatusWrapper* st, Firebird::IAttachment* attachment,
                   Firebird::ITransaction* transaction, Firebird::IMessageMetadata* declared,
                   unsigned i, const Value& v, const std::string& name) {
  // The order of checks matters: NULL first, then BLOB, which takes any value as bytes (strings
  // unchanged, others through AsString), then arrays are refused, and only then is the value's
  // alternative examined.
  Wire w;
  unsigned type = BaseType(declared->getType(st, i));
  int scale = declared->getScale(st, i);
  // Text columns keep their own character set; text bound to any other type is sent as UTF8.
  unsigned text_charset = IsText(type) ? declared->getCharSet(st, i) : kCharsetUtf8;
  if (dataset::IsNull(v)) {
    w.keep_declared = w.null = true;
    return w;
  }
  if (type == SQL_BLOB) {
    w.keep_declared = true;
    std::string bytes;
    if (const auto* s = std::get_if<std::string>(&v)) bytes = *s;
    else bytes = dataset::AsString(v);
    w.blob = WriteBlob(st, attachment, transaction, bytes);
    return w;
  }
  if (type == SQL_ARRAY) throw BadValue(name, "array parameters are not supported");

  if (const auto* b = std::get_if<bool>(&v)) {
    // A bool bound to an integer column goes as 0 or 1; otherwise it goes as BOOLEAN.
    if (IsInteger(type)) {
      w.type = SQL_INT64;
      w.integer = *b ? 1 : 0;
    } else {
      w.type = SQL_BOOLEAN;
      w.boolean = *b;
    }
  } else if (const auto* n = std::get_if<int64_t>(&v)) {
    if (type == SQL_BOOLEAN) {
      w.type = SQL_BOOLEAN;
      w.boolean = *n != 0;
    } else {
      w.type = SQL_INT64;
      w.integer = *n;
    }
  } else if (const auto* d = std::get_if<double>(&v)) {
    // NUMERIC and DECIMAL are integers with a negative scale; sending the double as text lets the
    // engine parse the decimal exactly, so 12.35 arrives as 12.35 and not as 12.3499999….
    if (IsInteger(type) && scale < 0) {
      SetText(w, FormatDouble(*d), kCharsetUtf8, name);  // the engine parses the decimal exactly
    } else {
      w.type = SQL_DOUBLE;
      w.real = *d;
    }
  } else if (const auto* m = std::get_if<text::Money>(&v)) {
    // Money travels as its units at scale -4, and the engine rescales to the column's scale.
    w.type = SQL_INT64;
    w.scale = -4;
    w.integer = m->units();
  } else if (const auto* s = std::get_if<std::string>(&v)) {
    text::DateTime dt;
    // Only text bound to a DATE, TIME or TIMESTAMP is tried as dd/mm/yyyy, and it is sent as
    // TIMESTAMP in every case. Text that does not parse goes as plain text for the engine to
    // convert.
    if (IsDateLike(type) && ParseBrazilianDateTime(*s, &dt)) {
      w.type = SQL_TIMESTAMP;
      w.date = EncodeDate(dt.date, name);
      w.time = EncodeTime(dt.time, name);
    } else {
      SetText(w, *s, text_charset, name);
    }
  } else if (const auto* date = std::get_if<text::Date>(&v)) {
    w.type = SQL_TYPE_DATE;
    w.date = EncodeDate(*date, name);
  } else if (const auto* time = std::get_if<text::Time>(&v)) {
    w.type = SQL_TYPE_TIME;
    w.time = EncodeTime(*time, name);
  } else if (const auto* ts = std::get_if<text::DateTime>(&v)) {
    w.type = SQL_TIMESTAMP;
    w.date = EncodeDate(ts->date, name);
    w.time = EncodeTime(ts->time, name);
  }
  return w;
}

unsigned WireLength(const Wire& w) {
  switch (w.type) {
    case SQL_INT64: return sizeof(int64_t);
    case SQL_DOUBLE: return sizeof(double);
    case SQL_BOOLEAN: return sizeof(FB_BOOLEAN);
    case SQL_TYPE_DATE: return sizeof(ISC_DATE);
    case SQL_TYPE_TIME: return sizeof(ISC_TIME);
    case SQL_TIMESTAMP: return sizeof(ISC_TIMESTAMP);
    // Fixed types use their C size, which is the length the builder is given.
    default: return w.length;  // SQL_VARYING: bytes of text, without the length word
  }
}

void Store(unsigned char* p, const Wire& w) {
  switch (w.type) {
    case SQL_INT64: std::memcpy(p, &w.integer, sizeof w.integer); break;
    case SQL_DOUBLE: std::memcpy(p, &w.real, sizeof w.real); break;
    case SQL_BOOLEAN: *p = w.boolean ? FB_TRUE : FB_FALSE; break;
    case SQL_TYPE_DATE: std::memcpy(p, &w.date, sizeof w.date); break;
    case SQL_TYPE_TIME: std::memcpy(p, &w.time, sizeof w.time); break;
    case SQL_TIMESTAMP: {
      ISC_TIMESTAMP ts{w.date, w.time};
      std::memcpy(p, &ts, sizeof ts);
      break;
    }
    // VARYING is written as a 2-byte length word followed by the bytes.
    case SQL_VARYING: {
      auto length = static_cast<unsigned short>(w.text.size());
      std::memcpy(p, &length, sizeof length);
      std::memcpy(p + sizeof length, w.text.data(), length);
      break;
    }
    default: break;
  }
}

int64_t Pow10(int n) {
  // Gives 10^n for n ≥ 0; n ≤ 0 gives 1.
  int64_t r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// A scaled integer as plain decimal text ("-0.00001").
std::string ScaledToText(int64_t value, int scale) {
  // For example, value -1 at scale -5: digits "1" are padded to "000001", a point is inserted
  // before the last five digits to give "0.00001", and the sign makes it "-0.00001".
  bool negative = value < 0;
  // Work on the magnitude as unsigned so that INT64_MIN is safe.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  size_t decimals = static_cast<size_t>(-scale);
  // Pads so that at least one digit stays before the point.
  if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
  digits.insert(digits.size() - decimals, ".");
  return negative ? "-" + digits : digits;
}

Value ExactValue(int64_t value, int scale) {
  // Scales 0 to -4 become Money units; value 12345 at scale -2 becomes 12345 × 100 = 1234500
  // units, which is 123.45. Scales below -4, or products that overflow int64, fall back to exact
  // decimal text.
  if (scale == 0) return value;
  if (scale > 0) return value * Pow10(scale);
  if (scale >= -4) {
    int64_t units;
    if (!__builtin_mul_overflow(value, Pow10(4 + scale), &units)) return text::Money::FromUnits(units);
  }
  return ScaledToText(value, scale);
}

// CHAR(n) arrives padded to n * bytes-per-character; keep the first n characters.
std::string CutToCharacters(const char* p, unsigned length, unsigned charset) {
  // For example, a UTF8 CHAR(2) holding "é" arrives as 8 bytes: 2 for é and 6 spaces. With wanted
  // = 2, the walk counts é, skipping its 10xxxxxx continuation byte, then one space, and returns 3
  // bytes, "é ".
  unsigned per_char = BytesPerChar(charset);
  if (per_char == 1) return std::string(p, length);
  unsigned wanted = length / per_char, count = 0, i = 0;
  while (i < length && count < wanted) {
    ++i;
    while (i < length && (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80) ++i;
    ++count;
  }
  return std::string(p, i);
}

}  // namespace

InputMessage::InputMessage(Firebird::ThrowStatusWrapper* st, Firebird::IAttachment* attachment,
                           Firebird::ITransaction* transaction,
                           Firebird::IMessageMetadata* declared,
                           const std::vector<const Value*>& values,
                           const std::vector<std::string>& names) {
  // With no values, no metadata is built and the buffer stays empty.
  if (values.empty()) return;
  std::vector<Wire> wires;
  wires.reserve(values.size());
  // values and names run in parallel, and index i is the parameter's position in the declared
  // metadata.
  for (unsigned i = 0; i < values.size(); ++i)
    wires.push_back(PlanParameter(st, attachment, transaction, declared, i, *values[i], names[i]));

  // The builder starts from the declared metadata, so field count and order match the statement.
  Firebird::IMetadataBuilder* builder = declared->getBuilder(st);
  try {
    for (unsigned i = 0; i < wires.size(); ++i) {
      const Wire& w = wires[i];
      if (w.keep_declared) {
        // Every field gets the nullable bit so that its null flag is honoured, including declared
        // types kept as they are.
        builder->setType(st, i, declared->getType(st, i) | 1);
        continue;
      }
      builder->setType(st, i, w.type | 1);
      // Sub-type and scale are reset because the builder would otherwise keep the declared ones;
      // only Money sends a nonzero scale (-4).
      builder->setSubType(st, i, 0);
      builder->setScale(st, i, w.scale);
      if (w.type == SQL_VARYING) builder->setCharSet(st, i, w.charset);
      builder->setLength(st, i, WireLength(w));
    }
    metadata_ = builder->getMetadata(st);
    builder->release();
  } catch (...) {
    builder->release();
    throw;
  }
  // Offsets and length come from the new metadata, not from the declared one.
  buffer_.assign(metadata_->getMessageLength(st), 0);
  for (unsigned i = 0; i < wires.size(); ++i) {
    const Wire& w = wires[i];
    // -1 marks NULL and 0 marks a value; the flag is written even for NULL, whose payload is left
    // zeroed.
    short null_flag = w.null ? -1 : 0;
    std::memcpy(&buffer_[metadata_->getNullOffset(st, i)], &null_flag, sizeof null_flag);
    if (w.null) continue;
    unsigned char* p = &buffer_[metadata_->getOffset(st, i)];
    if (w.keep_declared) std::memcpy(p, &w.blob, sizeof w.blob);
    else Store(p, w);
  }
}

InputMessage::~InputMessage() {
  // Releases the metadata obtained in the constructor, if there is one.
  if (metadata_) metadata_->release();
}

FieldDef DescribeColumn(Firebird::ThrowStatusWrapper* st, Firebird::IMessageMetadata* metadata,
                        unsigned i) {
  FieldDef f;
  // Falls back to the field name when the column has no alias.
  f.name = metadata->getAlias(st, i);
  if (f.name.empty()) f.name = metadata->getField(st, i);
  f.allow_null = metadata->isNullable(st, i);
  f.origin_table = metadata->getRelation(st, i);
  // Expressions have no origin column; FireDAC falls back to the column's own name.
  f.origin_column = f.origin_table.empty() ? f.name : std::string(metadata->getField(st, i));
  unsigned type = BaseType(metadata->getType(st, i));
  int scale = metadata->getScale(st, i);
  unsigned length = metadata->getLength(st, i);
  unsigned charset = metadata->getCharSet(st, i);

  // A scale of up to 4 digits uses the small type, and a larger one uses FmtBCD. NUMERIC(9,2) on
  // INTEGER gives Currency(9,2), while NUMERIC(9,6) gives FmtBCD(9,6); on BIGINT both branches
  // give FmtBCD.
  auto exact = [&](DataType small_scale_type, int precision) {
    f.type = -scale <= 4 ? small_scale_type : DataType::kFmtBCD;
    f.precision = f.source_precision = precision;
    f.scale = f.source_scale = -scale;
  };
  switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
      f.fixed_len = type == SQL_TEXT;
      if (charset == kCharsetOctets) {
        f.type = DataType::kByteString;
        f.size = static_cast<int>(length);
      } else {
        f.type = DataType::kAnsiString;
        // The size is in characters: the byte length divided by the character set's maximum bytes
        // per character.
        f.size = static_cast<int>(length / BytesPerChar(charset));
      }
      f.source_size = f.size;
      break;
    case SQL_SHORT:
      if (scale < 0) exact(DataType::kCurrency, 4);
      else f.type = DataType::kInt16;
      break;
    case SQL_LONG:
      if (scale < 0) exact(DataType::kCurrency, 9);
      else f.type = DataType::kInt32;
      break;
    case SQL_INT64:
      // A real FireDAC listing shows FmtBCD(18, s) for NUMERIC(18, s).
      if (scale < 0) exact(DataType::kFmtBCD, 18);
      else f.type = DataType::kInt64;
      break;
    case SQL_FLOAT:
      f.type = DataType::kSingle;
      f.precision = f.source_precision = 8;
      break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      f.type = DataType::kDouble;
      f.precision = f.source_precision = 16;
      break;
    case SQL_TYPE_DATE: f.type = DataType::kDate; break;
    case SQL_TYPE_TIME: f.type = DataType::kTime; break;
    case SQL_TIMESTAMP: f.type = DataType::kDateTimeStamp; break;
    case SQL_BOOLEAN: f.type = DataType::kBoolean; break;
    case SQL_BLOB:
      // Sub-type 1 is text, shown as Memo; every other sub-type is binary.
      f.type = metadata->getSubType(st, i) == 1 ? DataType::kMemo : DataType::kBlob;
      break;
    default:
      f.type = DataType::kAnsiString;  // SQL_NULL and the like: always NULL
      break;
  }
  return f;
}

Value ReadColumn(Firebird::ThrowStatusWrapper* st, Firebird::IAttachment* attachment,
                 Firebird::ITransaction* transaction, Firebird::IMessageMetadata* metadata,
                 const unsigned char* row, unsigned i) {
  // A nonzero null flag gives an empty Value without reading the payload.
  short null_flag = 0;
  std::memcpy(&null_flag, row + metadata->getNullOffset(st, i), sizeof null_flag);
  if (null_flag) return Value{};
  // Blob reads go through the given transaction, which must still be open for them.
  const unsigned char* p = row + metadata->getOffset(st, i);
  unsigned type = BaseType(metadata->getType(st, i));
  switch (type) {
    case SQL_TEXT:
      // For CHAR, getLength is in bytes, padded to the full width; CutToCharacters keeps the
      // declared number of characters.
      return CutToCharacters(reinterpret_cast<const char*>(p), metadata->getLength(st, i),
                             metadata->getCharSet(st, i));
    case SQL_VARYING: {
      unsigned short length;
      std::memcpy(&length, p, sizeof length);
      return std::string(reinterpret_cast<const char*>(p + sizeof length), length);
    }
    case SQL_SHORT: {
      int16_t v;
      std::memcpy(&v, p, sizeof v);
      return ExactValue(v, metadata->getScale(st, i));
    }
    case SQL_LONG: {
      int32_t v;
      std::memcpy(&v, p, sizeof v);
      return ExactValue(v, metadata->getScale(st, i));
    }
    case SQL_INT64: {
      int64_t v;
      std::memcpy(&v, p, sizeof v);
      return ExactValue(v, metadata->getScale(st, i));
    }
    case SQL_FLOAT: {
      float v;
      std::memcpy(&v, p, sizeof v);
      return static_cast<double>(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    // Any byte other than FB_FALSE reads as true.
    case SQL_BOOLEAN: return *p != FB_FALSE;
    case SQL_TYPE_DATE: {
      ISC_DATE v;
      std::memcpy(&v, p, sizeof v);
      unsigned y, m, d;
      Util()->decodeDate(v, &y, &m, &d);
      return text::Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
    }
    case SQL_TYPE_TIME: {
      ISC_TIME v;
      std::memcpy(&v, p, sizeof v);
      unsigned h, n, s, f;
      Util()->decodeTime(v, &h, &n, &s, &f);
      return text::Time{static_cast<int>(h), static_cast<int>(n), static_cast<int>(s),
                        static_cast<int>(f)};
    }
    case SQL_TIMESTAMP: {
      ISC_TIMESTAMP v;
      std::memcpy(&v, p, sizeof v);
      unsigned y, m, d, h, n, s, f;
      Util()->decodeDate(v.timestamp_date, &y, &m, &d);
      Util()->decodeTime(v.timestamp_time, &h, &n, &s, &f);
      return text::DateTime{
          text::Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)},
          text::Time{static_cast<int>(h), static_cast<int>(n), static_cast<int>(s),
                     static_cast<int>(f)}};
    }
    case SQL_BLOB: {
      ISC_QUAD id;
      std::memcpy(&id, p, sizeof id);
      return ReadBlob(st, attachment, transaction, id);
    }
    case SQL_NULL: return Value{};
    default:
      // Types without a case here, such as arrays, throw with the column's alias and its numeric
      // type.
      throw FirebirdError("Column " + std::string(metadata->getAlias(st, i)) +
                          " has a type that cannot be read (" + std::to_string(type) + ")");
  }
}

}  // namespace qorm::platform::firebird::detail
