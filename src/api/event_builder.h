#pragma once
// Small helpers to declare events the way the catalogue tables read, and to run each handler in
// a fresh TServerMethodDM.

#include <string>
#include <vector>

#include "frame/host_context.h"
#include "frame/server_method_dm.h"
#include "platform/restdw/service.h"

namespace qorm::api {

namespace rdw = platform::restdw;

using EventFunction = void (*)(frame::TServerMethodDM&, rdw::Params&, std::string&);
using ContextFunction = void (*)(frame::TServerMethodDM&, rdw::Params&, rdw::ContextReply&);

// Parameter definition shorthands: text, integer, Boolean, date, blob, stream.
rdw::ParamDef Texto(std::string name, rdw::Direction d, bool encoded = true, std::optional<std::string> def = {});
rdw::ParamDef Inteiro(std::string name, rdw::Direction d);
rdw::ParamDef Logico(std::string name, rdw::Direction d);
rdw::ParamDef Data(std::string name, rdw::Direction d);
rdw::ParamDef Blob(std::string name, rdw::Direction d, std::optional<std::string> def = {});
rdw::ParamDef Stream(std::string name, rdw::Direction d);

inline constexpr rdw::Direction kIn = rdw::Direction::kIn;
inline constexpr rdw::Direction kOut = rdw::Direction::kOut;
inline constexpr rdw::Direction kInOut = rdw::Direction::kInOut;

// An event whose handler runs in a fresh module that took the request's welcome message.
rdw::EventDef Evento(const frame::HostContext& host, std::string name, rdw::JsonMode mode,
                     std::vector<rdw::ParamDef> params, EventFunction fn);
rdw::ContextDef Contexto(const frame::HostContext& host, std::string name, bool need_auth, ContextFunction fn);

}  // namespace qorm::api
