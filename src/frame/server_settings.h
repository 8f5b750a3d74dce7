#pragma once
// The server's own settings: values that must not be built into the program. Read from
// "QORMServer.ini" in the application folder, each overridable by QORM_<SECTION>_<KEY>.

#include <string>

namespace qorm::frame {

enum class DatabaseEngine { kEmbedded, kServer };

struct ServerSettings {
  // [Servidor]
  std::string access_tag;           // AccessTag: also the basic-authentication user
  std::string auth_password;        // AuthPassword
  std::string erp_executable = "GerenciadorZUBA.exe";  // ErpExecutable; empty turns the check off
  bool pool_attachments = true;     // PoolConexoes
  int max_threads = 64;             // MaxThreads
  // [Firebird]
  DatabaseEngine engine = DatabaseEngine::kServer;  // Engine: "Embedded" or "Server"
  std::string firebird_password;    // Senha (user QORMMASTER)
  // [MySQL]
  std::string mysql_host;           // Host
  std::string mysql_password;       // Senha
  // [ERP]
  std::string default_operator_password;  // SenhaPadraoOperador
  // [SoftwareHouse]
  std::string maker_cnpj, maker_contact, maker_email, maker_phone;
  // [DFe]
  std::string xml_storage_url;      // ArmazenamentoXmlUrl
  std::string certificate_folder;   // PastaCertificados
};

}  // namespace qorm::frame
