/*
 * Calls an HTTP service and turns each reply into a CallResult. CallEvent posts a multipart event
 * body, Request sends a method with a query string and an optional form, and Raw sends prepared
 * request bytes over a bare socket and parses the reply head by hand. All three end in ReadReply,
 * which inflates a compressed body and splits an envelope into params, result and the OK flag. The
 * Param factories fix each parameter's type and encoded flag, and they set a value only when one
 * is given.
 */
#include "platform/restdw/client.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>

#include <stdexcept>

#include "platform/restdw/compression.h"
#include "platform/restdw/envelope.h"
#include "platform/restdw/event_body.h"
#include "platform/restdw/reason_phrase.h"
#include "platform/restdw/url_coding.h"
#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/41.0.2227.0 Safari/537.36";

bool IsSuccess(int status) { return status >= 200 && status < 300; }

// Body, envelope and OK flag from the raw reply.
void ReadReply(CallResult& r, bool compressed) {
  r.body = r.raw_body;
  if (compressed && IsSuccess(r.status)) {
    try {
      r.body = DecompressReply(r.raw_body);
    } catch (const std::runtime_error&) {
      r.result.clear();
      return;  // the real client fails here as well
    }
  }
  if (auto env = ParseEnvelope(r.body)) {
    r.params = std::move(env->params);
    r.result = std::move(env->result);
    r.ok = r.result == kReplyOk;
  } else {
    // A reply that is not an envelope, such as an error page, puts its whole body in result.
    r.result = r.body;
  }
}

CallResult Exchange(const ClientOptions& o, Poco::Net::HTTPRequest& request, const std::string& body,
                    bool compressed) {
  // Each call opens its own session, so no connection is reused between calls.
  Poco::Net::HTTPClientSession session(o.host, static_cast<Poco::UInt16>(o.port));
  session.setTimeout(Poco::Timespan(o.timeout_seconds, 0));
  if (!o.user.empty()) {
    request.set("Authorization", "Basic " + wire::Base64Encode(o.user + ":" + o.password));
  }
  // A GET with no body sends no Content-Length. Other methods always send one, even when it is 0.
  if (!body.empty() || request.getMethod() != Poco::Net::HTTPRequest::HTTP_GET) {
    request.setContentLength(static_cast<std::streamsize>(body.size()));
  }
  session.sendRequest(request) << body;
  Poco::Net::HTTPResponse response;
  std::istream& in = session.receiveResponse(response);
  CallResult r;
  Poco::StreamCopier::copyToString(in, r.raw_body);
  r.status = response.getStatus();
  r.reason = UnescapeReasonPhrase(response.getReason());
  r.content_type = response.getContentType();
  // Header names are lowercased so lookups ignore case. For a repeated name, the last value wins.
  for (const auto& [name, value] : response) r.headers[wire::ToLower(name)] = value;
  ReadReply(r, compressed);
  return r;
}

// Each name and value is percent-encoded and the pairs are joined with "&", so
// {{"x","1"},{"y","2"}} becomes "x=1&y=2".
std::string JoinPairs(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string out;
  for (const auto& [name, value] : items) {
    if (!out.empty()) out += '&';
    out += PercentEncode(name) + "=" + PercentEncode(value);
  }
  return out;
}

// The name and the trimmed value are both compared without regard to case, so "DataCompression=
// TRUE " asks for compression.
bool AsksCompression(const std::vector<std::pair<std::string, std::string>>& items) {
  for (const auto& [name, value] : items) {
    if (wire::EqualsNoCase(name, "datacompression") && wire::EqualsNoCase(wire::Trim(value), "true")) return true;
  }
  return false;
}

}  // namespace

CallResult Client::CallEvent(const std::string& group, const std::string& event, const Params& params) {
  // A new boundary is made for each call, and the same value goes into both the body and the
  // Content-Type.
  const std::string boundary = NewBoundary();
  const std::string body = BuildEventBody(
      boundary, group, params, EventBodyOptions{options_.welcome_message, options_.access_tag, options_.compression});
  Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, "/" + event, Poco::Net::HTTPMessage::HTTP_1_1);
  request.set("Content-Encoding", "multipart/form-data");  // the client's meaningless header
  request.setContentType("multipart/form-data; boundary=" + boundary + "; charset=Utf-8");
  request.set("Accept", "application/json");
  request.set("User-Agent", kUserAgent);
  return Exchange(options_, request, body, options_.compression);
}

CallResult Client::Request(const std::string& method, const std::string& path,
                           const std::vector<std::pair<std::string, std::string>>& query,
                           const std::vector<std::pair<std::string, std::string>>& form) {
  // An empty path becomes "/", so the request line always has a target.
  std::string uri = path.empty() ? "/" : path;
  if (!query.empty()) uri += "?" + JoinPairs(query);
  Poco::Net::HTTPRequest request(method, uri, Poco::Net::HTTPMessage::HTTP_1_1);
  std::string body;
  if (!form.empty()) {
    body = JoinPairs(form);
    request.setContentType("application/x-www-form-urlencoded");
  }
  // Compression is expected if either the query or the form asks for it.
  return Exchange(options_, request, body, AsksCompression(query) || AsksCompression(form));
}

