/*
 * Starts and stops the application server. FormCreate picks the application folder, loads
 * QORMServer.ini, checks for the ERP executable, creates Temp, and sets the embedded engine's lock
 * folder. It then creates the attachment pool and the error log, whose raw pointers are stored in
 * the shared context, and calls IniciaServidor. IniciaServidor loads Conexao.ini, settles the port
 * and starts the HTTP server once. Stop and the destructor tear the server down and clear the
 * pool.
 */
#include "host/server_host.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "api/catalogue.h"
#include "frame/routines/development_mode.h"
#include "frame/routines/ini_routines.h"
#include "frame/routines/message_boxes.h"
#include "host/connection_loader.h"
#include "host/embedded_files.h"
#include "host/settings_loader.h"

namespace qorm::host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPastaDesenvolvimento = "/opt/SistemaQORM/";

std::string ComBarraFinal(std::string folder) {
  // An empty folder becomes "/", and "/srv/app" becomes "/srv/app/"; a value that already ends in
  // "/" is returned as it is.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string PlaceholderPicture() {
  for (const EmbeddedFile& f : HostAssets()) {
    if (f.name == "nao_disponivel.png") return std::string(f.bytes());
  }
  // An empty string when the asset is not built in.
  return {};
}

}  // namespace

std::string PastaDoExecutavel() {
  std::error_code ec;
  // Linux-only link to the running executable; if it cannot be read, the current working directory
  // is used instead.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return ComBarraFinal(fs::current_path().string());
  return ComBarraFinal(exe.parent_path().string());
}

ServerHost::ServerHost() = default;

ServerHost::~ServerHost() { Stop(); }

bool ServerHost::FormCreate(const StartOptions& options) {
  bool desenvolvimento = frame::routines::ModoDesenvolvimento();
  if (!options.app_dir.empty()) {
    // The given folder is made absolute and normalised, so a relative "app/../dados" run from /srv
    // becomes "/srv/dados/".
    context_.VDirApp = ComBarraFinal(fs::absolute(options.app_dir).lexically_normal().string());
  } else {
    context_.VDirApp = desenvolvimento ? kPastaDesenvolvimento : PastaDoExecutavel();
  }
  context_.settings = LoadServerSettings(context_.VDirApp);

  const std::string& erp = context_.settings.erp_executable;
  // In development mode the ERP check is skipped. The name is looked up relative to the
  // application folder, and an empty name also skips the check.
  if (!desenvolvimento && !erp.empty() && !fs::exists(context_.VDirApp + erp)) {
    VErroInicializacao = erp + " não encontrado na pasta " + context_.VDirApp;
    frame::routines::MsgErro(VErroInicializacao);
    return false;
  }

  context_.VDirTemp = context_.VDirApp + "Temp/";
  std::error_code ec;
  fs::create_directories(context_.VDirTemp, ec);
  if (ec) {
    VErroInicializacao = "Não foi possível criar a pasta " + context_.VDirTemp + ": " + ec.message();
    frame::routines::MsgErro(VErroInicializacao);
    return false;
  }
  context_.placeholder_picture = PlaceholderPicture();

  // The embedded engine keeps its lock files in a folder of ours, not the shared /tmp/firebird
  // that another installation may own.
  if (context_.settings.engine == frame::DatabaseEngine::kEmbedded && !std::getenv("FIREBIRD_LOCK")) {
    std::string lock = context_.VDirTemp + "firebird-lock";
    fs::create_directories(lock, ec);
    ::setenv("FIREBIRD_LOCK", lock.c_str(), 1);
  }

  pool_ = std::make_unique<platform::firebird::AttachmentPool>(context_.settings.pool_attachments);
  error_log_ = std::make_unique<frame::DatabaseErrorLog>(context_.VDirApp + "Logs/");
  // The context holds non-owning pointers; they stay valid only while this ServerHost owns pool_
  // and error_log_.
  context_.pool = pool_.get();
  context_.error_log = error_log_.get();

  try {
    // On a failed start IniciaServidor sets VErroServidor and leaves VErroInicializacao empty,
    // which main reads as "not serving" rather than a startup error.
    return IniciaServidor(options);
  } catch (const std::exception& e) {
    VErroInicializacao = std::string("Houve erro e não foi possível conectar ao servidor. Erro -> ") + e.what();
    frame::routines::MsgErro(VErroInicializacao);
    return false;
  }
}

bool ServerHost::IniciaServidor(const StartOptions& options) {
  const std::string conexao_ini = context_.VDirApp + "Conexao.ini";
  VErroServidor.clear();
  try {
    // Its result only tells whether the file was usable; it reported that itself.
    CarregaConexao(context_.VConexao, context_.VDirApp, "Conexao.ini", context_.settings.firebird_password);
    VPortaServer = static_cast<int>(frame::routines::LeIniInteiro(conexao_ini, "QORMServer", "Porta", 8050, true));
    // The command-line port wins over Conexao.ini, whose [QORMServer] Porta defaults to 8050.
    if (options.port) VPortaServer = *options.port;
    // A server that is already running is not rebuilt, so a second call only reloads the
    // connection file and the port.
    if (!server_) {
      platform::restdw::ServerOptions server_options;
      server_options.port = VPortaServer;
      server_options.bind_address = options.bind_address;
      server_options.max_threads = context_.settings.max_threads;
      server_options.log_requests = options.log_requests;
      auto server = std::make_unique<platform::restdw::Server>(api::BuildService(context_), server_options);
      server->Start();
      // The port is read back from the started server, so VPortaServer reports the port actually
      // in use.
      VPortaServer = server->port();
      // server_ is assigned only after Start succeeds, so a failed start leaves Ativo() false.
      server_ = std::move(server);
    }
  } catch (const std::exception& e) {
    VErroServidor = "O servidor não foi inicializado. Pode ser que a porta " + std::to_string(VPortaServer) +
                    " já esteja sendo usada por outro serviço do Windows. Se for esse o caso, altere para uma "
                    "porta livre.\r\n-Erro: " + e.what();
    frame::routines::MsgErro(VErroServidor);
    return false;
  }
  return true;
}

void ServerHost::Stop() {
  if (server_) {
    server_->Stop();
    server_.reset();
  }
  // A second call finds server_ already null and only clears the pool again.
  if (pool_) pool_->Clear();
}

}  // namespace qorm::host
