/*
 * Builds the service definition. CatalogueBuilder starts with a fixed list of event and context
 * groups, and each subsystem's Register function adds its events by group name. Build then copies
 * the groups into a ServiceDefinition, with basic authentication bound to the host's settings.
 * Group lookup ignores case and throws for an unknown name, so a registration naming a missing
 * group fails while the service is built.
 */
#include "api/catalogue.h"

#include <stdexcept>

#include "api/catalogue_builder.h"
#include "frame/server_method_dm.h"
#include "platform/text/ascii_case.h"

namespace qorm::api {

CatalogueBuilder::CatalogueBuilder(const frame::HostContext& host) : host_(host) {
  const std::string& tag = host.settings.access_tag;
  // Component order: a group-less call takes the first group holding the event.
  groups_ = {{"DWSEDiversos", tag, {}},      {"DWSEDownlFiles", tag, {}}, {"DWSEGravaDadosBD", tag, {}},
             {"DWSEListagens", tag, {}},     {"DWSEDocsEletrQORM", tag, {}}, {"DWSLogin", tag, {}},
             // The web portal's group carries no access tag: its handlers test "accessTag".
             {"DWSEQORMNet", "", {}}};
  context_groups_ = {{"DWSContextQORMNet", "www", {}}};
}

rdw::EventGroup& CatalogueBuilder::Group(const std::string& name) {
  for (auto& g : groups_) {
    if (platform::text::EqualsIgnoreCase(g.name, name)) return g;
  }
  throw std::out_of_range("unknown event group " + name);
}

rdw::ContextGroup& CatalogueBuilder::ContextGroup(const std::string& name) {
  for (auto& g : context_groups_) {
    if (platform::text::EqualsIgnoreCase(g.name, name)) return g;
  }
  throw std::out_of_range("unknown context group " + name);
}

void CatalogueBuilder::Add(const std::string& group, std::string event, rdw::JsonMode mode,
                           std::vector<rdw::ParamDef> params, EventFunction fn) {
  Group(group).events.push_back(Evento(host_, std::move(event), mode, std::move(params), fn));
}

rdw::ServiceDefinition CatalogueBuilder::Build() {
  rdw::ServiceDefinition service;
  service.groups = groups_;
  service.context_groups = context_groups_;
  // A pointer to the settings is captured, not a copy. The authenticator reads the host's settings
  // when it runs, so the host must outlive the service.
  const frame::ServerSettings* settings = &host_.settings;
  service.authenticate = [settings](const std::string& user, const std::string& password) {
    return frame::TServerMethodDM::ServerMethodDataModuleUserBasicAuth(*settings, user, password);
  };
  service.auth_realm = "Protected Space...";
  return service;
}

rdw::ServiceDefinition BuildService(const frame::HostContext& host) {
  CatalogueBuilder c(host);
  // Events are appended, so registration order fixes each event's position within its group.
  RegisterServiceEvents(c);
  RegisterLoginEvents(c);
  RegisterSalesEvents(c);
  RegisterListingEvents(c);
  RegisterPreSaleEvents(c);
  return c.Build();
}

}  // namespace qorm::api
