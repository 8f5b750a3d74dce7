#pragma once
// The HTTP server that speaks REST Dataware on top of POCO's HTTPServer.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/restdw/service.h"

namespace qorm::platform::restdw {

struct ServerOptions {
  int port = 8050;
  std::string bind_address = "0.0.0.0";
  int max_threads = 64;
  bool log_requests = true;   // one line per request to stderr (never parameter values)
  // Larger request bodies are refused with 413 before they are read.
  size_t max_body_bytes = size_t{256} * 1024 * 1024;
};

class Server {
 public:
  Server(ServiceDefinition service, ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  // Binds and starts serving; throws std::runtime_error with the system's text when the port
  // cannot be bound (for example, already in use).
  void Start();
  void Stop();
  int port() const;  // the bound port (useful with port 0)

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qorm::platform::restdw
