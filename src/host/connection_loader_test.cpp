/*
 * Checks CarregaConexao against small INI texts written into a fresh temporary folder. A table of
 * cases covers each key's default and rule, the kind parsing and the unusable cases. A separate
 * test checks that the host rewrite is saved without disturbing the rest of the file.
 */
#include "host/connection_loader.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace qorm::host {
namespace {

using frame::TFormaConexao;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// One scenario: the INI text to write (nullptr for no file) and every field value CarregaConexao
// must leave behind, including on failure.
struct Case {
  const char* name;
  const char* ini;
  bool usable;
  TFormaConexao kind;
  const char* server;
  int port;
  const char* path_server;
  const char* user_multi;
};

// The linux case uses lower-case section and key names, so it also expects the INI lookup to
// ignore case. The unknown-kind and missing-file cases expect defaults in every field even though
// the result is false.
TEST(CarregaConexaoTest, ReadsEveryKeyByItsRules) {
  const Case cases[] = {
      {"server kind rewrites the host", "[Params]\r\nServer=192.168.0.10\r\n[Outros]\r\nTipoCon=1 - Servidor\r\n",
       true, TFormaConexao::fcServidor, "127.0.0.1", 3050, "C:\\SistemaQORM\\", ""},
      {"workstation keeps the host", "[Params]\r\nServer=192.168.0.10\r\n[Outros]\r\nTipoCon=2\r\n", true,
       TFormaConexao::fcEstLocal, "192.168.0.10", 3050, "C:\\SistemaQORM\\", ""},
      {"linux multi path ends in a slash", "[outros]\r\ntipocon=6\r\npathserver=/opt/dados\\\r\n", true,
       TFormaConexao::fcEstComServerLinuxMulti, "127.0.0.1", 3050, "/opt/dados/", ""},
      {"port 0 means 3050, digits of UserMulti", "[Outros]\r\nTipoCon=4\r\nUserMulti=12.345-6\r\n[Firebird]\r\nPorta=0\r\n",
       true, TFormaConexao::fcServidorMulti, "127.0.0.1", 3050, "C:\\SistemaQORM\\", "123456"},
      {"explicit port", "[Outros]\r\nTipoCon=3\r\n[Firebird]\r\nPorta=3051\r\n", true, TFormaConexao::fcEstWeb,
       "127.0.0.1", 3051, "C:\\SistemaQORM\\", ""},
      {"unknown kind", "[Outros]\r\nTipoCon=X\r\n", false, TFormaConexao::fcNull, "127.0.0.1", 3050,
       "C:\\SistemaQORM\\", ""},
      {"missing file", nullptr, false, TFormaConexao::fcNull, "127.0.0.1", 3050, "C:\\SistemaQORM\\", ""},
  };
  for (const Case& c : cases) {
    // A new folder per case, so no case can see a file left by an earlier one.
    TempDir dir;
    if (c.ini) WriteFile(dir.path() / "Conexao.ini", c.ini);
    frame::TVarConexao conexao;
    // The trailing "/" is needed because CarregaConexao joins folder and file name without a
    // separator.
    bool usable = CarregaConexao(conexao, dir.str() + "/", "Conexao.ini", "segredo");
    EXPECT_EQ(usable, c.usable) << c.name;
    EXPECT_EQ(conexao.FTipoCon, c.kind) << c.name;
    EXPECT_EQ(conexao.FServer, c.server) << c.name;
    EXPECT_EQ(conexao.FPorta, c.port) << c.name;
    EXPECT_EQ(conexao.FPathServer, c.path_server) << c.name;
    EXPECT_EQ(conexao.FUserMulti, c.user_multi) << c.name;
    // These two are checked in every case, since they are set before the kind is parsed and do not
    // depend on the file.
    EXPECT_EQ(conexao.FUserFB, "QORMMASTER");
    EXPECT_EQ(conexao.FPassUserFB, "segredo");
  }
}

// Byte-for-byte comparison, CRLF endings included, so the write-back must change only the Server
// value.
TEST(CarregaConexaoTest, TheRewrittenHostIsSavedAndTheRestOfTheFileKept) {
  TempDir dir;
  WriteFile(dir.path() / "Conexao.ini",
            "; arquivo do ERP\r\n[Params]\r\nServer=192.168.0.10\r\nDatabase=x\r\n[Outros]\r\nTipoCon=1\r\n");
  frame::TVarConexao conexao;
  ASSERT_TRUE(CarregaConexao(conexao, dir.str() + "/", "Conexao.ini", ""));
  EXPECT_EQ(ReadFile(dir.path() / "Conexao.ini"),
            "; arquivo do ERP\r\n[Params]\r\nServer=127.0.0.1\r\nDatabase=x\r\n[Outros]\r\nTipoCon=1\r\n");
}

}  // namespace
}  // namespace qorm::host
