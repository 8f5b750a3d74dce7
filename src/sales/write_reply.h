#pragma once
// The reply of the write events whose answer is "retorno": empty first, then the recording's
// answer; a refusal answers its own message, any other failure the batch's recorded apply error
// or the error's message; the batch is undone on every failure.

#include <functional>
#include <string>

#include "frame/server_method_dm.h"
#include "platform/restdw/params.h"

namespace qorm::sales {

void RespondeGravacao(frame::TServerMethodDM& dm, platform::restdw::Param& retorno,
                      const std::function<std::string()>& grava);

}  // namespace qorm::sales
