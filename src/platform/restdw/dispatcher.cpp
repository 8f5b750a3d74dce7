/*
 * Turns one decoded HTTP request into an HttpReply in a fixed order. HEAD requests, unhandled
 * methods and favicon requests get stock answers. Next the route is resolved, and a group mismatch
 * is answered before authentication. Then authentication is checked and binary or encrypted
 * requests are refused. Only after that does an event or context handler run. Event results go out
 * as pure JSON or wrapped in the parameter envelope, compressed when asked; context replies are
 * never compressed. Handler exceptions become error replies. An asynchronous event answers at once
 * and places its handler in Dispatch::after_reply for the caller to run.
 */
#include "platform/restdw/dispatcher.h"

#include <exception>
#include <stdexcept>
#include <iostream>

#include "platform/restdw/compression.h"
#include "platform/restdw/envelope.h"
#include "platform/restdw/reason_phrase.h"
#include "platform/restdw/routing.h"
#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

constexpr std::string_view kJsonType = "application/json; charset=utf-8";
constexpr std::string_view kHtmlType = "text/html; charset=utf-8";
constexpr std::string_view kDefaultPage = "<HTML><BODY><B>200 OK</B></BODY></HTML>";
constexpr std::string_view kRootPage =
    "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"/><title>REST Dataware - CORE</title></head>"
    "<body><h1>REST Dataware - CORE</h1><h2>Server Status - Online</h2></body></html>";
constexpr std::string_view kAsyncAnswer = "{\"status\":\"OK\", \"assyncmsg\":\"AssyncCommand Executed\"}";
constexpr std::string_view kGroupMismatchResult = "{\"STATUS\":\"-5\",\"MENSSAGE\":\"Invalid Server Context\"}";

HttpReply Page(std::string_view body) {
  HttpReply r;
  r.content_type = kHtmlType;
  r.body = body;
  return r;
}

// A 2xx reply body, compressed when the client asked for it.
HttpReply Success(std::string_view text, std::string_view content_type, bool compressed) {
  HttpReply r;
  r.content_type = content_type;
  r.content_encoding_utf8 = true;
  r.body = compressed ? CompressReply(text) : std::string(text);
  return r;
}

// Compressed calls carry the message in the reason phrase (clients read only the status line);
// the others in the body.
HttpReply Failure(int status, std::string_view message, bool compressed,
                  std::string_view content_type = kJsonType) {
  HttpReply r;
  r.status = status;
  r.content_type = content_type;
  r.content_encoding_utf8 = true;
  if (compressed) {
    // A compressed failure carries its message only in the escaped reason phrase, and its body
    // stays empty.
    r.reason = EscapeReasonPhrase(message);
  } else {
    r.body = message;
  }
  return r;
}

HttpReply AuthRefused(const std::string& realm) {
  HttpReply r;
  r.status = 401;
  r.content_type = kHtmlType;
  r.headers.emplace_back("WWW-Authenticate", "Basic realm=\"" + realm + "\", charset=\"UTF-8\"");
  r.body = "HTTP/1.1 401 Unauthorized";
  return r;
}

std::string WithCharset(const std::string& content_type) {
  // An empty type falls back to HTML. A type that already names a charset is kept, so "text/plain"
  // becomes "text/plain; charset=utf-8" but "text/csv; charset=latin1" is unchanged.
  if (content_type.empty()) return std::string(kHtmlType);
  if (wire::ContainsNoCase(content_type, "charset")) return content_type;
  return content_type + "; charset=utf-8";
}

// Any other method, such as OPTIONS, gets the default page without routing or authentication.
bool IsProcessedMethod(std::string_view m) {
  return m == "GET" || m == "POST" || m == "PUT" || m == "PATCH" || m == "DELETE";
}

RequestInfo MakeInfo(const HttpRequestData& request, const DecodedRequest& decoded, std::string group,
                     std::string item) {
  RequestInfo info;
  info.method = wire::ToUpper(request.method);
  info.path = decoded.path;
  info.group = std::move(group);
  info.item = std::move(item);
  info.welcome_message = decoded.welcome_message;
  info.access_tag = decoded.access_tag;
  info.user = decoded.user;
  info.compression = decoded.compression;
  info.headers = request.headers;
  return info;
}

// Path segments after the item's name reach the handler as parameters "0", "1", ...
void AddPositional(Params& params, const DecodedRequest& decoded, size_t used) {
  // With segments ["api","orders","7","x"] and used 2, the handler gets parameter "0" = "7" and
  // parameter "1" = "x".
  for (size_t i = used; i < decoded.segments.size(); ++i) {
    Param p;
    p.name = std::to_string(i - used);
    p.plain = true;
    p.value = decoded.segments[i];
    params.Add(std::move(p));
  }
}

HttpReply RunEvent(const EventDef& event, const RequestInfo& info, Params& params, bool compressed) {
  std::string result;
  try {
    // A missing handler is reported as a 500 through the same catch as any thrown exception.
    if (!event.handler) throw std::runtime_error("Event " + event.name + " has no handler");
    event.handler(info, params, result);
  } catch (const HttpError& e) {
    return Failure(e.status, e.message, compressed);
  } catch (const std::exception& e) {
    return Failure(500, e.what(), compressed);
  } catch (...) {
    return Failure(500, "Internal Server Error", compressed);
  }
  if (event.mode == JsonMode::kPureJson) {
    // Pure JSON mode sends the handler's text as it is, or "{}" when empty; otherwise the text
    // becomes RESULT, next to the echoed out parameters.
    return Success(result.empty() ? "{}" : result, kJsonType, compressed);
  }
  return Success(BuildEnvelope(params, result), kJsonType, compressed);
}

