#pragma once
// The hand-off of a stored sale to the NFC-e emission, after the sale's batch was committed.
// gravaVenda turns the result into its answer; the emission itself fills EmiteNFCeDaVenda.

#include <cstdint>
#include <string>

#include "fiscal/branch_record.h"
#include "frame/server_method_dm.h"

namespace qorm::sales {

inline constexpr const char* kEmissaoNFCeIndisponivel =
    "A emissão de NFC-e ainda não está disponível neste servidor. A venda foi gravada sem NFC-e.";
inline constexpr int kStatNFCeAutorizada = 100;

// What the emission driver (TEmiteNFCe) leaves once EmiteNFCeVenda returns.
struct ResultadoEmissaoNFCe {
  int64_t num_nfce_ini = 0;     // the NFC-e number the emission started with; 0: none was started
  int stat_ret = 0;             // FStatRet: 100 when authorised
  int64_t num_dfe_gerado = 0;   // FNumDFeGerado
  std::string chave;            // FChave, the 44-digit access key
  std::string erro_result;      // FErroResult
};

// Issues the NFC-e of sale `numero_venda` of the branch `filial` (just committed) for the operator.
// Errors are thrown; the caller reports them and the sale stays stored.
ResultadoEmissaoNFCe EmiteNFCeDaVenda(frame::TServerMethodDM& dm, fiscal::TDadosFilial& filial,
                                      int64_t numero_venda, const std::string& operador);

}  // namespace qorm::sales
