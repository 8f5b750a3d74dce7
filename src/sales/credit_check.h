#pragma once
// vendaPrazoOk: may this customer buy this amount on term in this branch? Reads only.

#include <string>

#include "frame/server_method_dm.h"
#include "platform/restdw/params.h"

namespace qorm::sales {

// Answers "OK" or the reason for the refusal in "retorno".
void vendaPrazoOk(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string& result);

}  // namespace qorm::sales
