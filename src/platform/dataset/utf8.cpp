/*
 * UTF-8 helpers for the dataset code. NextCodePoint decodes one strictly valid code point.
 * Utf16Length and CodePointCount walk a string with it and throw std::invalid_argument at the
 * first bad sequence. NormaliseCesu8 rewrites six-byte surrogate-pair encodings into four-byte
 * UTF-8 and copies every other byte unchanged.
 */
#include "platform/dataset/utf8.h"

#include "platform/text/utf8.h"

#include <stdexcept>

namespace qorm::platform::dataset {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// On failure pos and cp are left untouched, so the caller still knows where the bad sequence
// starts.
bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp) {
  if (pos >= s.size()) return false;
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    cp = b0;
    ++pos;
    return true;
  }
  int length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, value = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, value = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, value = b0 & 0x07, minimum = 0x10000;
  } else {
    return false;
  }
  if (pos + static_cast<size_t>(length) > s.size()) return false;
  for (int i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
    if (!IsContinuation(b)) return false;
    value = (value << 6) | (b & 0x3F);
  }
  // Overlong forms, values past 0x10FFFF and encoded surrogates are refused. For example, C0 80
  // decodes to 0, which is below the two-byte minimum 0x80.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  cp = value;
  pos += static_cast<size_t>(length);
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) { text::AppendUtf8(out, cp); }

std::string NormaliseCesu8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    // Example: ED A0 BD ED B8 80 yields high 0xD83D and low 0xDE00, which combine to 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate does not match and is copied byte by
    // byte.
    if (byte(i) == 0xED && i + 6 <= s.size() && byte(i + 1) >= 0xA0 &&
        byte(i + 1) <= 0xAF && IsContinuation(byte(i + 2)) && byte(i + 3) == 0xED &&
        byte(i + 4) >= 0xB0 && byte(i + 4) <= 0xBF && IsContinuation(byte(i + 5))) {
      const char32_t high = 0xD000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
      const char32_t low = 0xD000 | ((byte(i + 4) & 0x3F) << 6) | (byte(i + 5) & 0x3F);
      AppendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
      i += 6;
    } else {
      out += s[i++];
    }
  }
  return out;
}

size_t Utf16Length(std::string_view s) {
  size_t pos = 0;
  size_t units = 0;
  char32_t cp = 0;
  while (pos < s.size()) {
    if (!NextCodePoint(s, pos, cp)) throw std::invalid_argument("text is not valid UTF-8");
    // Code points from 0x10000 up need a surrogate pair, hence two units.
    units += cp >= 0x10000 ? 2 : 1;
  }
  return units;
}

size_t CodePointCount(std::string_view s) {
  size_t pos = 0;
  size_t count = 0;
  char32_t cp = 0;
  while (pos < s.size()) {
    if (!NextCodePoint(s, pos, cp)) throw std::invalid_argument("text is not valid UTF-8");
    ++count;
  }
  return count;
}

}  // namespace qorm::platform::dataset
