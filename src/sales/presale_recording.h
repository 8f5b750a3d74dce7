#pragma once
// gravaPreVenda: an order taken on the app that the desktop ERP finishes and charges later. It is
// stored as a sale header in the state "1 - Iniciada", without payment values, with its items and
// their stock movements, in one write batch.

#include <string>

#include "frame/server_method_dm.h"
#include "platform/restdw/params.h"

namespace qorm::sales {

// "retorno": the pre-sale number as decimal text, or the reason nothing was stored.
void gravaPreVenda(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);

}  // namespace qorm::sales