CallResult Client::Raw(const std::string& request_bytes) {
  Poco::Net::StreamSocket socket(Poco::Net::SocketAddress(options_.host, static_cast<Poco::UInt16>(options_.port)));
  socket.setReceiveTimeout(Poco::Timespan(options_.timeout_seconds, 0));
  size_t sent = 0;
  // sendBytes may send only part of the buffer, so the loop keeps going until every byte is sent.
  while (sent < request_bytes.size()) {
    const int n = socket.sendBytes(request_bytes.data() + sent, static_cast<int>(request_bytes.size() - sent));
    if (n <= 0) throw std::runtime_error("connection closed while sending");
    sent += static_cast<size_t>(n);
  }
  std::string reply;
  char buf[16384];
  int n;
  while ((n = socket.receiveBytes(buf, sizeof buf)) > 0) reply.append(buf, static_cast<size_t>(n));

  CallResult r;
  const size_t head_end = reply.find("\r\n\r\n");
  if (head_end == std::string::npos) throw std::runtime_error("incomplete HTTP reply");
  std::string_view head(reply.data(), head_end);
  const size_t eol = head.find("\r\n");
  const std::string_view status_line = head.substr(0, eol);
  const size_t sp1 = status_line.find(' ');
  const size_t sp2 = status_line.find(' ', sp1 + 1);
  // For "HTTP/1.1 200 OK", sp1 is 8 and sp2 is 12, so the status is "200" and the reason is "OK".
  r.status = std::stoi(std::string(status_line.substr(sp1 + 1, sp2 - sp1 - 1)));
  r.reason = sp2 == std::string_view::npos ? "" : UnescapeReasonPhrase(status_line.substr(sp2 + 1));
  std::string_view rest = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
  while (!rest.empty()) {
    const size_t e = rest.find("\r\n");
    const std::string_view line = rest.substr(0, e);
    rest = e == std::string_view::npos ? std::string_view() : rest.substr(e + 2);
    const size_t colon = line.find(':');
    // A header line with no colon is skipped.
    if (colon == std::string_view::npos) continue;
    r.headers[wire::ToLower(wire::Trim(line.substr(0, colon)))] = std::string(wire::Trim(line.substr(colon + 1)));
  }
  r.content_type = r.headers.count("content-type") ? r.headers["content-type"] : "";
  r.raw_body = reply.substr(head_end + 4);
  if (r.headers.count("content-length")) {
    const size_t length = std::stoul(r.headers["content-length"]);
    // Content-Length only cuts away extra bytes; a shorter body is kept as received.
    if (length < r.raw_body.size()) r.raw_body.resize(length);
  }
  // A recorded request may have asked for compression: a body that inflates is a compressed one.
  bool compressed = false;
  // Raw cannot see whether compression was asked for, so only a 2xx body starting with byte 0x78
  // is test-inflated. The result of the test is thrown away, and ReadReply inflates the body
  // again.
  if (IsSuccess(r.status) && !r.raw_body.empty() && static_cast<unsigned char>(r.raw_body[0]) == 0x78) {
    try {
      DecompressReply(r.raw_body);
      compressed = true;
    } catch (const std::runtime_error&) {
    }
  }
  ReadReply(r, compressed);
  return r;
}

// Only text parameters let the caller choose encoded. A nullopt value leaves the parameter without
// a value.
Param TextParam(std::string name, std::optional<std::string> value, Direction d, bool encoded) {
  Param p;
  p.name = std::move(name);
  p.direction = d;
  p.encoded = encoded;
  p.type = ValueType::kString;
  p.value = std::move(value);
  return p;
}

// The setter runs only when a value is given, so an absent value leaves the parameter typed but
// empty. BooleanParam and DateParam follow the same pattern.
Param IntegerParam(std::string name, std::optional<int64_t> value, Direction d) {
  Param p;
  p.name = std::move(name);
  p.direction = d;
  p.type = ValueType::kInteger;
  p.encoded = true;
  if (value) p.SetInteger(*value);
  return p;
}

Param BooleanParam(std::string name, std::optional<bool> value, Direction d) {
  Param p;
  p.name = std::move(name);
  p.direction = d;
  p.type = ValueType::kBoolean;
  p.encoded = true;
  if (value) p.SetBoolean(*value);
  return p;
}

Param BlobParam(std::string name, std::optional<std::string> bytes, Direction d) {
  Param p;
  p.name = std::move(name);
  p.direction = d;
  p.type = ValueType::kBlob;
  p.encoded = true;
  p.value = std::move(bytes);
  return p;
}

Param DateParam(std::string name, std::optional<text::DateTime> value, Direction d) {
  Param p;
  p.name = std::move(name);
  p.direction = d;
  p.type = ValueType::kDateTime;
  p.encoded = true;
  p.type_name = "ovDate";  // a date parameter never assigned keeps its declared kind
  if (value) p.SetDateTime(*value);
  return p;
}

}  // namespace qorm::platform::restdw
