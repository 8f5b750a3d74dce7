#pragma once
// The event catalogue: every group, event and context the server answers, with its parameter
// definitions and its handler. An event is listed here once its handler exists.

#include "frame/host_context.h"
#include "platform/restdw/service.h"

namespace qorm::api {

// Builds the whole service for the HTTP layer. `host` must outlive the server.
platform::restdw::ServiceDefinition BuildService(const frame::HostContext& host);

}  // namespace qorm::api
