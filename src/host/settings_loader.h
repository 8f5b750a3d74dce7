#pragma once
// Reads the server's own settings from "QORMServer.ini" in the application folder; every key
// can be overridden by the environment variable QORM_<SECTION>_<KEY> (upper case).

#include <string>

#include "frame/server_settings.h"

namespace qorm::host {

inline constexpr const char* kArquivoConfiguracaoServidor = "QORMServer.ini";

frame::ServerSettings LoadServerSettings(const std::string& app_dir);

}  // namespace qorm::host
