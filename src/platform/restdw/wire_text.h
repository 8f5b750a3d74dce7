#pragma once
// The text layer's helpers in the shapes the wire code needs, plus the Delphi client's 8-bit
// character mapping.

#include <optional>
#include <string>
#include <string_view>

namespace qorm::platform::restdw::wire {

std::string Base64Encode(std::string_view bytes);
// The text layer's lenient decoding; nullopt instead of an exception when it is not Base64.
std::optional<std::string> Base64Decode(std::string_view text);

bool IsValidUtf8(std::string_view bytes);
// Received bytes: UTF-8 when valid, else the 8-bit code page (Latin-1 for every byte the
// Delphi client can produce; Windows-1252 for 0x80-0x9F).
std::string BytesToText(std::string_view bytes);
// The Delphi client's 8-bit mapping: characters beyond Latin-1 become '?'.
std::string Utf8ToLatin1(std::string_view utf8);

std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view haystack, std::string_view needle);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
std::string_view Trim(std::string_view s);

}  // namespace qorm::platform::restdw::wire
