/*
 * Reads the server settings from QORMServer.ini in the application folder into a ServerSettings
 * value, one key at a time. Every read goes through Reader, which first looks for an environment
 * variable and only then reads the file. Typed reads fall back to the given default when the value
 * is empty or cannot be parsed.
 */
#include "host/settings_loader.h"

#include <cstdlib>

#include "frame/routines/ini_routines.h"
#include "platform/text/upper_case.h"

namespace qorm::host {

namespace {

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  std::string Text(const std::string& section, const std::string& key, const std::string& def) const {
    // The name is built from the upper-cased section and key, e.g. Firebird/Senha becomes
    // QORM_FIREBIRD_SENHA.
    std::string env = "QORM_" + platform::text::UpperCase(section) + "_" + platform::text::UpperCase(key);
    // A variable that is set but empty wins over the file and yields "", which sends Integer and
    // Flag to their defaults.
    if (const char* value = std::getenv(env.c_str())) return value;
    return frame::routines::LeIniString(file_, section, key, def);
  }
  int Integer(const std::string& section, const std::string& key, int def) const {
    std::string value = Text(section, key, "");
    try {
      // std::stoi takes a leading number, so "12abc" gives 12, while text with no leading digits
      // such as "abc" gives the default.
      return value.empty() ? def : std::stoi(value);
    } catch (const std::exception&) {
      return def;
    }
  }
  bool Flag(const std::string& section, const std::string& key, bool def) const {
    std::string value = platform::text::UpperCase(Text(section, key, ""));
    if (value.empty()) return def;
    // Any other non-empty value is false, e.g. "0", "N" or "NAO".
    return value == "1" || value == "S" || value == "SIM" || value == "TRUE" || value == "YES";
  }

 private:
  std::string file_;
};

}  // namespace

frame::ServerSettings LoadServerSettings(const std::string& app_dir) {
  Reader ini(app_dir + kArquivoConfiguracaoServidor);
  frame::ServerSettings s;
  s.access_tag = ini.Text("Servidor", "AccessTag", "");
  s.auth_password = ini.Text("Servidor", "AuthPassword", "");
  // The default passed is ServerSettings' own default, so a missing key leaves that value as it
  // was.
  s.erp_executable = ini.Text("Servidor", "ErpExecutable", s.erp_executable);
  s.pool_attachments = ini.Flag("Servidor", "PoolConexoes", true);
  s.max_threads = ini.Integer("Servidor", "MaxThreads", s.max_threads);
  std::string engine = platform::text::UpperCase(ini.Text("Firebird", "Engine", "Server"));
  // Any value other than "embedded" in any case, including a missing key, selects the server
  // engine.
  s.engine = engine == "EMBEDDED" ? frame::DatabaseEngine::kEmbedded : frame::DatabaseEngine::kServer;
  s.firebird_password = ini.Text("Firebird", "Senha", "");
  s.mysql_host = ini.Text("MySQL", "Host", "");
  s.mysql_password = ini.Text("MySQL", "Senha", "");
  s.default_operator_password = ini.Text("ERP", "SenhaPadraoOperador", "");
  s.maker_cnpj = ini.Text("SoftwareHouse", "CNPJ", "");
  s.maker_contact = ini.Text("SoftwareHouse", "Contato", "");
  s.maker_email = ini.Text("SoftwareHouse", "Email", "");
  s.maker_phone = ini.Text("SoftwareHouse", "Fone", "");
  s.xml_storage_url = ini.Text("DFe", "ArmazenamentoXmlUrl", "");
  s.certificate_folder = ini.Text("DFe", "PastaCertificados", "");
  return s;
}

}  // namespace qorm::host
