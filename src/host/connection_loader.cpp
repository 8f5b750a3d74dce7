/*
 * Fills a connection record from an INI file: the server address, the digits of UserMulti, the
 * server path, the Firebird port and the connection kind, plus a fixed Firebird user and the
 * password the caller passes in. The first character of TipoCon picks the kind. A Linux multi-user
 * kind switches the path's trailing separator to "/". Server kinds force the local address back
 * into the file.
 */
#include "host/connection_loader.h"

#include "frame/routines/ini_routines.h"
#include "frame/routines/message_boxes.h"
#include "frame/routines/text_routines.h"
#include "platform/ini/ini_file.h"
#include "platform/text/upper_case.h"

namespace qorm::host {

namespace routines = frame::routines;
using frame::TFormaConexao;

bool CarregaConexao(frame::TVarConexao& conexao, const std::string& folder, const std::string& file,
                    const std::string& firebird_password) {
  // The folder is joined as given, so it must already end in a separator; the test passes its
  // folder plus "/".
  const std::string path = folder + file;
  conexao.FServer = routines::LeIniString(path, "Params", "Server", "127.0.0.1");
  // Keeps only the digits, e.g. "12.345-6" gives "123456".
  conexao.FUserMulti = routines::SomenteDigitos(routines::LeIniString(path, "Outros", "UserMulti", ""));
  std::string tipo = platform::text::UpperCase(routines::LeIniString(path, "Outros", "TipoCon", ""));
  conexao.FPathServer = routines::LeIniString(path, "Outros", "PathServer", "C:\\SistemaQORM\\");
  conexao.FPorta = static_cast<int>(routines::LeIniInteiro(path, "Firebird", "Porta", 3050, true));
  // An explicit Porta=0 falls back to the same 3050 used when the key is missing.
  if (conexao.FPorta == 0) conexao.FPorta = 3050;
  conexao.FUserFB = "QORMMASTER";
  conexao.FPassUserFB = firebird_password;

  conexao.FTipoCon = TFormaConexao::fcNull;
  // Only the first character counts, so "1 - Servidor" reads as kind 1. An empty value or a
  // non-digit such as "X" leaves fcNull, and so does a missing file.
  if (!tipo.empty() && tipo[0] >= '0' && tipo[0] <= '7') conexao.FTipoCon = static_cast<TFormaConexao>(tipo[0] - '0');
  if (conexao.FTipoCon == TFormaConexao::fcEstComServerLinuxMulti) {
    conexao.FPathServer = routines::TrocaUltimoCaractere(conexao.FPathServer, "\\", "/", false);
  }
  // The fields above are already filled when this returns false, so the caller still sees the
  // defaults that were read.
  if (conexao.FTipoCon == TFormaConexao::fcNull) {
    routines::MsgErro(
        "Não foi possível estabelecer o tipo da conexão. É provável que o arquivo Conexao.ini tenha sido "
        "excluído ou alterado. Revise as configurações de conexão desta máquina ou entre em contato com seu "
        "suporte.");
    return false;
  }
  if ((conexao.FTipoCon == TFormaConexao::fcServidor || conexao.FTipoCon == TFormaConexao::fcServidorMulti) &&
      conexao.FServer.find("127.0.0.1") == std::string::npos) {
    conexao.FServer = "127.0.0.1";
    // Only this key is written back; the second test checks that comments and the other keys of
    // the file survive unchanged.
    platform::ini::WriteIniValue(path, "Params", "Server", conexao.FServer);
  }
  return true;
}

}  // namespace qorm::host
