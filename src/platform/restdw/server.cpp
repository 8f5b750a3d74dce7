/*
 * Serves HTTP through POCO's HTTPServer. For each request the factory creates a Handler, which
 * copies the POCO request into HttpRequestData, enforces the body limit, passes the data to the
 * Dispatcher, sends the reply, logs one line, and then runs the dispatch's after_reply callback.
 * Server owns the Dispatcher, the options, the thread pool and the HTTPServer through Impl, and
 * handlers hold references into Impl. Stop therefore stops the server and joins the pool before
 * releasing either. log_mutex keeps stderr lines from concurrent handler threads from
 * interleaving.
 */
#include "platform/restdw/server.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/ThreadPool.h>
#include <Poco/Timespan.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "platform/restdw/dispatcher.h"

namespace qorm::platform::restdw {
namespace {

using Poco::Net::HTTPResponse;

std::mutex log_mutex;

void LogRequest(const std::string& method, const std::string& path, const std::string& item, int status,
                long long ms) {
  // The line is built before locking so the lock covers only the write.
  std::ostringstream line;
  line << method << ' ' << path << ' ' << (item.empty() ? "-" : item) << ' ' << status << ' ' << ms << "ms\n";
  std::lock_guard<std::mutex> lock(log_mutex);
  std::cerr << line.str() << std::flush;
}

void Send(const HttpReply& reply, Poco::Net::HTTPServerResponse& response) {
  const auto status = static_cast<HTTPResponse::HTTPStatus>(reply.status);
  // An empty reason falls back to POCO's standard phrase for the status code.
  response.setStatusAndReason(status, reply.reason.empty() ? HTTPResponse::getReasonForStatus(status) : reply.reason);
  response.setKeepAlive(false);  // one request per connection, as the clients expect
  response.set("Connection", "close");  // POCO writes "Close"; the original writes it lower-case
  if (reply.content_encoding_utf8) response.set("Content-Encoding", "utf-8");
  if (!reply.content_type.empty()) response.setContentType(reply.content_type);
  // Set after the fixed headers, so a reply header of the same name replaces them.
  for (const auto& [name, value] : reply.headers) response.set(name, value);
  response.sendBuffer(reply.body.data(), reply.body.size());
}

// Reads at most `limit` bytes; false when the body is longer.
bool ReadBody(std::istream& in, size_t limit, std::string& body) {
  // Reads in 64 KiB chunks until end of stream and checks after each append. A body of exactly
  // limit bytes is accepted; with limit 100, a 150-byte body is refused after the first read.
  char buf[65536];
  while (in) {
    in.read(buf, sizeof buf);
    body.append(buf, static_cast<size_t>(in.gcount()));
    if (body.size() > limit) return false;
  }
  return true;
}

HttpReply TooLarge() {
  HttpReply r;
  r.status = 413;
  r.content_type = "text/plain; charset=utf-8";
  r.body = "Request Entity Too Large";
  return r;
}

class Handler : public Poco::Net::HTTPRequestHandler {
 public:
  Handler(const Dispatcher& dispatcher, const ServerOptions& options)
      : dispatcher_(dispatcher), log_(options.log_requests), max_body_(options.max_body_bytes) {}

  void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override {
    const auto start = std::chrono::steady_clock::now();
    HttpRequestData data;
    data.method = request.getMethod();
    data.uri = request.getURI();
    for (const auto& [name, value] : request) data.headers.emplace_back(name, value);
    // The logged path excludes the query string, so query values are never written to the log.
    const std::string path = data.uri.substr(0, data.uri.find('?'));
    Dispatch dispatch;
    try {
      // Without a length or chunks POCO would read until the client closes, which it never does.
      const bool has_body = request.hasContentLength() || request.getChunkedTransferEncoding();
      // A declared length over the limit is refused without reading any of the body.
      if (request.hasContentLength() && request.getContentLength64() > static_cast<Poco::Int64>(max_body_)) {
        dispatch.reply = TooLarge();
      } else if (has_body && !ReadBody(request.stream(), max_body_, data.body)) {
        dispatch.reply = TooLarge();
      } else {
        dispatch = dispatcher_.Handle(data);
      }
    } catch (const std::exception& e) {
      // Only a broken connection or a bug gets here; the handlers' own errors are replies.
      dispatch.reply = HttpReply{};
      dispatch.reply.status = 500;
      dispatch.reply.content_type = "text/plain; charset=utf-8";
      dispatch.reply.body = "Internal Server Error";
      std::lock_guard<std::mutex> lock(log_mutex);
      std::cerr << data.method << ' ' << path << " request failed: " << e.what() << '\n';
    }
    try {
      Send(dispatch.reply, response);
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> lock(log_mutex);
      std::cerr << data.method << ' ' << path << " reply not sent: " << e.what() << '\n';
    }
    if (log_) {
      // The time covers decoding, dispatch and sending.
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      LogRequest(data.method, path, dispatch.item, dispatch.reply.status, ms.count());
    }
    // Runs on the handler thread after the reply is sent and logged; any exception it throws is
    // not caught here.
    if (dispatch.after_reply) dispatch.after_reply();
  }

