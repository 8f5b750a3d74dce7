#pragma once
// The server host: what the original's main window did at start-up, without the window. It
// determines the application folder, checks for the desktop ERP, reads the settings and
// "Conexao.ini", and starts the HTTP server. A future tray window calls the same steps.

#include <memory>
#include <optional>
#include <string>

#include "frame/error_log.h"
#include "frame/host_context.h"
#include "platform/firebird/pool.h"
#include "platform/restdw/server.h"

namespace qorm::host {

struct StartOptions {
  std::string app_dir;            // empty: development folder or the executable's folder
  std::optional<int> port;        // overrides Conexao.ini for this run only
  std::string bind_address = "0.0.0.0";
  bool log_requests = true;
};

// Exit codes of the process.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 64;
inline constexpr int kExitStartupError = 2;   // the application folder is not usable
inline constexpr int kExitNotServing = 3;     // the HTTP server could not start

class ServerHost {
 public:
  ServerHost();
  ~ServerHost();
  ServerHost(const ServerHost&) = delete;
  ServerHost& operator=(const ServerHost&) = delete;

  // FormCreate: folders, the ERP-executable check, settings, connection file, then
  // IniciaServidor. Returns false with VErroInicializacao (fatal) or the start error set.
  bool FormCreate(const StartOptions& options);
  // IniciaServidor: reads the port and starts serving. Returns false and logs the Part's
  // message when the port cannot be bound.
  bool IniciaServidor(const StartOptions& options);
  void Stop();
  bool Ativo() const { return server_ != nullptr; }

  std::string VErroInicializacao;
  std::string VErroServidor;       // why the HTTP server is not serving
  int VPortaServer = 8050;
  const frame::HostContext& context() const { return context_; }
  frame::HostContext& mutable_context() { return context_; }

 private:
  frame::HostContext context_;
  std::unique_ptr<platform::firebird::AttachmentPool> pool_;
  std::unique_ptr<frame::DatabaseErrorLog> error_log_;
  std::unique_ptr<platform::restdw::Server> server_;
};

// The folder of the running executable, with a trailing separator.
std::string PastaDoExecutavel();

}  // namespace qorm::host
