#pragma once
// Whether this is a developer's own machine: a marker file that only developers create.

#include <filesystem>

namespace qorm::frame::routines {

// Where developers keep the marker (an ini file with key "chaveIdent" in section "Geral").
inline constexpr const char* kArquivoModoDesenvolvimento = "/etc/qormserver/desenvolvimento.ini";

// True when the marker file holds the developers' marker text; absent file or any other value
// gives false.
bool ModoDesenvolvimento();
// The same check on another marker file (tests).
bool ModoDesenvolvimento(const std::filesystem::path& arquivo_marcador);

}  // namespace qorm::frame::routines
