/*
 * Implements the parameter list: wire names for directions and value types, typed readers and
 * setters on Param over its single optional text `value`, and the case-insensitive Params list.
 * Readers parse `value` on demand and give the type's zero for null. Setters change type, Encoded
 * flag and type_name together, so what gets echoed matches the value. Params keeps insertion
 * order. Add replaces a same-named entry in place and MergeDefinitions only appends missing names,
 * so the client's entries must be added before definitions are merged.
 */
#include "platform/restdw/params.h"

#include <charconv>
#include <stdexcept>

#include "platform/restdw/wire_date.h"
#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {

// A value outside the three enumerators falls out of the switch and is written as "odOUT".
std::string_view DirectionName(Direction d) {
  switch (d) {
    case Direction::kIn: return "odIN";
    case Direction::kOut: return "odOUT";
    case Direction::kInOut: return "odINOUT";
  }
  return "odOUT";
}

// A value outside the enum falls out of the switch and is written as "ovString".
std::string_view ValueTypeName(ValueType t) {
  switch (t) {
    case ValueType::kString: return "ovString";
    case ValueType::kInteger: return "ovInteger";
    case ValueType::kBoolean: return "ovBoolean";
    case ValueType::kDateTime: return "ovDateTime";
    case ValueType::kFloat: return "ovFloat";
    case ValueType::kBlob: return "ovBlob";
    case ValueType::kStream: return "ovStream";
  }
  return "ovString";
}

bool IsBlobLike(ValueType t) { return t == ValueType::kBlob || t == ValueType::kStream; }

// Blob and stream values hold raw bytes in the same string, so for them this returns those bytes
// unchanged.
std::string Param::AsString() const { return value.value_or(std::string()); }

// Trims first, so " 12 " reads 12. Null, empty or blank text reads 0.
int64_t Param::AsInteger() const {
  if (!value) return 0;
  const std::string_view text = wire::Trim(*value);
  if (text.empty()) return 0;
  int64_t v = 0;
  const char* begin = text.data();
  // std::from_chars rejects a leading plus, so one is skipped here; "+42" parses as 42, while "+"
  // alone leaves nothing to parse and throws.
  if (*begin == '+') ++begin;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, v);
  // Trailing text such as "12a" stops ptr short of end, and a number too large for int64_t sets
  // ec; both throw with the trimmed text in the message.
  if (ec != std::errc() || ptr != end) {
    throw std::invalid_argument("'" + std::string(text) + "' is not a valid integer value");
  }
  return v;
}

bool Param::AsBoolean() const {
  if (!value) return false;
  const std::string_view text = wire::Trim(*value);
  // The comparison is case-insensitive after trimming, so "TRUE" and " 1 " are true; any other
  // text, including "0" and "yes", is false.
  return wire::EqualsNoCase(text, "true") || text == "1";
}

text::DateTime Param::AsDateTime() const {
  // Null or blank text gives a default-constructed DateTime; anything else must convert through
  // WireDateToDelphiMillis, which also takes "17/05/2024 12:00", or this throws.
  if (!value || wire::Trim(*value).empty()) return text::DateTime{};
  auto ms = wire::WireDateToDelphiMillis(*value);
  if (!ms) throw std::invalid_argument("'" + *value + "' is not a valid date and time");
  return text::FromDelphiMillis(*ms);
}

const std::string& Param::AsBytes() const {
  // A function-local static lets a null blob still return a reference.
  static const std::string kEmpty;
  return value ? *value : kEmpty;
}

void Param::SetString(std::string v) {
  // Text and blob-like kinds keep their type, and the Encoded flag is never touched, so a stream
  // given text stays a stream.
  if (type != ValueType::kString && !IsBlobLike(type)) {
    type = ValueType::kString;
    type_name.clear();
  }
  value = std::move(v);
}

void Param::SetInteger(int64_t v) {
  // type_name is cleared only when the kind changes, so an alias received for an integer parameter
  // keeps being echoed.
  if (type != ValueType::kInteger) type_name.clear();
  type = ValueType::kInteger;
  encoded = false;
  // std::to_string writes plain decimal with a leading minus only when negative; -3 becomes "-3".
  value = std::to_string(v);
}

void Param::SetBoolean(bool v) {
  type = ValueType::kBoolean;
  type_name.clear();
  encoded = false;
  value = v ? "true" : "false";
}

void Param::SetDateTime(const text::DateTime& v) {
  // An assigned date always travels as ovDateTime, whatever the declared kind.
  type = ValueType::kDateTime;
  // Any alias such as "ovDate" is dropped because the value now has full date-and-time precision.
  type_name.clear();
  encoded = false;
  // The stored text is the millisecond count from ToDelphiMillis; 2024-05-17 12:00 becomes
  // "3925108800000".
  value = std::to_string(text::ToDelphiMillis(v));
}

void Param::SetBlob(std::string bytes) {
  // A stream keeps its kind; every other kind, text included, becomes a blob and loses its alias.
  if (!IsBlobLike(type)) {
    type = ValueType::kBlob;
    type_name.clear();
  }
  encoded = true;
  value = std::move(bytes);
}

Param* Params::Find(std::string_view name) {
  // Linear scan returning the first match; Add keeps names unique ignoring case, so the first
  // match is the only one.
  for (auto& p : items_) {
    if (wire::EqualsNoCase(p.name, name)) return &p;
  }
  return nullptr;
}

const Param* Params::Find(std::string_view name) const {
  for (const auto& p : items_) {
    if (wire::EqualsNoCase(p.name, name)) return &p;
  }
  return nullptr;
}

Param& Params::Get(std::string_view name) {
  if (Param* p = Find(name)) return *p;
  throw std::out_of_range("Parâmetro " + std::string(name) + " não encontrado");
}

// A replacement keeps the old position in the list. The returned reference can dangle once a later
// push_back reallocates items_.
Param& Params::Add(Param p) {
  if (Param* existing = Find(p.name)) {
    *existing = std::move(p);
    return *existing;
  }
  items_.push_back(std::move(p));
  return items_.back();
}

void Params::MergeDefinitions(const std::vector<ParamDef>& defs) {
  for (const auto& def : defs) {
    // Has also sees entries appended earlier in this loop, so when `defs` repeats a name only its
    // first definition is added.
    if (Has(def.name)) continue;
    Param p;
    p.name = def.name;
    p.direction = def.direction;
    p.encoded = def.encoded;
    p.type = def.type;
    // Defaults never reach blob parameters; a text without a default reads as empty text,
    // other kinds without one stay null.
    if (def.default_value && !IsBlobLike(def.type)) {
      // A blob definition with a default such as "false" still leaves the parameter null.
      p.value = *def.default_value;
    } else if (def.type == ValueType::kString) {
      // Only text gets an empty value without a default; integer, boolean, date and float stay
      // null.
      p.value = std::string();
    }
    items_.push_back(std::move(p));
  }
}

}  // namespace qorm::platform::restdw
