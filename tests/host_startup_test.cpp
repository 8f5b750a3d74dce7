// Start-up of the host: the ERP-executable check, the port from Conexao.ini.
#include <gtest/gtest.h>

#include <Poco/Net/ServerSocket.h>

#include "support/server_harness.h"

namespace qorm::testing {
namespace {

TEST(HostStartupTest, AMissingErpExecutableIsFatal) {
  // The harness is built with start=false so QORMServer.ini can be rewritten before the host reads
  // it. Start() is then called twice on the same harness.
  ServerHarness server({.start = false});
  WriteFile(server.app_dir() / "QORMServer.ini",
            std::string("[Servidor]\r\nAccessTag=") + kTestAccessTag + "\r\nAuthPassword=x\r\n"
            "ErpExecutable=GerenciadorZUBA.exe\r\n[Firebird]\r\nEngine=Embedded\r\n");
  // Start fails, and the host stays inactive, because the ERP executable named in the ini is not
  // in the app folder.
  EXPECT_FALSE(server.Start());
  EXPECT_EQ(server.host().VErroInicializacao,
            "GerenciadorZUBA.exe não encontrado na pasta " + server.app_dir().string() + "/");
  EXPECT_FALSE(server.host().Ativo());

  // An empty file is enough for the second Start to succeed, so only the file's existence is
  // checked.
  WriteFile(server.app_dir() / "GerenciadorZUBA.exe", "");
  EXPECT_TRUE(server.Start());
}

// A port nobody listens on right now.
int FreePort() {
  // Binding to port 0 lets the system choose a free port. Closing the socket releases that port
  // for the server.
  Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
  int port = socket.address().port();
  socket.close();
  return port;
}

TEST(HostStartupTest, ThePortComesFromConexaoIniUnlessTheCommandLineGivesOne) {
  int port = FreePort();
  ServerHarness server({.start = false});
  WriteFile(server.app_dir() / "Conexao.ini",
            "[Outros]\r\nTipoCon=1\r\n[QORMServer]\r\nPorta=" + std::to_string(port) + "\r\n");
  // Default StartOptions gives no port, so Porta from the [QORMServer] section of Conexao.ini
  // applies.
  ASSERT_TRUE(server.Start(host::StartOptions{})) << server.host().VErroServidor;
  EXPECT_EQ(server.host().VPortaServer, port);
}

}  // namespace
}  // namespace qorm::testing
