#pragma once
// The catalogue under construction: the groups in component order, to which each subsystem
// adds its events. Every subsystem registers its events in a function of its own file.

#include <string>
#include <vector>

#include "api/event_builder.h"

namespace qorm::api {

class CatalogueBuilder {
 public:
  explicit CatalogueBuilder(const frame::HostContext& host);
  const frame::HostContext& host() const { return host_; }
  // The group of that component name; throws std::out_of_range for an unknown name.
  rdw::EventGroup& Group(const std::string& name);
  rdw::ContextGroup& ContextGroup(const std::string& name);
  // Adds an event to a group (handler run in a fresh module).
  void Add(const std::string& group, std::string event, rdw::JsonMode mode, std::vector<rdw::ParamDef> params,
           EventFunction fn);
  rdw::ServiceDefinition Build();

 private:
  const frame::HostContext& host_;
  std::vector<rdw::EventGroup> groups_;
  std::vector<rdw::ContextGroup> context_groups_;
};

// Registration functions, one per subsystem file.
void RegisterServiceEvents(CatalogueBuilder& c);   // service_events_registration.cpp
void RegisterLoginEvents(CatalogueBuilder& c);     // login_registration.cpp
void RegisterSalesEvents(CatalogueBuilder& c);     // sales_registration.cpp
void RegisterListingEvents(CatalogueBuilder& c);   // listings_registration.cpp (and the credit check)
void RegisterPreSaleEvents(CatalogueBuilder& c);   // presale_registration.cpp (pre-sale, consignment)

}  // namespace qorm::api
