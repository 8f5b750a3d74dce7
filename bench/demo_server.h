#pragma once
// A server to measure: a fresh demo application folder (embedded database with the demo rows)
// and the server started in this process on a free loopback port, with the attachment pool
// set on or off in the folder's QORMServer.ini.

#include <filesystem>
#include <string>

#include "host/server_host.h"
#include "platform/firebird/firebird.h"
#include "platform/restdw/client.h"

namespace qorm::bench {

// A new folder under the system temp directory, removed with everything in it on destruction.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class DemoServer {
 public:
  // Creates `app_dir` (which must not hold a database yet) and starts serving on 127.0.0.1.
  // Throws std::runtime_error with the host's message when the server does not start.
  DemoServer(const std::filesystem::path& app_dir, bool pool);
  ~DemoServer();
  DemoServer(const DemoServer&) = delete;
  DemoServer& operator=(const DemoServer&) = delete;

  int port() const { return host_.VPortaServer; }
  // What the running server really uses, read back from its settings and its pool.
  bool pool_enabled() const;
  // Options of a client like the mobile app: basic auth, access tag, compression on.
  platform::restdw::ClientOptions MobileClientOptions() const;
  // How to attach to the folder's database in this process, beside the server.
  platform::firebird::ConnectionParams DatabaseParams() const;

 private:
  std::filesystem::path app_dir_;
  host::ServerHost host_;
};

}  // namespace qorm::bench
