/*
 * Prepares a test server in its own temporary folder, with subfolders, two INI files and copies of
 * a template Firebird database, and can start the host on port 0. A template database is built
 * once per process for each demo_data value and copied for each harness under a lock. The clients
 * it hands out point at the running port with the test credentials, and Open attaches to the same
 * database file through the embedded engine.
 */
#include "support/server_harness.h"

#include <cstdlib>
#include <mutex>

#include "host/demo.h"

namespace qorm::testing {

namespace fs = std::filesystem;
namespace fb = platform::firebird;

namespace {

// One lock folder for every embedded attachment of the test program.
void EnsureFirebirdLock() {
  // call_once makes the check run once per process however many harnesses exist, and a
  // FIREBIRD_LOCK that is already set is kept; the static TempDir lasts until the program exits.
  static std::once_flag once;
  std::call_once(once, [] {
    if (!std::getenv("FIREBIRD_LOCK")) {
      static TempDir lock_dir;
      ::setenv("FIREBIRD_LOCK", lock_dir.str().c_str(), 1);
    }
  });
}

void WriteIni(const fs::path& path, const std::string& text) { WriteFile(path, text); }

}  // namespace

void CopyTemplateDatabase(const fs::path& target, bool demo_data) {
  EnsureFirebirdLock();
  static std::mutex mutex;
  static TempDir templates;
  std::lock_guard lock(mutex);
  // The mutex stops two harnesses from creating the same template at once; after the first
  // creation the file exists and is only copied.
  fs::path source = templates.path() / (demo_data ? "demo.fdb" : "schema.fdb");
  if (!fs::exists(source)) host::CreateDatabase(source.string(), demo_data, /*forced_writes=*/false);
  fs::create_directories(target.parent_path());
  fs::copy_file(source, target, fs::copy_options::overwrite_existing);
}

ServerHarness::ServerHarness(HarnessOptions options) {
  EnsureFirebirdLock();
  // Dados holds the database, and the download tests write into Temp and DFes.
  for (const char* sub : {"Dados", "Temp", "Logs", "DFes"}) fs::create_directories(dir_.path() / sub);
  WriteIni(dir_.path() / "Conexao.ini",
           "[Params]\r\nServer=127.0.0.1\r\n[Outros]\r\nTipoCon=1\r\n[Firebird]\r\nPorta=3050\r\n");
  WriteIni(dir_.path() / "QORMServer.ini",
           std::string("[Servidor]\r\nAccessTag=") + kTestAccessTag + "\r\nAuthPassword=" + kTestAuthPassword +
               "\r\nErpExecutable=\r\nPoolConexoes=" + (options.pool ? "1" : "0") +
               "\r\n[Firebird]\r\nEngine=Embedded\r\n");
  CopyTemplateDatabase(DatabasePath(), options.demo_data);
  for (const auto& id : options.extra_databases) CopyTemplateDatabase(DatabasePath(id), options.demo_data);
  // With options.start set, a failed start throws with the host's error text.
  if (options.start && !Start()) throw std::runtime_error("the server did not start: " + host_->VErroServidor);
}

// Stops the host before releasing it; host_ is null when Start was never called.
ServerHarness::~ServerHarness() {
  if (host_) host_->Stop();
  host_.reset();
}

bool ServerHarness::Start() {
  host::StartOptions options;
  // Port 0 leaves the choice of port to the system.
  options.port = 0;
  return Start(options);
}

bool ServerHarness::Start(host::StartOptions options) {
  host_ = std::make_unique<host::ServerHost>();
  options.app_dir = dir_.str();
  options.bind_address = "127.0.0.1";
  options.log_requests = false;
  return host_->FormCreate(options);
}

fs::path ServerHarness::DatabasePath(const std::string& id) const {
  // An empty id gives the main database; any other id gets its own subfolder of Dados, as the
  // extra_databases copies use.
  if (id.empty()) return dir_.path() / "Dados" / "PLUMAVERO.FDB";
  return dir_.path() / "Dados" / id / "PLUMAVERO.FDB";
}

platform::restdw::Client ServerHarness::MobileClient(const std::string& welcome_message, bool compression) const {
  platform::restdw::ClientOptions o;
  o.port = port();
  o.user = kTestAccessTag;
  o.password = kTestAuthPassword;
  o.access_tag = kTestAccessTag;
  o.welcome_message = welcome_message;
  o.compression = compression;
  return platform::restdw::Client(o);
}

// Unlike MobileClient, sets no access tag or welcome message and always turns compression off.
platform::restdw::Client ServerHarness::PortalClient() const {
  platform::restdw::ClientOptions o;
  o.port = port();
  o.user = kTestAccessTag;
  o.password = kTestAuthPassword;
  o.compression = false;
  return platform::restdw::Client(o);
}

std::unique_ptr<fb::Attachment> ServerHarness::Open(const std::string& id) const {
  fb::ConnectionParams p;
  p.engine = fb::Engine::kEmbedded;
  p.database = DatabasePath(id).string();
  p.user = "QORMMASTER";
  return fb::Attachment::Open(p);
}

}  // namespace qorm::testing
