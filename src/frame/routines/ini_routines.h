#pragma once
// The ERP's ini routines. Each call opens the file, does one read or write and closes it.
// Readers never fail: a missing file, section or key, or a value that is not a number, gives
// the default.

#include <filesystem>
#include <string>
#include <string_view>

namespace qorm::frame::routines {

std::string LeIniString(const std::filesystem::path& arquivo, std::string_view secao,
                        std::string_view chave, std::string_view padrao);
// Decimal, or hexadecimal with "$" or "0x", within 32 bits. When negatives are not allowed a
// negative result (the default included) becomes 0.
int LeIniInteiro(const std::filesystem::path& arquivo, std::string_view secao, std::string_view chave,
                 int padrao, bool aceita_negativo);
// The value read as an integer; any value but 0 is true.
bool LeIniBool(const std::filesystem::path& arquivo, std::string_view secao, std::string_view chave,
               bool padrao);
// Creates the file's folders and writes the value. A failure is reported with MsgErro and not
// passed to the caller.
void GravaIniInteiro(const std::filesystem::path& arquivo, std::string_view secao,
                     std::string_view chave, int valor);

}  // namespace qorm::frame::routines
