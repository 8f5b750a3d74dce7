#include "sales/write_reply.h"

#include "sales/sale_refusal.h"

namespace qorm::sales {

void RespondeGravacao(frame::TServerMethodDM& dm, platform::restdw::Param& retorno,
                      const std::function<std::string()>& grava) {
  retorno.SetString("");
  try {
    retorno.SetString(grava());
  } catch (const RecusaVenda& e) {
    retorno.SetString(e.what());
    dm.DesfazLote();
  } catch (const std::exception& e) {
    retorno.SetString(dm.VMsgErroApply.empty() ? std::string(e.what()) : dm.VMsgErroApply);
    dm.DesfazLote();
  }
}

}  // namespace qorm::sales
