/*
 * Small text helpers that work on UTF-8 strings: keeping only the ASCII digits, replacing the last
 * whole character, and quoting a date for Firebird SQL.
 */
#include "frame/routines/text_routines.h"

#include "platform/text/utf8.h"

namespace qorm::frame::routines {
namespace {

// Start of the last UTF-8 character (a stray byte counts as one character).
size_t LastCharacterStart(std::string_view text) {
  size_t start = 0;
  // Walks code point by code point, keeping where the latest one began. For "maçã" (6 bytes) it
  // returns 4, the start of "ã".
  for (size_t pos = 0; pos < text.size();) {
    start = pos;
    platform::text::NextCodePoint(text, pos);
  }
  return start;
}

}  // namespace

std::string SomenteDigitos(std::string_view texto) {
  std::string out;
  for (char c : texto) {
    // Only ASCII '0' to '9' pass. The bytes of a multibyte character such as "²" never fall in
    // that range.
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

std::string TrocaUltimoCaractere(std::string_view texto, std::string_view antigo, std::string_view novo,
                                 bool so_se_antigo) {
  // With empty text, `last` is 0, so without so_se_antigo the result is just `novo`.
  const size_t last = texto.empty() ? 0 : LastCharacterStart(texto);
  if (so_se_antigo && (texto.empty() || texto.substr(last) != antigo)) return std::string(texto);
  return std::string(texto.substr(0, last)) + std::string(novo);
}

std::string DataSQL(const platform::text::Date& data) {
  std::string text = platform::text::FormatDateBR(data);
  for (char& c : text) {
    // Whichever separator FormatDateBR uses becomes '.', so {2024, 2, 1} gives '01.02.2024'.
    if (c == '/' || c == '-') c = '.';
  }
  return "'" + text + "'";
}

}  // namespace qorm::frame::routines
