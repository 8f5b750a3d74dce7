/*
 * Decodes an HttpRequestData into a DecodedRequest: the path is split into percent-decoded
 * segments, control fields are written into the request's flags and strings, and everything else
 * becomes entries in params. DecodeRequest fixes the order of sources: control headers and
 * Authorization first, then query items, then the body (multipart parts, a url-encoded form, or
 * any other body as one UNDEFINED param), and last the remaining headers as upper-cased params.
 * Every control field goes through ApplyControl, which overwrites, so a later source wins. Headers
 * and multipart parts match control names by substring. Query and form items match only by exact
 * name and are also kept as params.
 */
#include "platform/restdw/request_decoding.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/restdw/multipart.h"
#include "platform/restdw/param_json.h"
#include "platform/restdw/url_coding.h"
#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

// Each control field the protocol knows; ApplyControl reads three of them (encode strings, binary
// compatible, connection defs) and ignores their values.
enum class Control {
  kWelcome, kAccessTag, kServerEventName, kCompression, kAsync, kEncodeStrings,
  kBinaryRequest, kBinaryCompatible, kUseCript, kConnectionDefs,
};

struct ControlName {
  std::string_view name;
  Control control;
};

// Scanned in this order, so when a header or part name contains more than one control name, the
// earlier entry wins.
constexpr ControlName kControls[] = {
    {"dwwelcomemessage", Control::kWelcome},
    {"dwaccesstag", Control::kAccessTag},
    {"dwservereventname", Control::kServerEventName},
    {"datacompression", Control::kCompression},
    {"dwassyncexec", Control::kAsync},
    {"dwencodestrings", Control::kEncodeStrings},
    {"binaryrequest", Control::kBinaryRequest},
    {"binarycompatiblemode", Control::kBinaryCompatible},
    {"dwusecript", Control::kUseCript},
    {"dwconnectiondefs", Control::kConnectionDefs},
};

// Multipart parts and headers are control fields when their name contains a control name.
std::optional<Control> ControlInName(std::string_view name) {
  // Case-insensitive substring test, so a header named "X-DwAccessTag" maps to kAccessTag.
  for (const auto& c : kControls) {
    if (wire::ContainsNoCase(name, c.name)) return c.control;
  }
  return std::nullopt;
}

// Query and form items only when the name is exactly a control name.
std::optional<Control> ControlNamed(std::string_view name) {
  for (const auto& c : kControls) {
    if (wire::EqualsNoCase(name, c.name)) return c.control;
  }
  return std::nullopt;
}

// Only "true" in any letter case, after trimming, counts; "1" or "yes" give false.
bool IsTrue(std::string_view v) { return wire::EqualsNoCase(wire::Trim(v), "true"); }

// Empty only when Base64 decoding fails; decoded bytes are then converted to text without a UTF-8
// check.
std::optional<std::string> DecodeBase64Text(std::string_view v) {
  auto bytes = wire::Base64Decode(wire::Trim(v));
  if (!bytes) return std::nullopt;
  return wire::BytesToText(*bytes);
}

// The group carried by dwservereventname: the JSON carrier of the Delphi client (its value
// Base64 when Encoded), or Base64 of the name, or the plain name.
std::vector<std::string> GroupNames(std::string_view value) {
  value = wire::Trim(value);
  std::vector<std::string> names;
  // The JSON carrier is tried only when the trimmed value starts with '{'. parse is called with
  // exceptions off, so invalid JSON gives a non-object and falls through to the Base64 and plain
  // handling below.
  if (!value.empty() && value.front() == '{') {
    auto obj = nlohmann::ordered_json::parse(value.begin(), value.end(), nullptr, false);
    if (obj.is_object()) {
      bool encoded = false;
      std::optional<std::string> carried;
      // Keys match case-insensitively; if a key repeats, its last occurrence wins. Encoded may be
      // the string "true" or the boolean true.
      for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (wire::EqualsNoCase(it.key(), "Encoded")) {
          encoded = it.value().is_string() ? IsTrue(it.value().get<std::string>()) : it.value() == true;
        } else if (wire::EqualsNoCase(it.key(), "dwservereventname") && it.value().is_string()) {
          carried = it.value().get<std::string>();
        }
      }
      // With Encoded set and a carried value B that decodes to N, the result is {N, B}; otherwise
      // it is {B}. An object without a string dwservereventname yields an empty list.
      if (carried) {
        if (encoded) {
          if (auto decoded = DecodeBase64Text(*carried)) names.push_back(*decoded);
        }
        names.push_back(*carried);
      }
      return names;
    }
  }
  // The decoded form is put first only when it is non-empty valid UTF-8, which filters out plain
  // names that happen to decode as Base64. The value as sent is always appended last.
  if (auto decoded = DecodeBase64Text(value); decoded && !decoded->empty() && wire::IsValidUtf8(*decoded)) {
    names.push_back(*decoded);
  }
  names.emplace_back(value);
  return names;
}

