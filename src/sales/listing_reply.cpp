/*
 * Writes a listing's reply into the request parameters. The query runs inside a catch for
 * std::exception, and both success and error set "retorno".
 */
#include "sales/listing_reply.h"

#include "frame/reply.h"
#include "platform/dataset/firedac_json.h"

namespace qorm::sales {

void RespondeListagem(platform::restdw::Params& params, const std::function<platform::dataset::Dataset()>& consulta) {
  // Cleared first, so an exception not derived from std::exception, which escapes the catch,
  // leaves "retorno" empty rather than holding a previous value.
  params.Get("retorno").SetString("");
  try {
    GravaListagem(params, consulta());
  } catch (const std::exception& e) {
    GravaErroListagem(params, e);
  }
}

void GravaListagem(platform::restdw::Params& params, const platform::dataset::Dataset& linhas) {
  // Encoded first: a row the client could not read must not leave "OK" behind.
  std::string json = platform::dataset::WriteFireDacJson(linhas);
  params.Get("retornoListagem").SetBlob(std::move(json));
  params.Get("retorno").SetString("OK");
}

void GravaErroListagem(platform::restdw::Params& params, const std::exception& erro) {
  params.Get("retorno").SetString(std::string(frame::kErroRetornadoServer) + erro.what());
}

}  // namespace qorm::sales
