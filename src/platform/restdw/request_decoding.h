#pragma once
// Turns an HTTP request (method, target, headers, body) into what routing and handlers need:
// path segments, the parameter list and the control fields of the protocol.

#include <string>
#include <utility>
#include <vector>

#include "platform/restdw/params.h"

namespace qorm::platform::restdw {

struct HttpRequestData {
  std::string method;
  std::string uri;  // request target as received (path and query)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // First header of that name (case-insensitive), "" when absent.
  std::string Header(std::string_view name) const;
};

struct DecodedRequest {
  std::string path;                   // path part of the target, as received
  std::vector<std::string> segments;  // percent-decoded, empty ones dropped
  Params params;                      // parameter parts, plain fields, headers (odIN)
  // What dwservereventname may name: the decoded value first, then the value as sent.
  // Empty when the request did not carry it.
  std::vector<std::string> group_names;
  std::string welcome_message;        // decoded dwwelcomemessage
  std::string access_tag;             // decoded dwaccesstag ("" when absent or not Base64)
  bool compression = false;           // datacompression
  bool async_exec = false;            // dwassyncexec
  bool binary_request = false;        // binaryrequest
  bool encrypted = false;             // dwusecript
  bool has_credentials = false;       // a Basic Authorization header was sent
  std::string user;
  std::string password;
};

DecodedRequest DecodeRequest(const HttpRequestData& request);

}  // namespace qorm::platform::restdw