// Assigns rather than merges, so each call replaces what an earlier source set; DecodeRequest's
// call order depends on this.
void ApplyControl(DecodedRequest& out, Control control, std::string_view value) {
  switch (control) {
    case Control::kWelcome:
      // A welcome message that is not Base64 is kept as sent rather than dropped: it names
      // the database, and an empty one would silently mean the default database.
      out.welcome_message = DecodeBase64Text(value).value_or(std::string(wire::Trim(value)));
      break;
    case Control::kAccessTag:
      // Unlike the welcome message, a tag that is not Base64 becomes "" instead of being kept.
      out.access_tag = DecodeBase64Text(value).value_or("");
      break;
    case Control::kServerEventName:
      out.group_names = GroupNames(value);
      break;
    case Control::kCompression: out.compression = IsTrue(value); break;
    case Control::kAsync: out.async_exec = IsTrue(value); break;
    case Control::kBinaryRequest: out.binary_request = IsTrue(value); break;
    case Control::kUseCript: out.encrypted = IsTrue(value); break;
    case Control::kEncodeStrings:
    case Control::kBinaryCompatible:
    case Control::kConnectionDefs:
      break;  // only meaningful to the database pooler
  }
}

// Every param built here is an input string with plain set and encoded cleared.
Param PlainParam(std::string name, std::string value) {
  Param p;
  p.name = std::move(name);
  p.direction = Direction::kIn;
  p.type = ValueType::kString;
  p.encoded = false;
  p.plain = true;
  p.value = std::move(value);
  return p;
}

// Names are only converted to text and keep their spacing, while values are trimmed. A control
// item is applied and also added as a param, so it appears in both places.
void AddUrlItems(DecodedRequest& out, const NameValues& items) {
  for (const auto& [raw_name, raw_value] : items) {
    std::string name = wire::BytesToText(raw_name);
    std::string value(wire::Trim(wire::BytesToText(raw_value)));
    if (auto control = ControlNamed(name)) ApplyControl(out, *control, value);
    out.params.Add(PlainParam(std::move(name), std::move(value)));
  }
}

// Parts without a name are skipped. Control parts are consumed and never become params.
void AddParts(DecodedRequest& out, const std::vector<FormPart>& parts) {
  for (const auto& part : parts) {
    if (part.name.empty()) continue;
    std::string text = wire::BytesToText(part.body);
    if (auto control = ControlInName(part.name)) {
      ApplyControl(out, *control, text);
      continue;
    }
    // A part whose body DecodeParamJson accepts is added as that decoded param instead of a plain
    // one.
    if (auto p = DecodeParamJson(text)) {
      out.params.Add(std::move(*p));
      continue;
    }
    std::string value;
    // CR and LF are removed anywhere in the trimmed text, not only at the ends: "a\r\nb" becomes
    // "ab".
    for (char c : wire::Trim(text)) {
      if (c != '\r' && c != '\n') value += c;
    }
    out.params.Add(PlainParam(part.name, std::move(value)));
  }
}

