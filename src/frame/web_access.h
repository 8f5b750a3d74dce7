#pragma once
// Checks the web portal's own access-tag parameter and reads its handler-decoded parameters.

#include <optional>
#include <string>

#include "frame/server_settings.h"
#include "platform/restdw/params.h"

namespace qorm::frame {

// The Base64-decoded text of a plain parameter, or nullopt when it is absent or not Base64.
std::optional<std::string> ParametroDecodificado(const platform::restdw::Params& params, const char* name);

// True when "accessTag" is present and its decoded text equals the configured access tag.
bool AccessTagWebValido(const ServerSettings& settings, const platform::restdw::Params& params);

// Applies "idBanco" (plain) when present.
class TServerMethodDM;
void AplicaIdBanco(TServerMethodDM& dm, const platform::restdw::Params& params);

}  // namespace qorm::frame
