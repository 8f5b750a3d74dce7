/*
 * Builds what a benchmark row measures: a temp folder that deletes itself, and a demo server
 * started in-process over a freshly initialised application folder whose ini holds the pool
 * choice. Accessors give clients the chosen port, options like the mobile app's, and
 * embedded-database params for the same folder.
 */
#include "demo_server.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include "frame/routines/ini_routines.h"
#include "host/demo.h"

namespace qorm::bench {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
  // mkdtemp replaces the six trailing X's in place, so pattern becomes the created path.
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing if removal fails.
  fs::remove_all(path_, ec);
}

DemoServer::DemoServer(const fs::path& app_dir, bool pool) : app_dir_(app_dir) {
  host::InitDemo(app_dir.string());
  // The pool setting is written after InitDemo fills the folder and before FormCreate starts the
  // server.
  frame::routines::GravaIniInteiro(app_dir / "QORMServer.ini", "Servidor", "PoolConexoes", pool ? 1 : 0);
  host::StartOptions options;
  options.app_dir = app_dir.string();
  // Port 0 asks for any free port; port() reads back the one in use.
  options.port = 0;
  options.bind_address = "127.0.0.1";
  options.log_requests = false;
  if (!host_.FormCreate(options)) {
    throw std::runtime_error("the server did not start: " +
                             (host_.VErroInicializacao.empty() ? host_.VErroServidor : host_.VErroInicializacao));
  }
}

DemoServer::~DemoServer() { host_.Stop(); }

bool DemoServer::pool_enabled() const {
  const auto& context = host_.context();
  return context.settings.pool_attachments && context.pool && context.pool->enabled();
}

platform::restdw::ClientOptions DemoServer::MobileClientOptions() const {
  platform::restdw::ClientOptions o;
  o.host = "127.0.0.1";
  o.port = port();
  o.user = host::kDemoAccessTag;
  o.password = host::kDemoAuthPassword;
  o.access_tag = host::kDemoAccessTag;
  o.compression = true;
  // A stuck request must not hold a run for the client's usual minute.
  o.timeout_seconds = 10;
  return o;
}

platform::firebird::ConnectionParams DemoServer::DatabaseParams() const {
  platform::firebird::ConnectionParams p;
  p.engine = platform::firebird::Engine::kEmbedded;
  p.database = (app_dir_ / "Dados" / "PLUMAVERO.FDB").string();
  p.user = "QORMMASTER";
  return p;
}

}  // namespace qorm::bench
