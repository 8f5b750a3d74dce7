/*
 * Reads the web portal's parameters: the access tag and other values arrive Base64-encoded, while
 * idBanco arrives plain.
 */
#include "frame/web_access.h"

#include "frame/server_method_dm.h"
#include "platform/text/base64.h"
#include "platform/text/secret_compare.h"

namespace qorm::frame {

std::optional<std::string> ParametroDecodificado(const platform::restdw::Params& params, const char* name) {
  const platform::restdw::Param* p = params.Find(name);
  // An absent, NULL or non-Base64 parameter all give nullopt, because decoding exceptions are
  // swallowed.
  if (!p || p->IsNull()) return std::nullopt;
  try {
    return platform::text::Base64Decode(p->AsString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool AccessTagWebValido(const ServerSettings& settings, const platform::restdw::Params& params) {
  std::optional<std::string> tag = ParametroDecodificado(params, "accessTag");
  // An unset configured tag rejects every request.
  if (!tag || settings.access_tag.empty()) return false;
  return platform::text::EqualSecrets(*tag, settings.access_tag);
}

void AplicaIdBanco(TServerMethodDM& dm, const platform::restdw::Params& params) {
  const platform::restdw::Param* id = params.Find("idBanco");
  // The identifier is not checked here. CaminhoBanco validates it when the database path is built.
  if (id && !id->IsNull()) dm.VIDBanco = id->AsString();
}

}  // namespace qorm::frame
