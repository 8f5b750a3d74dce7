/*
 * Maps a decoded request onto an event or context of a ServiceDefinition and returns a Route whose
 * pointers point into that service, so the service must outlive the route. Events are tried first:
 * the group comes from the path, else from the dwservereventname candidates, else from the first
 * group that has the event. If no event matches, contexts are tried, and kNotFound is returned
 * last. All names compare case-insensitively, and group names are compared only after their first
 * dot.
 */
#include "platform/restdw/routing.h"

#include <string_view>

#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

// "TServerMethodDM.DWSEDiversos" names the group "DWSEDiversos".
std::string_view GroupPart(std::string_view name) {
  // Splits at the first dot only, so "a.b.c" gives "b.c"; a name without a dot is returned whole.
  const size_t dot = name.find('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

const EventGroup* FindGroup(const ServiceDefinition& service, std::string_view name) {
  for (const auto& g : service.groups) {
    if (wire::EqualsNoCase(g.name, GroupPart(name))) return &g;
  }
  return nullptr;
}

const EventDef* FindEvent(const EventGroup& group, std::string_view name) {
  for (const auto& e : group.events) {
    if (wire::EqualsNoCase(e.name, name)) return &e;
  }
  return nullptr;
}

const ContextDef* FindContext(const ContextGroup& group, std::string_view name) {
  for (const auto& c : group.contexts) {
    if (wire::EqualsNoCase(c.name, name)) return &c;
  }
  return nullptr;
}

bool IsContextBase(const ServiceDefinition& service, std::string_view name) {
  for (const auto& cg : service.context_groups) {
    if (!cg.base_context.empty() && wire::EqualsNoCase(cg.base_context, name)) return true;
  }
  return false;
}

Route EventRoute(const EventGroup& group, const EventDef& event, size_t used) {
  Route r;
  r.kind = RouteKind::kEvent;
  r.group = &group;
  r.event = &event;
  r.used_segments = used;
  return r;
}

Route ContextRoute(const ContextGroup& group, const ContextDef* context, size_t used) {
  Route r;
  r.kind = context ? RouteKind::kContext : RouteKind::kUnknownContext;
  r.context_group = &group;
  r.context = context;
  r.used_segments = used;
  return r;
}

}  // namespace

Route ResolveRoute(const ServiceDefinition& service, const DecodedRequest& request) {
  const auto& segs = request.segments;
  // Segments are never empty strings because decoding drops them; no segments at all means the
  // root.
  if (segs.empty()) return Route{RouteKind::kRoot};
  // With two or more segments, the first names the group or base context and the second the event.
  // Segments past used_segments are left for positional use.
  const bool path_has_group = segs.size() >= 2;
  const std::string& event_name = path_has_group ? segs[1] : segs[0];
  const size_t used = path_has_group ? 2 : 1;

  // Checked before any lookup: for path /G1/ev with carried names {"X.G2"}, no name equals G1
  // after its dot, so the result is kGroupMismatch. A first segment that is a context base skips
  // the check.
  if (path_has_group && !request.group_names.empty() && !IsContextBase(service, segs[0])) {
    bool same = false;
    for (const auto& name : request.group_names) {
      same = same || wire::EqualsNoCase(GroupPart(name), GroupPart(segs[0]));
    }
    if (!same) return Route{RouteKind::kGroupMismatch};
  }

  if (path_has_group || !request.group_names.empty()) {
    const EventGroup* group = nullptr;
    if (path_has_group) {
      group = FindGroup(service, segs[0]);
    } else {
      // Candidates are tried in GroupNames order, decoded form before the value as sent; the first
      // that names an existing group is used.
      for (const auto& name : request.group_names) {
        if ((group = FindGroup(service, name))) break;
      }
    }
    // A named group lacking the event does not fall back to other groups; routing moves on to
    // contexts.
    if (group) {
      if (const EventDef* e = FindEvent(*group, event_name)) return EventRoute(*group, *e, used);
    }
  } else {
    // Group-less call: the first group, in declaration order, that has the event.
    for (const auto& g : service.groups) {
      if (const EventDef* e = FindEvent(g, event_name)) return EventRoute(g, *e, used);
    }
  }

  if (path_has_group) {
    for (const auto& cg : service.context_groups) {
      if (!cg.base_context.empty() && wire::EqualsNoCase(cg.base_context, segs[0])) {
        // The base context matched, so a missing context name still returns here, as
        // kUnknownContext with two used segments.
        return ContextRoute(cg, FindContext(cg, segs[1]), 2);
      }
    }
  } else {
    for (const auto& cg : service.context_groups) {
      if (cg.base_context.empty()) {
        if (const ContextDef* c = FindContext(cg, segs[0])) return ContextRoute(cg, c, 1);
      }
    }
    for (const auto& cg : service.context_groups) {
      if (wire::EqualsNoCase(cg.base_context, segs[0])) return ContextRoute(cg, nullptr, 1);
    }
  }
  return Route{RouteKind::kNotFound};
}

}  // namespace qorm::platform::restdw
