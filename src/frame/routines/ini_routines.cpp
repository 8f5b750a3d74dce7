/*
 * Reads and writes single ini values on top of platform::ini. Every reader goes through ReadValue,
 * which logs any read failure and treats the value as absent, so callers fall back to their
 * default. ParseInteger parses integers, and LeIniBool reuses LeIniInteiro. The writer reports
 * failures to the user with MsgErro instead of throwing.
 */
#include "frame/routines/ini_routines.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "frame/routines/log_line.h"
#include "frame/routines/message_boxes.h"
#include "platform/ini/ini_file.h"

namespace qorm::frame::routines {
namespace {

std::optional<std::string> ReadValue(const std::filesystem::path& file, std::string_view section,
                                     std::string_view key) {
  try {
    return platform::ini::ReadIniValue(file, section, key);
  } catch (const std::exception& e) {
    // Readers give the default, as Windows does; the reason still goes to the log.
    LogLine("Não foi possível ler " + file.string() + ": " + e.what());
    return std::nullopt;
  }
}

// Integer text as the ERP's conversion reads it: optional sign, decimal digits or hexadecimal
// after "$", "0x" or "x"; the whole text, within 32 bits.
std::optional<int> ParseInteger(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  // The sign comes first: "+7" gives 7 and "-5" gives -5.
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  int base = 10;
  if (text.substr(pos, 1) == "$" || text.substr(pos, 1) == "x" || text.substr(pos, 1) == "X") {
    base = 16;
    pos += 1;
  } else if (text.substr(pos, 2) == "0x" || text.substr(pos, 2) == "0X") {
    base = 16;
    pos += 2;
  }
  // A text with no digits (empty, a lone sign or only a prefix) gives nullopt, so "Vazio=" falls
  // back to the default.
  if (pos >= text.size()) return std::nullopt;
  uint64_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after each digit, which also keeps the 64-bit accumulator from overflowing on long
    // texts.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (base == 16) {
    // Hexadecimal fills the 32 bits: $FFFFFFFF is -1.
    const auto bits = static_cast<int32_t>(static_cast<uint32_t>(value));
    return static_cast<int>(negative ? -static_cast<int64_t>(bits) : bits);
  }
  const int64_t signed_value = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
  // Decimal text must fit in int. "2147483648" is one above INT32_MAX and gives nullopt, so the
  // caller's default is used, while "-2147483648" fits.
  if (signed_value < INT32_MIN || signed_value > INT32_MAX) return std::nullopt;
  return static_cast<int>(signed_value);
}

}  // namespace

std::string LeIniString(const std::filesystem::path& arquivo, std::string_view secao,
                        std::string_view chave, std::string_view padrao) {
  return ReadValue(arquivo, secao, chave).value_or(std::string(padrao));
}

int LeIniInteiro(const std::filesystem::path& arquivo, std::string_view secao, std::string_view chave,
                 int padrao, bool aceita_negativo) {
  int result = padrao;
  if (const auto text = ReadValue(arquivo, secao, chave)) {
    result = ParseInteger(*text).value_or(padrao);
  }
  // Applied after the fallback, so a negative default such as -3 also becomes 0.
  if (!aceita_negativo && result < 0) result = 0;
  return result;
}

bool LeIniBool(const std::filesystem::path& arquivo, std::string_view secao, std::string_view chave,
               bool padrao) {
  // Negatives are allowed so that "-5" counts as true. A value that is not a number, such as
  // "abc", gives the default.
  return LeIniInteiro(arquivo, secao, chave, padrao ? 1 : 0, true) != 0;
}

void GravaIniInteiro(const std::filesystem::path& arquivo, std::string_view secao,
                     std::string_view chave, int valor) {
  try {
    platform::ini::WriteIniValue(arquivo, secao, chave, std::to_string(valor));
  } catch (const std::exception& e) {
    MsgErro("O sistema não conseguiu gravar no arquivo " + arquivo.string() +
            ". Ou esse caminho não existe ou então seu Windows não permitiu a gravação. "
            "Solicite ao seu técnico para analisar o que ocorre. O erro gerado: " +
            e.what());
  }
}

}  // namespace qorm::frame::routines
