#include "sales/nfce_handoff.h"

namespace qorm::sales {

ResultadoEmissaoNFCe EmiteNFCeDaVenda(frame::TServerMethodDM&, fiscal::TDadosFilial&, int64_t, const std::string&) {
  // Until the emission driver is in this server, no NFC-e is started and the client is told why.
  ResultadoEmissaoNFCe resultado;
  resultado.erro_result = kEmissaoNFCeIndisponivel;
  return resultado;
}

}  // namespace qorm::sales
