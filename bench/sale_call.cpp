/*
 * Sends one gravaVenda on a new client and grades the reply in order: envelope errors first, then
 * a false sucesso, then a missing or non-positive sale number; only a reply passing all three
 * yields the number.
 */
#include "sale_call.h"

#include "scenarios.h"
#include "support/sale_payloads.h"

namespace qorm::bench {

namespace rdw = platform::restdw;

SaleOutcome SendGravaVenda(const rdw::ClientOptions& options, const rdw::Params& params) {
  testing::sale::Resposta r =
      testing::sale::LeResposta(rdw::Client(options).CallEvent("DWSEGravaDadosBD", "gravaVenda", params));
  if (std::string e = EnvelopeError(r.call); !e.empty()) return {{false, e}, 0};
  if (!r.sucesso) return {{false, "sucesso false: " + Shorten(r.msg)}, 0};
  if (r.numero <= 0) return {{false, "sucesso true without a sale number: " + Shorten(r.msg)}, 0};
  return {{true, {}}, r.numero};
}

}  // namespace qorm::bench
