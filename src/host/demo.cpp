/*
 * Creates a demo application folder and its Firebird database. InitDemo lays out the subfolders,
 * writes Conexao.ini and QORMServer.ini, and points the embedded engine's lock files into the
 * folder. It then calls CreateDatabase, which attaches through the embedded engine and runs each
 * built-in script in order. The demo scripts are skipped unless demo data is asked for.
 */
#include "host/demo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host/embedded_files.h"
#include "platform/firebird/firebird.h"
#include "platform/firebird/script.h"
#include "platform/text/windows1252.h"

namespace qorm::host {

namespace fs = std::filesystem;
namespace fb = platform::firebird;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
  // Binary mode keeps the CRLF line endings exactly as written, and trunc replaces any earlier
  // file of the same name.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("não foi possível gravar " + path.string());
}

}  // namespace

void CreateDatabase(const std::string& fdb_path, bool with_demo_data, bool forced_writes) {
  fb::ConnectionParams params;
  params.engine = fb::Engine::kEmbedded;
  params.database = fdb_path;
  // The server connects as QORMMASTER; as the owner it needs no grants.
  params.user = "QORMMASTER";
  params.forced_writes = false;
  {
    // The attachment lives only inside this block, so it is closed before the database is opened
    // again with forced writes.
    auto attachment = fb::Attachment::Create(params);
    for (const EmbeddedFile& file : DatabaseScripts()) {
      // The demo scripts are told apart only by the "demo/" prefix of their name; schema scripts
      // always run.
      bool demo = file.name.substr(0, 5) == "demo/";
      if (demo && !with_demo_data) continue;
      try {
        // The scripts are stored as Windows-1252 bytes and are converted to UTF-8 before they run.
        fb::RunScript(*attachment, platform::text::Win1252ToUtf8(file.bytes()));
      } catch (const std::exception& e) {
        // Prefixes the failing script's name so the error names which file broke, e.g.
        // "db/schema/01-frame.sql: ...".
        throw std::runtime_error("db/" + std::string(file.name) + ": " + e.what());
      }
    }
  }
  if (forced_writes) {
    params.forced_writes = true;
    // Opening with forced_writes set is what switches the option on; the attachment is discarded
    // at once.
    fb::Attachment::Open(params);
  }
}

void InitDemo(const std::string& dir) {
  fs::path root = fs::absolute(dir);
  fs::path fdb = root / "Dados" / "PLUMAVERO.FDB";
  // Only an existing database file blocks the run; an existing folder is reused and its INI files
  // are overwritten.
  if (fs::exists(fdb)) throw std::runtime_error("a pasta " + root.string() + " já tem um banco de dados");
  for (const char* sub : {"Dados", "Temp", "Logs", "DFes", "Schemas/NFe"}) fs::create_directories(root / sub);
  WriteText(root / "Conexao.ini",
            "[Params]\r\nServer=127.0.0.1\r\n\r\n"
            "[Outros]\r\nTipoCon=1 - Servidor\r\nPathServer=" + root.string() + "/\r\n\r\n"
            "[Firebird]\r\nPorta=3050\r\n\r\n"
            "[QORMServer]\r\nPorta=8050\r\n");
  WriteText(root / "QORMServer.ini",
            std::string("[Servidor]\r\n") +
            "AccessTag=" + kDemoAccessTag + "\r\n" +
            "AuthPassword=" + kDemoAuthPassword + "\r\n" +
            "ErpExecutable=\r\n" +
            "PoolConexoes=1\r\n\r\n"
            "[Firebird]\r\nEngine=Embedded\r\nSenha=\r\n");
  std::error_code ec;
  // Restricts the file that holds the access tag and password to its owner; the error code is
  // ignored, so a failure here does not stop the setup.
  fs::permissions(root / "QORMServer.ini", fs::perms::owner_read | fs::perms::owner_write, ec);
  if (!std::getenv("FIREBIRD_LOCK")) {
    // This is the same Temp/firebird-lock folder that ServerHost::FormCreate picks, so the demo
    // and the later server share one lock folder.
    std::string lock = (root / "Temp" / "firebird-lock").string();
    fs::create_directories(lock);
    ::setenv("FIREBIRD_LOCK", lock.c_str(), 1);
  }
  CreateDatabase(fdb.string(), true);
}

}  // namespace qorm::host
