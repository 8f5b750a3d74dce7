/*
 * Decodes a recording request's branch and then its payload into one MovimentoRecebido. A missing
 * branch record or a payload with no master row is refused with RecusaVenda.
 */
#include "sales/movement_request.h"

#include "fiscal/alimenta_filial.h"
#include "sales/sale_payload.h"
#include "sales/sale_refusal.h"

namespace qorm::sales {

namespace {
constexpr const char* kSemRegistroMestre =
    "Erro retornado do server => não foi possível localizar o registro mestre \"M\".";
}  // namespace

MovimentoRecebido LeMovimentoRecebido(frame::TServerMethodDM& dm, platform::restdw::Params& params) {
  std::optional<fiscal::TDadosFilial> dados_filial;
  if (!fiscal::AlimentaFilial(params.Get("filial"), dados_filial, dm.VMsgErroApply)) {
    throw RecusaVenda(dm.VMsgErroApply);
  }
  // Emptied only after the branch was found, before the payload step.
  dm.VMsgErroApply.clear();
  MovimentoRecebido m;
  m.filial_dados = *dados_filial;
  m.filial = dados_filial->FCod;
  dm.VCodFilial = std::to_string(m.filial);

  m.dados = CarregaPayload(params.Get("dados").AsBytes());
  const std::optional<size_t> mestre = LinhaMestre(m.dados);
  if (!mestre) throw RecusaVenda(kSemRegistroMestre);
  m.mestre = *mestre;
  return m;
}

}  // namespace qorm::sales
