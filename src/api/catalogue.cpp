#include "api/catalogue.h"

#include "api/event_builder.h"
#include "frame/server_method_dm.h"
#include "frame/service_events.h"

namespace qorm::api {

namespace {

using rdw::JsonMode;

rdw::EventGroup DWSEDiversos(const frame::HostContext& h) {
  rdw::EventGroup g{"DWSEDiversos", h.settings.access_tag, {}};
  g.events.push_back(Evento(h, "fechaFDConexao", JsonMode::kDataware, {Texto("retorno", kInOut)},
                            frame::fechaFDConexao));
  g.events.push_back(Evento(h, "getVersaoQORMMobServ", JsonMode::kDataware, {Texto("retorno", kInOut)},
                            frame::getVersaoQORMMobServ));
  g.events.push_back(Evento(h, "getFoto", JsonMode::kDataware,
                            {Texto("tipo", kOut), Inteiro("numFoto", kIn), Inteiro("codItem", kIn),
                             Texto("retorno", kOut)},
                            frame::getFoto));
  return g;
}

rdw::EventGroup DWSEDownlFiles(const frame::HostContext& h) {
  rdw::EventGroup g{"DWSEDownlFiles", h.settings.access_tag, {}};
  g.events.push_back(Evento(h, "downloadFile", JsonMode::kDataware,
                            {Texto("retorno", kInOut), Texto("nomeArqBaixar", kIn), Blob("result", kOut),
                             Logico("pathFull", kIn)},
                            frame::downloadFile));
  return g;
}

rdw::EventGroup DWSEGravaDadosBD(const frame::HostContext& h) {
  return rdw::EventGroup{"DWSEGravaDadosBD", h.settings.access_tag, {}};
}

rdw::EventGroup DWSEListagens(const frame::HostContext& h) {
  rdw::EventGroup g{"DWSEListagens", h.settings.access_tag, {}};
  g.events.push_back(Evento(h, "execSelectGenerico", JsonMode::kDataware,
                            {Texto("SQL", kIn), Blob("retornoListagem", kOut), Texto("retorno", kOut)},
                            frame::execSelectGenerico));
  return g;
}

rdw::EventGroup DWSEDocsEletrQORM(const frame::HostContext& h) {
  return rdw::EventGroup{"DWSEDocsEletrQORM", h.settings.access_tag, {}};
}

rdw::EventGroup DWSLogin(const frame::HostContext& h) {
  return rdw::EventGroup{"DWSLogin", h.settings.access_tag, {}};
}

// The web portal's group carries no access tag: its handlers test the "accessTag" parameter.
rdw::EventGroup DWSEQORMNet(const frame::HostContext& h) {
  rdw::EventGroup g{"DWSEQORMNet", "", {}};
  g.events.push_back(Evento(h, "webSQL", JsonMode::kPureJson, {}, frame::webSQL));
  g.events.push_back(Evento(h, "serverAtivo", JsonMode::kPureJson, {}, frame::serverAtivo));
  g.events.push_back(Evento(h, "downloads", JsonMode::kDataware, {Stream("result", kOut)}, frame::downloads));
  return g;
}

rdw::ContextGroup DWSContextQORMNet(const frame::HostContext& h) {
  rdw::ContextGroup g{"DWSContextQORMNet", "www", {}};
  g.contexts.push_back(Contexto(h, "getImg", true, frame::getImg));
  return g;
}

}  // namespace

rdw::ServiceDefinition BuildService(const frame::HostContext& host) {
  rdw::ServiceDefinition service;
  service.groups = {DWSEDiversos(host),     DWSEDownlFiles(host), DWSEGravaDadosBD(host),
                    DWSEListagens(host),    DWSEDocsEletrQORM(host), DWSLogin(host),
                    DWSEQORMNet(host)};
  service.context_groups = {DWSContextQORMNet(host)};
  const frame::ServerSettings* settings = &host.settings;
  service.authenticate = [settings](const std::string& user, const std::string& password) {
    return frame::TServerMethodDM::ServerMethodDataModuleUserBasicAuth(*settings, user, password);
  };
  service.auth_realm = "Protected Space...";
  return service;
}

}  // namespace qorm::api
