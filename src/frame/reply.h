#pragma once
// The reply conventions every handler shares.

#include <string>

namespace qorm::frame {

// The HTML page a context answers with when it fails.
std::string PaginaErroHTML(const std::string& erro);

// Prefix of a listing's failure text.
inline constexpr const char* kErroRetornadoServer = "Erro retornado do server => ";
// Web portal: "#" marks an error text.
inline constexpr const char* kNaoAutorizadoWeb = "#Não autorizado.";
inline constexpr const char* kParametrosInvalidosWeb = "#Parâmetros inválidos ou faltantes.";
inline constexpr const char* kParametrosInvalidos = "Parâmetros inválidos ou faltantes.";
inline constexpr const char* kAcessoNaoAutorizado = "Acesso não autorizado.";

}  // namespace qorm::frame
