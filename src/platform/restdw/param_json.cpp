/*
 * Converts one parameter to and from the client's one-object JSON form. The object holds
 * ObjectType, Direction, Encoded and ValueType keys plus one key named after the parameter that
 * holds its value. Encoding builds the text by hand so key order and spacing stay fixed. Decoding
 * parses with nlohmann::ordered_json, folds the many ValueType names onto a few kinds, and turns
 * each value into one text form per kind. Dates become millisecond counts and floats use dots.
 * EscapeWireText is the shared string escaper and also escapes '/'.
 */
#include "platform/restdw/param_json.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/restdw/wire_date.h"
#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

using Json = nlohmann::ordered_json;

struct TypeAlias {
  std::string_view name;
  ValueType type;
};

// Every ValueType text the library writes, folded onto the kinds this server handles.
constexpr TypeAlias kTypeAliases[] = {
    {"ovString", ValueType::kString},     {"ovWideString", ValueType::kString},
    {"ovFixedChar", ValueType::kString},  {"ovFixedWideChar", ValueType::kString},
    {"ovGuid", ValueType::kString},       {"ovInteger", ValueType::kInteger},
    {"ovSmallint", ValueType::kInteger},  {"ovLargeint", ValueType::kInteger},
    {"ovWord", ValueType::kInteger},      {"ovShortint", ValueType::kInteger},
    {"ovByte", ValueType::kInteger},      {"ovLongWord", ValueType::kInteger},
    {"ovAutoInc", ValueType::kInteger},   {"ovBoolean", ValueType::kBoolean},
    {"ovDateTime", ValueType::kDateTime}, {"ovDate", ValueType::kDateTime},
    {"ovTime", ValueType::kDateTime},     {"ovTimeStamp", ValueType::kDateTime},
    {"ovTimeStampOffset", ValueType::kDateTime}, {"ovOraTimeStamp", ValueType::kDateTime},
    {"ovFloat", ValueType::kFloat},       {"ovCurrency", ValueType::kFloat},
    {"ovBCD", ValueType::kFloat},         {"ovFMTBcd", ValueType::kFloat},
    {"ovExtended", ValueType::kFloat},    {"ovSingle", ValueType::kFloat},
    {"ovBlob", ValueType::kBlob},         {"ovStream", ValueType::kStream},
    {"ovBytes", ValueType::kBlob},        {"ovVarBytes", ValueType::kBlob},
    {"ovGraphic", ValueType::kBlob},      {"ovMemo", ValueType::kBlob},
    {"ovWideMemo", ValueType::kBlob},     {"ovFmtMemo", ValueType::kBlob},
    {"ovOraBlob", ValueType::kBlob},      {"ovOraClob", ValueType::kBlob},
};

std::pair<ValueType, std::string> ReadType(std::string_view name) {
  for (const auto& alias : kTypeAliases) {
    if (wire::EqualsNoCase(alias.name, name)) {
      // When the matched table name is not ValueTypeName of its kind, it is kept. So "ovMemo"
      // reads as a blob but is written back as "ovMemo"; a name equal to its kind's name leaves
      // type_name empty.
      std::string keep = alias.name == ValueTypeName(alias.type) ? "" : std::string(alias.name);
      return {alias.type, keep};
    }
  }
  // Unknown names read as strings but keep their text, so they are echoed unchanged.
  return {ValueType::kString, std::string(name)};
}

Direction ReadDirection(std::string_view name) {
  if (wire::EqualsNoCase(name, "odIN")) return Direction::kIn;
  if (wire::EqualsNoCase(name, "odINOUT")) return Direction::kInOut;
  return Direction::kOut;  // the library reads anything else as odOUT
}

std::string ScalarText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  // Other values use their JSON text, e.g. 12 gives "12" and 1.5 gives "1.5".
  return v.dump();
}

