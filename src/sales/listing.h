#pragma once
// The read-only lists the mobile app shows: latest sales, receivables, payables and one price
// table. Each answers with the rows in "retornoListagem" (FireDAC JSON) and "OK" in "retorno".

#include <string>

#include "frame/server_method_dm.h"
#include "platform/restdw/params.h"

namespace qorm::sales {

void listaVendas(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);
void listaContasReceber(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);
void listaContasPagar(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);
void getDadosTabPrecoVen(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);

}  // namespace qorm::sales
