/*
 * Decodes and checks UTF-8 through SequenceLength, which reads one sequence at a position and
 * returns its length, or 0 when the sequence is invalid. IsValidUtf8 walks the whole text with it,
 * while NextCodePoint takes one step and falls back to a single raw byte. AppendUtf8 is the
 * encoding side.
 */
#include "platform/text/utf8.h"

#include <string>

namespace qorm::platform::text {
namespace {

// Length of the valid sequence at `pos`, or 0.
size_t SequenceLength(std::string_view s, size_t pos, char32_t* code_point) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  // There is no bounds check here: pos must be less than s.size().
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    *code_point = b0;
    return 1;
  }
  size_t len;
  char32_t cp, min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid rather than read past the end.
  if (pos + len > s.size()) return 0;
  for (size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Example: C0 80 decodes to 0, below the two-byte minimum of 0x80, so this overlong form is
  // refused.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  *code_point = cp;
  return len;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    char32_t cp;
    const size_t len = SequenceLength(bytes, pos, &cp);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

char32_t NextCodePoint(std::string_view text, size_t& pos) {
  char32_t cp;
  const size_t len = SequenceLength(text, pos, &cp);
  // pos must be below text.size(). The raw byte is returned so that callers can keep it.
  if (len == 0) return static_cast<unsigned char>(text[pos++]);
  pos += len;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Example: U+00E7 gives 0xC0|3 = 0xC3, then 0x80|0x27 = 0xA7.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace qorm::platform::text
