/*
 * Writes and reads the reply envelope by joining strings by hand, so the bytes match what clients
 * search for. Parsing cuts RESULT out at the marker text and parses only the PARAMS part as JSON.
 */
#include "platform/restdw/envelope.h"

#include <nlohmann/json.hpp>

#include "platform/restdw/param_json.h"
#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

constexpr std::string_view kResultMarker = ", \"RESULT\":[";

}  // namespace

std::string ResultToken(std::string_view result) {
  if (result.empty()) return std::string(kReplyOk);
  const std::string_view t = wire::Trim(result);
  // The trimmed text is only tested; the original is returned, so "  [1,2] " stays as it is while
  // abc becomes "abc" in quotes.
  if (t.size() >= 2 && ((t.front() == '{' && t.back() == '}') || (t.front() == '[' && t.back() == ']'))) {
    return std::string(result);
  }
  return "\"" + EscapeWireText(result) + "\"";
}

std::string BuildEnvelope(const Params& params, std::string_view result) {
  std::string out = "{\"PARAMS\":[";
  bool first = true;
  for (const auto& p : params.items()) {
    // In parameters are never echoed; out and in/out ones are.
    if (p.direction == Direction::kIn) continue;
    if (!first) out += ", ";
    out += EncodeParamJson(p);
    first = false;
  }
  // With nothing to echo, the array holds a single null: {"PARAMS":[null], ...
  if (first) out += "null";
  out += ']';
  out += kResultMarker;
  out += ResultToken(result);
  out += "]}";
  return out;
}

std::optional<Envelope> ParseEnvelope(std::string_view text) {
  if (text.substr(0, 11) != "{\"PARAMS\":[") return std::nullopt;
  const size_t marker = text.find(kResultMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  Envelope env;
  std::string_view result = text.substr(marker + kResultMarker.size());
  // RESULT is everything after the marker minus one final "]}", so it is never parsed and may hold
  // any brackets.
  if (result.size() >= 2 && result.substr(result.size() - 2) == "]}") result.remove_suffix(2);
  env.result = std::string(result);
  // As the client does: the text up to the marker with an empty RESULT is plain JSON.
  const std::string head = std::string(text.substr(0, marker + kResultMarker.size())) + "]}";
  auto doc = nlohmann::ordered_json::parse(head, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object() || !doc.contains("PARAMS") || !doc["PARAMS"].is_array()) return std::nullopt;
  for (const auto& item : doc["PARAMS"]) {
    // Null items, such as the one BuildEnvelope writes for an empty list, are skipped; any item
    // that fails to decode rejects the whole envelope.
    if (item.is_null()) continue;
    auto p = DecodeParamJson(item.dump());
    if (!p) return std::nullopt;
    env.params.Add(std::move(*p));
  }
  return env;
}

}  // namespace qorm::platform::restdw
