#pragma once
// gravaVenda: records a finished counter sale sent by the mobile app and, when asked, hands it to
// the NFC-e emission.

#include <string>

#include "frame/server_method_dm.h"
#include "platform/restdw/params.h"

namespace qorm::sales {

// Parameters: dados, rcbtos, filial (in); gerarNFCe, sucesso, retNumVenda, retNumNFCeIni,
// retNumNFCeTransm, chaveNFCe, retMsg (answers).
void gravaVenda(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);

}  // namespace qorm::sales
