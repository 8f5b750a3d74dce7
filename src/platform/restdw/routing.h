#pragma once
// Which event or context a request addresses: /<event> with the group in dwservereventname,
// /<group>/<event>, a group-less /<event>, /<base>/<context>, or the root.

#include <cstddef>

#include "platform/restdw/request_decoding.h"
#include "platform/restdw/service.h"

namespace qorm::platform::restdw {

enum class RouteKind {
  kRoot,            // "/"
  kEvent,
  kContext,
  kUnknownContext,  // the base context matched, the context name did not
  kNotFound,
  kGroupMismatch,   // path group and dwservereventname disagree
};

struct Route {
  RouteKind kind = RouteKind::kNotFound;
  const EventGroup* group = nullptr;
  const EventDef* event = nullptr;
  const ContextGroup* context_group = nullptr;
  const ContextDef* context = nullptr;
  size_t used_segments = 0;  // path segments that named the item; later ones are positional
};

Route ResolveRoute(const ServiceDefinition& service, const DecodedRequest& request);

}  // namespace qorm::platform::restdw
