#pragma once
// One request from bytes to reply, without the HTTP server around it: default pages, routing,
// basic authentication, access tag, handler call and the reply in the protocol's forms.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/restdw/request_decoding.h"
#include "platform/restdw/service.h"

namespace qorm::platform::restdw {

struct HttpReply {
  int status = 200;
  std::string reason;        // empty: the standard phrase of the status
  std::string content_type;  // empty: no Content-Type header
  bool content_encoding_utf8 = false;  // the constant header of event and context replies
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct Dispatch {
  HttpReply reply;
  std::string item;                 // "Group.event" or "base/context", for the log
  std::function<void()> after_reply;  // an asynchronous call's handler, run once the reply is out
};

class Dispatcher {
 public:
  explicit Dispatcher(ServiceDefinition service) : service_(std::move(service)) {}
  Dispatch Handle(const HttpRequestData& request) const;

 private:
  ServiceDefinition service_;
};

}  // namespace qorm::platform::restdw
