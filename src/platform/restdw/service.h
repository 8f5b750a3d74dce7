#pragma once
// What the application declares to the REST Dataware layer: event groups with their events and
// parameter definitions, context groups, and the authentication decision. The layer routes,
// authenticates, checks access tags, decodes parameters, calls the handler and writes the reply.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/restdw/params.h"

namespace qorm::platform::restdw {

enum class JsonMode { kDataware, kPureJson };

// What the handler may know of its request besides the parameters.
struct RequestInfo {
  std::string method;            // "GET", "POST", ...
  std::string path;              // URL path as received
  std::string group;             // matched group (component name), or the context group
  std::string item;              // matched event or context name
  std::string welcome_message;   // decoded "dwwelcomemessage", empty when absent
  std::string access_tag;        // decoded "dwaccesstag", empty when absent
  std::string user;              // basic-authentication user, empty when absent
  bool compression = false;      // the client asked for datacompression
  std::vector<std::pair<std::string, std::string>> headers;
};

// Thrown by a handler to answer with a given HTTP status and text instead of 500.
struct HttpError {
  int status;
  std::string message;
};

using EventHandler = std::function<void(const RequestInfo&, Params&, std::string& result)>;

struct EventDef {
  std::string name;
  JsonMode mode = JsonMode::kDataware;
  bool need_auth = true;
  std::vector<ParamDef> params;
  EventHandler handler;
};

struct EventGroup {
  std::string name;         // component name, e.g. "DWSEGravaDadosBD"
  std::string access_tag;   // empty: not checked
  std::vector<EventDef> events;
};

struct ContextReply {
  std::string body;                       // bytes of the reply stream
  std::string content_type = "text/html";
  int status = 200;
};

using ContextHandler = std::function<void(const RequestInfo&, Params&, ContextReply&)>;

struct ContextDef {
  std::string name;
  bool need_auth = true;
  ContextHandler handler;
};

struct ContextGroup {
  std::string name;           // e.g. "DWSContextQORMNet"
  std::string base_context;   // e.g. "www"
  std::vector<ContextDef> contexts;
};

struct ServiceDefinition {
  std::vector<EventGroup> groups;      // in component order (group-less calls take the first match)
  std::vector<ContextGroup> context_groups;
  // Basic-authentication decision; called for items that need it and for unmatched URLs.
  std::function<bool(const std::string& user, const std::string& password)> authenticate;
  std::string auth_realm = "Protected Space...";
};

// Content type of a produced file by its name, by the library's substring rules.
std::string ContentTypeForFile(std::string_view file_name);

}  // namespace qorm::platform::restdw
