#pragma once
// The connection settings the ERP and this server share in "Conexao.ini", as read at start-up.

#include <string>

namespace qorm::frame {

// Kind of installation this machine is.
enum class TFormaConexao {
  fcNull = 0,            // no kind: the file is missing or damaged
  fcServidor = 1,        // this machine is the database server
  fcEstLocal = 2,        // workstation on the local network
  fcEstWeb = 3,          // workstation over the internet
  fcServidorMulti = 4,   // server holding several databases
  fcEstWebMulti = 5,
  fcEstComServerLinuxMulti = 6,
  fcEstLocalMulti = 7,
};

struct TVarConexao {
  std::string FServer = "127.0.0.1";   // Firebird host
  std::string FUserMulti;              // kept for the file's other readers
  std::string FUserFB = "QORMMASTER";  // Firebird user
  std::string FPassUserFB;             // Firebird password (a server setting, never in Conexao.ini)
  std::string FPathServer = "C:\\SistemaQORM\\";
  int FPorta = 3050;                   // Firebird port
  TFormaConexao FTipoCon = TFormaConexao::fcNull;
};

}  // namespace qorm::frame
