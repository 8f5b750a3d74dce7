/*
 * Adapts the text layer for the wire code. Most functions forward directly, Base64Decode turns the
 * decoder's invalid_argument into nullopt, and Utf8ToLatin1 and ContainsNoCase are implemented
 * here.
 */
#include "platform/restdw/wire_text.h"

#include <stdexcept>

#include "platform/text/ascii_case.h"
#include "platform/text/base64.h"
#include "platform/text/trim.h"
#include "platform/text/utf8.h"
#include "platform/text/windows1252.h"

namespace qorm::platform::restdw::wire {

std::string Base64Encode(std::string_view bytes) { return text::Base64Encode(bytes); }

std::optional<std::string> Base64Decode(std::string_view text) {
  try {
    return text::Base64Decode(text);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

bool IsValidUtf8(std::string_view bytes) { return text::IsValidUtf8(bytes); }

std::string BytesToText(std::string_view bytes) { return text::DecodeUnknownText(bytes); }

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // NextCodePoint advances i past each decoded character, which is what ends the loop. A code
    // point up to 0xFF becomes the one byte of equal value, and anything beyond becomes '?'.
    const char32_t cp = text::NextCodePoint(utf8, i);
    out += cp <= 0xFF ? static_cast<char>(cp) : '?';
  }
  return out;
}

std::string ToUpper(std::string_view s) { return text::AsciiUpperCase(s); }
std::string ToLower(std::string_view s) { return text::AsciiLowerCase(s); }
bool EqualsNoCase(std::string_view a, std::string_view b) { return text::EqualsIgnoreCase(a, b); }
bool StartsWithNoCase(std::string_view s, std::string_view prefix) { return text::StartsWithIgnoreCase(s, prefix); }

bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
  // Tries every start offset with a case-insensitive compare, so the cost grows with both lengths.
  // An empty needle matches at offset 0, and a needle longer than the haystack returns false.
  for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    if (text::EqualsIgnoreCase(haystack.substr(i, needle.size()), needle)) return true;
  }
  return false;
}

std::string_view Trim(std::string_view s) { return text::Trim(s); }

}  // namespace qorm::platform::restdw::wire
