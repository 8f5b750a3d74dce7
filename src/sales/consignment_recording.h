#pragma once
// gravaConsig: goods handed to a customer who pays later for what he keeps. Stores the header,
// the items and, for every product whose stock is controlled, the move of the quantity from the
// stock on hand to the stock held in consignment, in one write batch.

#include <string>

#include "frame/server_method_dm.h"
#include "platform/restdw/params.h"

namespace qorm::sales {

// "retorno": the consignment number as decimal text, or the reason nothing was stored.
void gravaConsig(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);

}  // namespace qorm::sales
