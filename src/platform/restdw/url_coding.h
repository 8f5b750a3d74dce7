#pragma once
// Query strings and url-encoded form bodies. In the query a '+' stays a plus (web clients put
// raw Base64 there); in a form body it is a space, as standard form decoding does.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorm::platform::restdw {

using NameValues = std::vector<std::pair<std::string, std::string>>;

// %XX decoded; '+' becomes a space only when `plus_is_space`. Bytes as decoded (not yet text).
std::string PercentDecode(std::string_view s, bool plus_is_space);
// Everything but unreserved characters (A-Z a-z 0-9 - . _ ~) as %XX.
std::string PercentEncode(std::string_view s);
// Splits at '&' and '=' first, then decodes names and values; empty names are skipped.
NameValues ParseUrlPairs(std::string_view s, bool plus_is_space);

}  // namespace qorm::platform::restdw