// The PUT quirk: a multipart body labelled as a url-encoded form, without boundary.
bool LooksLikeMultipart(std::string_view body) {
  // Accepted only when the first line yields a boundary with no '=' or '&' (which a url-encoded
  // pair would contain) and "Content-Disposition" appears in the first 4096 bytes.
  const std::string boundary = BoundaryFromFirstLine(body);
  return !boundary.empty() && boundary.find_first_of("=&") == std::string::npos &&
         wire::ContainsNoCase(body.substr(0, 4096), "Content-Disposition");
}

void DecodeBody(DecodedRequest& out, const HttpRequestData& request) {
  const std::string content_type = request.Header("Content-Type");
  const std::string& body = request.body;
  if (wire::StartsWithNoCase(content_type, "multipart/")) {
    // A multipart type without a boundary parameter falls back to the body's first line.
    std::string boundary = HeaderParam(content_type, "boundary").value_or("");
    if (boundary.empty()) boundary = BoundaryFromFirstLine(body);
    AddParts(out, ParseMultipart(body, boundary));
  } else if (wire::StartsWithNoCase(content_type, "application/x-www-form-urlencoded")) {
    if (LooksLikeMultipart(body)) {
      AddParts(out, ParseMultipart(body, BoundaryFromFirstLine(body)));
    } else {
      // Form bodies treat '+' as a space, unlike the query string.
      AddUrlItems(out, ParseUrlPairs(body, /*plus_is_space=*/true));
    }
  } else if (!body.empty()) {
    // Any other content type with a non-empty body is passed whole as one param named UNDEFINED.
    out.params.Add(PlainParam("UNDEFINED", wire::BytesToText(body)));
  }
}

void ReadCredentials(DecodedRequest& out, std::string_view authorization) {
  authorization = wire::Trim(authorization);
  if (!wire::StartsWithNoCase(authorization, "Basic ")) return;
  // Six is the length of "Basic ". A header that fails Base64 decoding leaves has_credentials
  // false.
  auto decoded = wire::Base64Decode(wire::Trim(authorization.substr(6)));
  if (!decoded) return;
  const std::string text = wire::BytesToText(*decoded);
  // The split is at the first colon, so the password may contain colons. Without a colon, the
  // whole text is the user and the password is "".
  const size_t colon = text.find(':');
  out.has_credentials = true;
  out.user = text.substr(0, colon);
  out.password = colon == std::string::npos ? "" : text.substr(colon + 1);
}

}  // namespace

// Linear scan; with repeated headers only the first is returned.
std::string HttpRequestData::Header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (wire::EqualsNoCase(n, name)) return v;
  }
  return "";
}

DecodedRequest DecodeRequest(const HttpRequestData& request) {
  DecodedRequest out;
  // The path is everything before the first '?'. Splitting on '/' drops empty segments, so
  // "/a//b/" gives {"a", "b"}.
  const size_t q = request.uri.find('?');
  out.path = request.uri.substr(0, q);
  std::string_view rest = out.path;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view seg = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (!seg.empty()) out.segments.push_back(wire::BytesToText(PercentDecode(seg, false)));
  }

  // Control fields in headers first, so the body and the query may override them.
  for (const auto& [name, value] : request.headers) {
    // A control header is also reached again in the last loop, which skips it, so it never becomes
    // a param.
    if (auto control = ControlInName(name)) ApplyControl(out, *control, value);
    // With several Authorization headers, each valid Basic one overwrites the previous
    // credentials.
    if (wire::EqualsNoCase(name, "Authorization")) ReadCredentials(out, value);
  }
  if (q != std::string::npos) {
    // The query string keeps '+' literal (plus_is_space false).
    AddUrlItems(out, ParseUrlPairs(std::string_view(request.uri).substr(q + 1), /*plus_is_space=*/false));
  }
  DecodeBody(out, request);
  // Runs after the body so that a query or body param with the header's name takes precedence. The
  // Has check uses the name as sent, while the added param is upper-cased.
  for (const auto& [name, value] : request.headers) {
    if (ControlInName(name) || out.params.Has(name)) continue;
    out.params.Add(PlainParam(wire::ToUpper(name), wire::BytesToText(value)));
  }
  return out;
}

}  // namespace qorm::platform::restdw
