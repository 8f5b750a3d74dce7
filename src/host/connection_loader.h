#pragma once
// CarregaConexao: the connection settings of "Conexao.ini".

#include <string>

#include "frame/connection_settings.h"

namespace qorm::host {

// Fills `conexao` from folder + file and returns whether the settings are usable. Reports its
// failures itself (log). A server-kind installation always reaches its database on the local
// address: a different Params/Server is rewritten in the file. A failed write-back raises.
bool CarregaConexao(frame::TVarConexao& conexao, const std::string& folder, const std::string& file,
                    const std::string& firebird_password);

}  // namespace qorm::host
