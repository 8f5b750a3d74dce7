/*
 * Percent-decodes and percent-encodes URL text, and splits query strings or form bodies into
 * ordered name/value pairs. ParseUrlPairs splits on '&' and '=' before it calls PercentDecode, so
 * an encoded '&' or '=' inside a name or value never splits it. The caller's plus_is_space choice
 * passes straight through to each decode.
 */
#include "platform/restdw/url_coding.h"

namespace qorm::platform::restdw {
namespace {

// Gives the value 0-15 of one hex digit in either case, or -1 so the caller can reject the escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string PercentDecode(std::string_view s, bool plus_is_space) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // A '%' needs two hex digits after it. Otherwise it is copied as is, even at the very end of
    // the text, so "%zz" stays literal.
    if (c == '%' && i + 2 < s.size()) {
      const int hi = HexValue(s[i + 1]);
      const int lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += (c == '+' && plus_is_space) ? ' ' : c;
  }
  return out;
}

std::string PercentEncode(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Only unreserved characters pass through. Bytes are compared unsigned, so each UTF-8 byte is
    // escaped, and a space becomes %20.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

NameValues ParseUrlPairs(std::string_view s, bool plus_is_space) {
  NameValues out;
  while (!s.empty()) {
    const size_t amp = s.find('&');
    const std::string_view item = s.substr(0, amp);
    s = amp == std::string_view::npos ? std::string_view() : s.substr(amp + 1);
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    std::string name = PercentDecode(item.substr(0, eq), plus_is_space);
    // An item whose name decodes empty, as in "=x", is dropped. An item with no '=' keeps its name
    // with an empty value.
    if (name.empty()) continue;
    std::string value = eq == std::string_view::npos ? std::string() : PercentDecode(item.substr(eq + 1), plus_is_space);
    out.emplace_back(std::move(name), std::move(value));
  }
  return out;
}

}  // namespace qorm::platform::restdw
