/*
 * Upper-cases UTF-8 text one code point at a time with NextCodePoint. When a code point has no
 * upper form, its original bytes are copied; when it has one, AppendUtf8 encodes the new code
 * point.
 */
#include "platform/text/upper_case.h"

#include "platform/text/utf8.h"

namespace qorm::platform::text {
namespace {

char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // ß (0xDF) and µ (0xB5) lie outside this range and stay unchanged.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ, except ÷
  switch (c) {
    case 0xFF: return 0x178;   // ÿ
    case 0x153: return 0x152;  // œ
    case 0x161: return 0x160;  // š
    case 0x17E: return 0x17D;  // ž
    default: return c;
  }
}

}  // namespace

std::string UpperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t start = pos;
    const char32_t c = NextCodePoint(utf8, pos);
    const char32_t upper = UpperOf(c);
    // NextCodePoint returns an invalid byte as its own value, so a stray 0xE1 would look like á. A
    // one-byte step at 0x80 or above is kept raw, so "a\xE1b" becomes "A\xE1B".
    const bool single_invalid_byte = pos - start == 1 && c >= 0x80;
    if (upper == c || single_invalid_byte) {
      out.append(utf8.substr(start, pos - start));
    } else {
      AppendUtf8(out, upper);
    }
  }
  return out;
}

}  // namespace qorm::platform::text
