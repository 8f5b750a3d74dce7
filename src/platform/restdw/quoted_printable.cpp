/*
 * Quoted-printable codec. The decoder walks the input once, turning "=XX" into a byte and removing
 * soft breaks. The encoder splits input at LF, drops a CR before it, escapes each line, inserts
 * "=" CRLF soft breaks by output column and ends every line with CRLF. The two are not exact
 * inverses: decoding encoded "a" gives "a" CRLF, and LF line ends come back as CRLF.
 */
#include "platform/restdw/quoted_printable.h"

namespace qorm::platform::restdw {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Printable ASCII from '!' to '~' except '='; space and TAB fall outside this range and are
// handled separately by the encoder.
bool IsSafe(unsigned char c) { return c >= 33 && c <= 126 && c != '='; }

}  // namespace

std::string QuotedPrintableDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '=') {
      out += c;
      ++i;
      continue;
    }
    // Soft break, possibly with trailing blanks before the line end.
    size_t j = i + 1;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    if (j < text.size() && text[j] == '\n') { i = j + 1; continue; }
    if (j + 1 < text.size() && text[j] == '\r' && text[j + 1] == '\n') { i = j + 2; continue; }
    // Two characters must follow "=" for an escape; "=A" at the very end is copied as is.
    if (i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
        continue;
      }
    }
    // A "=" not followed by two hex digits, as in "=G1", is kept literally and the next characters
    // are read normally.
    out += c;
    ++i;
  }
  return out;
}

std::string QuotedPrintableEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8 + 4);
  size_t start = 0;
  while (true) {
    // Input without LF, the empty string included, is one line; "" encodes as a lone CRLF.
    size_t end = bytes.find('\n', start);
    std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Only a CR right before LF is dropped; a CR elsewhere is not safe and becomes "=0D".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      size_t before = out.size();
      if (!IsSafe(c)) {
        // A space or TAB stays literal only when more characters follow on the line; a trailing
        // one is written as "=20" or "=09".
        if ((c == ' ' || c == '\t') && i + 1 < line.size()) {
          out += static_cast<char>(c);
        } else {
          out += '=';
          out += kHex[c >> 4];
          out += kHex[c & 15];
        }
      } else if (column == 0 && c == '.') {
        out += "=2E";
      } else {
        out += static_cast<char>(c);
      }
      // column grows by the output length, 1 or 3; 69 'a' then "=" reaches 72 and breaks after the
      // escape, and exactly 70 'a' breaks right before the line's CRLF.
      column += out.size() - before;
      if (column >= 70) {
        out += "=\r\n";
        column = 0;
      }
    }
    out += "\r\n";
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace qorm::platform::restdw
