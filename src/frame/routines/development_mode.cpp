/*
 * Recognises a developer's machine by reading key chaveIdent of section Geral from a marker ini
 * file and comparing it with a fixed marker text; a missing file gives false without any read.
 */
#include "frame/routines/development_mode.h"

#include <string_view>
#include <system_error>

#include "frame/routines/ini_routines.h"

namespace qorm::frame::routines {
namespace {

constexpr std::string_view kMarcador = "QRMdv7#k2";  // nine characters, known to the developers

}  // namespace

bool ModoDesenvolvimento() { return ModoDesenvolvimento(kArquivoModoDesenvolvimento); }

bool ModoDesenvolvimento(const std::filesystem::path& arquivo_marcador) {
  std::error_code ec;
  if (!std::filesystem::exists(arquivo_marcador, ec)) return false;
  return LeIniString(arquivo_marcador, "Geral", "chaveIdent", "") == kMarcador;
}

}  // namespace qorm::frame::routines