bool IsInteger(std::string_view s) {
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string DecodeBase64OrKeep(const std::string& text) {
  auto bytes = wire::Base64Decode(text);
  // Text that is not valid Base64 is kept as it is rather than rejected.
  return bytes ? std::move(*bytes) : text;
}

std::optional<std::string> ReadValue(const Json& v, ValueType type, bool encoded) {
  if (v.is_null()) {
    // A text parameter received as null reads (and is echoed) as empty text.
    if (type == ValueType::kString) return std::string();
    // Other kinds stay without a value, which ValueToken writes back as null.
    return std::nullopt;
  }
  switch (type) {
    case ValueType::kString:
      // An encoded string is Base64-decoded and then converted by BytesToText; an unencoded or
      // non-string value uses its scalar text.
      if (encoded && v.is_string()) return wire::BytesToText(DecodeBase64OrKeep(v.get<std::string>()));
      return ScalarText(v);
    case ValueType::kInteger: {
      // A JSON true or false sent for an integer becomes "1" or "0".
      if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
      return std::string(wire::Trim(ScalarText(v)));
    }
    case ValueType::kBoolean: {
      if (v.is_number()) return v.get<double>() != 0 ? "true" : "false";
      const std::string text(wire::Trim(ScalarText(v)));
      // A nonzero number is true; text is true only for "true" in any case or "1", so "yes" reads
      // as false.
      return wire::EqualsNoCase(text, "true") || text == "1" ? "true" : "false";
    }
    case ValueType::kDateTime: {
      const std::string text(wire::Trim(ScalarText(v)));
      if (text.empty()) return std::nullopt;
      auto ms = wire::WireDateToDelphiMillis(text);
      // A date that parses becomes its millisecond count; one that does not keeps its trimmed
      // text, and empty text means no value.
      return ms ? std::to_string(*ms) : text;
    }
    case ValueType::kFloat: {
      std::string text(wire::Trim(ScalarText(v)));
      for (auto& c : text) {
        // 'D', 'd' and ',' all become '.', so "3D14" and "3,14" both read as "3.14"; ValueToken
        // turns '.' and ',' back into 'D'.
        if (c == 'D' || c == 'd' || c == ',') c = '.';
      }
      return text;
    }
    case ValueType::kBlob:
    case ValueType::kStream:
      if (encoded && v.is_string()) return DecodeBase64OrKeep(v.get<std::string>());
      return ScalarText(v);
  }
  return ScalarText(v);
}

std::string ValueToken(const Param& p) {
  // A parameter without a value is null for every type.
  if (!p.value) return "null";
  const std::string& v = *p.value;
  switch (p.type) {
    case ValueType::kString:
    case ValueType::kBlob:
    case ValueType::kStream:
      // Encoded parameters go out as quoted Base64, the others as quoted escaped text.
      return "\"" + (p.encoded ? wire::Base64Encode(v) : EscapeWireText(v)) + "\"";
    case ValueType::kInteger: {
      const std::string_view t = wire::Trim(v);
      // After trimming, the text must be digits with an optional sign, or null is sent. A leading
      // '+' is dropped, so " +42 " goes out as 42, unquoted.
      if (!IsInteger(t)) return "null";
      return std::string(t.front() == '+' ? t.substr(1) : t);
    }
    case ValueType::kBoolean:
      return p.AsBoolean() ? "true" : "false";
    case ValueType::kDateTime: {
      auto ms = wire::WireDateToDelphiMillis(v);
      // Dates go out as quoted millisecond counts, or null when the text does not parse.
      return ms ? "\"" + std::to_string(*ms) + "\"" : "null";
    }
    case ValueType::kFloat: {
      std::string t(wire::Trim(v));
      for (auto& c : t) {
        if (c == '.' || c == ',') c = 'D';
      }
      return "\"" + EscapeWireText(t) + "\"";
    }
  }
  return "null";
}

}  // namespace

std::string EscapeWireText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '/': out += "\\/"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string EncodeParamJson(const Param& p) {
  std::string out = "{\"ObjectType\":\"toParam\", \"Direction\":\"";
  out += DirectionName(p.direction);
  out += "\", \"Encoded\":\"";
  out += p.encoded ? "true" : "false";
  out += "\", \"ValueType\":\"";
  // A type name kept by ReadType wins over the kind's name, so aliases survive a round trip.
  out += p.type_name.empty() ? std::string(ValueTypeName(p.type)) : p.type_name;
  out += "\", \"";
  // The key is the upper-cased, escaped name, so id is written as ID.
  out += EscapeWireText(wire::ToUpper(p.name));
  out += "\":";
  out += ValueToken(p);
  out += '}';
  return out;
}

std::optional<Param> DecodeParamJson(std::string_view text) {
  text = wire::Trim(text);
  if (text.empty() || text.front() != '{') return std::nullopt;
  Json obj = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // The first key must be ObjectType in any case; any other object is not taken as a parameter.
  if (!obj.is_object() || obj.empty() || !wire::EqualsNoCase(obj.begin().key(), "ObjectType")) {
    return std::nullopt;
  }
  Param p;
  const Json* value = nullptr;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    if (wire::EqualsNoCase(key, "ObjectType")) continue;
    if (wire::EqualsNoCase(key, "Direction")) {
      p.direction = ReadDirection(ScalarText(it.value()));
    } else if (wire::EqualsNoCase(key, "Encoded")) {
      p.encoded = wire::EqualsNoCase(wire::Trim(ScalarText(it.value())), "true");
    } else if (wire::EqualsNoCase(key, "ValueType")) {
      std::tie(p.type, p.type_name) = ReadType(ScalarText(it.value()));
    } else if (value == nullptr) {
      p.name = key;
      value = &it.value();
    }
  }
  // Without a value key, or with an empty key as the name, the text is not a parameter.
  if (value == nullptr || p.name.empty()) return std::nullopt;
  p.value = ReadValue(*value, p.type, p.encoded);
  return p;
}

}  // namespace qorm::platform::restdw