 private:
  const Dispatcher& dispatcher_;
  bool log_;
  size_t max_body_;
};

class HandlerFactory : public Poco::Net::HTTPRequestHandlerFactory {
 public:
  HandlerFactory(const Dispatcher& dispatcher, const ServerOptions& options)
      : dispatcher_(dispatcher), options_(options) {}
  Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
    // A new Handler per request; POCO takes ownership of the returned pointer.
    return new Handler(dispatcher_, options_);
  }

 private:
  const Dispatcher& dispatcher_;
  // References Impl::options, which lives as long as the Server.
  const ServerOptions& options_;
};

}  // namespace

// pool and http are declared after dispatcher and options, so they are destroyed first and no
// handler outlives the objects it references.
struct Server::Impl {
  Impl(ServiceDefinition service, ServerOptions opts) : dispatcher(std::move(service)), options(std::move(opts)) {}
  Dispatcher dispatcher;
  ServerOptions options;
  int bound_port = 0;
  std::unique_ptr<Poco::ThreadPool> pool;
  std::unique_ptr<Poco::Net::HTTPServer> http;
};

Server::Server(ServiceDefinition service, ServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(service), std::move(options))) {}

Server::~Server() { Stop(); }

void Server::Start() {
  // Calling Start while already running does nothing.
  if (impl_->http) return;
  const ServerOptions& o = impl_->options;
  Poco::Net::ServerSocket socket;
  try {
    // SO_REUSEADDR only: a second server on a port in use must fail, not share the port.
    socket.bind(Poco::Net::SocketAddress(o.bind_address, static_cast<Poco::UInt16>(o.port)), true, false);
    socket.listen(128);
  } catch (const Poco::Exception& e) {
    // POCO errors are rethrown as std::runtime_error, using message() when present and otherwise
    // displayText().
    throw std::runtime_error(e.message().empty() ? e.displayText() : e.message());
  }
  // Read back from the socket, so port 0 reports the port the system chose.
  impl_->bound_port = socket.address().port();
  // Values of 1 or less become 2, matching the pool's minimum of two threads below.
  const int max_threads = o.max_threads > 1 ? o.max_threads : 2;
  auto params = Poco::AutoPtr<Poco::Net::HTTPServerParams>(new Poco::Net::HTTPServerParams);
  params->setKeepAlive(false);
  params->setMaxThreads(max_threads);
  params->setMaxQueued(512);
  // Idle dispatcher threads end soon, so that Stop() after a burst does not wait for them.
  params->setThreadIdleTime(Poco::Timespan(0, 200 * 1000));
  impl_->pool = std::make_unique<Poco::ThreadPool>(2, max_threads);
  impl_->http = std::make_unique<Poco::Net::HTTPServer>(
      new HandlerFactory(impl_->dispatcher, impl_->options), *impl_->pool, socket, params);
  impl_->http->start();
}

void Server::Stop() {
  if (!impl_->http) return;
  // Order matters: stop accepting, wait for running handlers, then destroy the server before the
  // pool it uses.
  impl_->http->stop();
  impl_->pool->joinAll();
  impl_->http.reset();
  impl_->pool.reset();
}

int Server::port() const { return impl_->bound_port; }

}  // namespace qorm::platform::restdw