HttpReply RunContext(const ContextDef& context, const RequestInfo& info, Params& params) {
  ContextReply out;
  try {
    if (!context.handler) throw std::runtime_error("Context " + context.name + " has no handler");
    context.handler(info, params, out);
  } catch (const HttpError& e) {
    // Context failures are always uncompressed HTML, whatever the request asked for.
    return Failure(e.status, e.message, false, kHtmlType);
  } catch (const std::exception& e) {
    return Failure(404, e.what(), false, kHtmlType);
  } catch (...) {
    return Failure(404, "Internal Server Error", false, kHtmlType);
  }
  HttpReply r;
  r.status = out.status;
  r.content_type = WithCharset(out.content_type);
  r.content_encoding_utf8 = true;
  // An empty context body is replaced by the OK object, so a handler that writes nothing still
  // answers with it.
  r.body = out.body.empty() ? std::string(kReplyOk) : std::move(out.body);
  return r;
}

}  // namespace

Dispatch Dispatcher::Handle(const HttpRequestData& request) const {
  Dispatch d;
  const std::string method = wire::ToUpper(request.method);
  if (method == "HEAD") {
    d.reply.status = 200;  // headers only, Content-Length 0
    return d;
  }
  if (!IsProcessedMethod(method)) {
    d.reply = Page(kDefaultPage);
    return d;
  }
  DecodedRequest decoded = DecodeRequest(request);
  // favicon requests are answered before routing and authentication.
  if (decoded.segments.size() == 1 && wire::EqualsNoCase(decoded.segments[0], "favicon.ico")) {
    d.reply = Page(kDefaultPage);
    return d;
  }
  const Route route = ResolveRoute(service_, decoded);
  if (route.kind == RouteKind::kGroupMismatch) {
    // The mismatch answer echoes the request's parameters in an envelope with an error RESULT,
    // sent as an HTML page with status 400 and no authentication check.
    d.reply = Page(BuildEnvelope(decoded.params, kGroupMismatchResult));
    d.reply.status = 400;
    return d;
  }
  // item stays empty for root, not-found and unknown-context routes.
  if (route.kind == RouteKind::kEvent) d.item = route.group->name + "." + route.event->name;
  if (route.kind == RouteKind::kContext) d.item = route.context_group->base_context + "/" + route.context->name;

  // Unmatched URLs need authentication as well, so probes learn nothing.
  const bool need_auth = route.event ? route.event->need_auth : route.context ? route.context->need_auth : true;
  // When the service defines no authenticate callback, every request passes this check.
  if (need_auth && service_.authenticate && !service_.authenticate(decoded.user, decoded.password)) {
    d.reply = AuthRefused(service_.auth_realm);
    return d;
  }
  const bool compressed = decoded.compression;
  // Both refusals come after authentication, so an unauthenticated caller gets 401 rather than
  // 400.
  if (decoded.binary_request) {
    d.reply = Failure(400, "Requisição binária não suportada.", compressed);
    return d;
  }
  if (decoded.encrypted) {
    d.reply = Failure(400, "Criptografia de parâmetros não suportada.", compressed);
    return d;
  }

  switch (route.kind) {
    case RouteKind::kRoot: {
      HttpReply r = Success(kRootPage, kHtmlType, compressed);
      // The root page is the one success reply sent without the utf8 content-encoding header.
      r.content_encoding_utf8 = false;
      d.reply = std::move(r);
      return d;
    }
    case RouteKind::kNotFound:
      d.reply = Failure(404, "Event not found...", compressed);
      return d;
    case RouteKind::kUnknownContext:
      d.reply = Failure(404, "Invalid request url.", compressed);
      return d;
    case RouteKind::kContext: {
      Params params = std::move(decoded.params);
      AddPositional(params, decoded, route.used_segments);
      RequestInfo info = MakeInfo(request, decoded, route.context_group->name, route.context->name);
      d.reply = RunContext(*route.context, info, params);
      return d;
    }
    case RouteKind::kEvent:
    // An event route falls through to the code below; a group mismatch has already returned above.
    case RouteKind::kGroupMismatch:
      break;
  }

  const EventGroup& group = *route.group;
  const EventDef& event = *route.event;
  // An empty group tag turns the check off; otherwise the request's tag must match exactly.
  if (!group.access_tag.empty() && decoded.access_tag != group.access_tag) {
    d.reply = Failure(401, "Invalid Access tag...", compressed);
    return d;
  }
  // Request parameters come first, positional ones are appended, and the event's definitions are
  // merged in last.
  Params params = std::move(decoded.params);
  AddPositional(params, decoded, route.used_segments);
  params.MergeDefinitions(event.params);
  RequestInfo info = MakeInfo(request, decoded, group.name, event.name);
  // The client gets the fixed answer immediately. The lambda holds a reference to the event inside
  // service_, so this Dispatcher must outlive the call of after_reply. The handler runs
  // uncompressed because its reply is discarded, and only statuses of 400 or above are logged.
  if (decoded.async_exec) {
    d.reply = Success(kAsyncAnswer, "application/json", compressed);
    d.after_reply = [&event, info = std::move(info), params = std::move(params), item = d.item]() mutable {
      HttpReply discarded = RunEvent(event, info, params, false);
      if (discarded.status >= 400) {
        std::cerr << "async " << item << " failed: " << discarded.status << ' ' << discarded.body << '\n';
      }
    };
    return d;
  }
  d.reply = RunEvent(event, info, params, compressed);
  return d;
}

}  // namespace qorm::platform::restdw
