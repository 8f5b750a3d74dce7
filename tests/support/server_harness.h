#pragma once
// A running server for black-box tests: a fresh application folder with its own embedded
// database (copied from a template built once per test program), the server started in this
// process on a free loopback port, and clients configured like the mobile app and the portal.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/server_host.h"
#include "platform/firebird/firebird.h"
#include "platform/restdw/client.h"
#include "support/test_support.h"

namespace qorm::testing {

inline constexpr const char* kTestAccessTag = "tag-secreta";
inline constexpr const char* kTestAuthPassword = "senha-do-servidor";

struct HarnessOptions {
  bool demo_data = true;
  bool pool = true;
  // Extra databases of a multi-database installation: Dados/<id>/PLUMAVERO.FDB.
  std::vector<std::string> extra_databases;
  bool start = true;
};

class ServerHarness {
 public:
  explicit ServerHarness(HarnessOptions options = {});
  ~ServerHarness();

  const std::filesystem::path& app_dir() const { return dir_.path(); }
  std::filesystem::path DatabasePath(const std::string& id = "") const;
  int port() const { return host_->VPortaServer; }
  host::ServerHost& host() { return *host_; }

  // A client like the mobile app: basic auth, access tag, compression on.
  platform::restdw::Client MobileClient(const std::string& welcome_message = "", bool compression = true) const;
  // A client like the web portal: basic auth only.
  platform::restdw::Client PortalClient() const;
  // A separate attachment to read or seed rows of a database.
  std::unique_ptr<platform::firebird::Attachment> Open(const std::string& id = "") const;

  // Starts the server (when constructed with start = false) on a free port, or with the given
  // start options as they are (the port of Conexao.ini unless options.port is set).
  bool Start();
  bool Start(host::StartOptions options);

 private:
  TempDir dir_;
  std::unique_ptr<host::ServerHost> host_;
};

// A fresh copy of the template database (schema, and demo data when asked) at `target`.
void CopyTemplateDatabase(const std::filesystem::path& target, bool demo_data);

}  // namespace qorm::testing
