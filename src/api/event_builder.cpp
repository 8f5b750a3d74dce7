/*
 * Provides shorthands for parameter definitions and wraps handler functions into event and context
 * definitions. Every shorthand goes through Def. Only Texto lets the caller choose whether the
 * value is encoded; the others always mark it encoded, and only Texto and Blob take a default.
 * Evento always requires authentication, while Contexto takes that as an argument.
 */
#include "api/event_builder.h"

namespace qorm::api {

namespace {

rdw::ParamDef Def(std::string name, rdw::ValueType type, rdw::Direction d, bool encoded,
                  std::optional<std::string> def) {
  rdw::ParamDef p;
  p.name = std::move(name);
  p.type = type;
  p.direction = d;
  p.encoded = encoded;
  p.default_value = std::move(def);
  return p;
}

}  // namespace

rdw::ParamDef Texto(std::string name, rdw::Direction d, bool encoded, std::optional<std::string> def) {
  return Def(std::move(name), rdw::ValueType::kString, d, encoded, std::move(def));
}
rdw::ParamDef Inteiro(std::string name, rdw::Direction d) {
  return Def(std::move(name), rdw::ValueType::kInteger, d, true, std::nullopt);
}
rdw::ParamDef Logico(std::string name, rdw::Direction d) {
  return Def(std::move(name), rdw::ValueType::kBoolean, d, true, std::nullopt);
}
rdw::ParamDef Data(std::string name, rdw::Direction d) {
  return Def(std::move(name), rdw::ValueType::kDateTime, d, true, std::nullopt);
}
rdw::ParamDef Blob(std::string name, rdw::Direction d, std::optional<std::string> def) {
  return Def(std::move(name), rdw::ValueType::kBlob, d, true, std::move(def));
}
rdw::ParamDef Stream(std::string name, rdw::Direction d) {
  return Def(std::move(name), rdw::ValueType::kStream, d, true, std::nullopt);
}

rdw::EventDef Evento(const frame::HostContext& host, std::string name, rdw::JsonMode mode,
                     std::vector<rdw::ParamDef> params, EventFunction fn) {
  rdw::EventDef e;
  e.name = std::move(name);
  e.mode = mode;
  e.need_auth = true;
  e.params = std::move(params);
  const frame::HostContext* h = &host;
  // Captures a pointer to the host and the plain function pointer. Each request builds its own
  // TServerMethodDM, gives it the welcome message before fn runs, and destroys it when the handler
  // returns, so no module state carries over between requests.
  e.handler = [h, fn](const rdw::RequestInfo& info, rdw::Params& params, std::string& result) {
    frame::TServerMethodDM dm(*h);
    dm.ServerMethodDataModuleWelcomeMessage(info.welcome_message);
    fn(dm, params, result);
  };
  return e;
}

rdw::ContextDef Contexto(const frame::HostContext& host, std::string name, bool need_auth, ContextFunction fn) {
  rdw::ContextDef c;
  c.name = std::move(name);
  c.need_auth = need_auth;
  const frame::HostContext* h = &host;
  c.handler = [h, fn](const rdw::RequestInfo& info, rdw::Params& params, rdw::ContextReply& reply) {
    frame::TServerMethodDM dm(*h);
    dm.ServerMethodDataModuleWelcomeMessage(info.welcome_message);
    fn(dm, params, reply);
  };
  return c;
}

}  // namespace qorm::api
