#include "platform/restdw/reason_phrase.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/text/utf8.h"

namespace qorm::platform::restdw {
namespace {

constexpr std::string_view kKept = "*@._-$!'() /";

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void AppendUnit(std::string& out, uint32_t unit) {
  char buf[16];
  // %04X gives upper-case hex padded to four digits; a unit is at most 0xFFFF, so six characters
  // plus the terminator fit the buffer.
  std::snprintf(buf, sizeof buf, "\\u%04X", unit);
  out += buf;
}

// Reads exactly four hex digits of either case at `at`; -1 when fewer than four remain or one is
// not hex.
int Hex4(std::string_view s, size_t at) {
  if (at + 4 > s.size()) return -1;
  int v = 0;
  for (size_t k = at; k < at + 4; ++k) {
    const char c = s[k];
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

}  // namespace

std::string EscapeReasonPhrase(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  char previous = 0;
  while (i < utf8.size()) {
    const uint32_t cp = text::NextCodePoint(utf8, i);
    const char c = cp < 0x80 ? static_cast<char>(cp) : 0;
    // previous is 0 after a non-ASCII character, so only an ASCII '<' directly before the slash
    // triggers this.
    if (c == '/' && previous == '<') {
      out += "\\/";
    } else if (c != 0 && (IsAsciiAlnum(c) || kKept.find(c) != std::string_view::npos)) {
      out += c;
    } else if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\b') { out += "\\b";
    } else if (c == '\t') { out += "\\t";
    } else if (c == '\n') { out += "\\n";
    } else if (c == '\f') { out += "\\f";
    } else if (c == '\r') { out += "\\r";
    } else if (cp >= 0x10000) {
      // For U+1F600, v is 0xF600, giving the high unit 0xD83D and the low unit 0xDE00.
      const uint32_t v = cp - 0x10000;
      AppendUnit(out, 0xD800 | (v >> 10));
      AppendUnit(out, 0xDC00 | (v & 0x3FF));
    } else {
      AppendUnit(out, cp);
    }
    previous = c;
  }
  return out;
}

std::string UnescapeReasonPhrase(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash as the last character has nothing to escape and is copied as is.
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char e = text[++i];
    switch (e) {
      case 'b': out += '\b'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'f': out += '\f'; break;
      case 'r': out += '\r'; break;
      case 'u': {
        int unit = Hex4(text, i + 1);
        if (unit < 0) { out += "\\u"; break; }
        i += 4;
        uint32_t cp = static_cast<uint32_t>(unit);
        if (cp >= 0xD800 && cp <= 0xDBFF && text.substr(i + 1, 2) == "\\u") {
          const int low = Hex4(text, i + 3);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
            i += 6;
          }
        }
        text::AppendUtf8(out, cp);
        break;
      }
      default: out += e;  // \\ \" \/ and anything unknown
    }
  }
  return out;
}

}  // namespace qorm::platform::restdw
