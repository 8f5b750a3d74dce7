#pragma once
// One parameter as it travels: the five-member JSON object
// {"ObjectType":"toParam", "Direction":"odIN", "Encoded":"true", "ValueType":"ovString", "NAME":value}
// Clients read it by position, so the writer keeps that exact layout.

#include <optional>
#include <string>
#include <string_view>

#include "platform/restdw/params.h"

namespace qorm::platform::restdw {

// The parameter JSON of `p`, name upper-cased.
std::string EncodeParamJson(const Param& p);

// Reads a parameter object (UTF-8 text). nullopt when the text is not a JSON object whose first
// member is "ObjectType". Encoded text and blobs come back decoded, dates as 1899 milliseconds,
// floats with a decimal point.
std::optional<Param> DecodeParamJson(std::string_view text);

// Escaping of non-encoded text values: \ " / BS TAB LF FF CR, other control characters as \u00XX.
std::string EscapeWireText(std::string_view text);

}  // namespace qorm::platform::restdw
