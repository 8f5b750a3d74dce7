// The request frame over HTTP: authentication, access tags, database choice, the error log.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/error_log.h"
#include "platform/text/base64.h"
#include "platform/text/date_time.h"
#include "support/server_harness.h"

namespace qorm::testing {
namespace {

namespace rdw = platform::restdw;
namespace fs = std::filesystem;
using rdw::Direction;

// The parameters execSelectGenerico takes: the SQL in, "retornoListagem" out for the result set,
// and "retorno" out for an error message.
rdw::Params SelectParams(const std::string& sql) {
  rdw::Params p;
  p.Add(rdw::TextParam("SQL", sql, Direction::kIn));
  p.Add(rdw::BlobParam("retornoListagem", std::nullopt, Direction::kOut));
  p.Add(rdw::TextParam("retorno", "", Direction::kOut));
  return p;
}

// Gives an empty string when the answer has no "retorno", so the rfind checks fail instead of
// dereferencing null.
std::string Retorno(const rdw::CallResult& r) {
  const rdw::Param* p = r.params.Find("retorno");
  return p ? p->AsString() : "";
}

// Three bad pairs are tried (wrong password, unknown user, both empty), each with and without
// compression. Every one must get 401 with the fixed body and a challenge header.
TEST(RequestFrameTest, BasicAuthenticationRefusals) {
  ServerHarness server;
  struct Case { std::string user, password; };
  for (const auto& c : {Case{kTestAccessTag, "errada"}, Case{"outro", kTestAuthPassword}, Case{"", ""}}) {
    for (bool compression : {true, false}) {
      auto client = server.MobileClient("", compression);
      client.options().user = c.user;
      client.options().password = c.password;
      auto r = client.CallEvent("DWSEDiversos", "getVersaoQORMMobServ", rdw::Params());
      EXPECT_EQ(r.status, 401);
      EXPECT_EQ(r.body, "HTTP/1.1 401 Unauthorized");
      EXPECT_NE(r.headers["www-authenticate"].find("Protected Space..."), std::string::npos);
    }
  }
  // Unknown addresses are refused before anything else too.
  auto anonymous = server.PortalClient();
  // With no user, even a path that matches nothing gets 401 instead of 404.
  anonymous.options().user.clear();
  EXPECT_EQ(anonymous.Request("GET", "/nada/aqui").status, 401);
}

// An empty or wrong access tag gets 401. With compression the message comes back as the status
// reason, without it as the body.
TEST(RequestFrameTest, AccessTagRefusals) {
  ServerHarness server;
  for (const std::string tag : {"", "tag-errada"}) {
    for (bool compression : {true, false}) {
      auto client = server.MobileClient("", compression);
      client.options().access_tag = tag;
      auto r = client.CallEvent("DWSEDiversos", "getVersaoQORMMobServ", rdw::Params());
      EXPECT_EQ(r.status, 401);
      EXPECT_EQ(compression ? r.reason : r.body, "Invalid Access tag...");
    }
  }
}

// The credentials pass, but an event the endpoint lacks gets 404 with a fixed body.
TEST(RequestFrameTest, UnknownEventIs404) {
  ServerHarness server;
  auto r = server.MobileClient("", false).CallEvent("DWSEDiversos", "naoExiste", rdw::Params());
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body, "Event not found...");
}

// The identifier given to MobileClient picks the database. An empty one opens the single database,
// a company number opens that company's database, and an unknown one gets an error in "retorno".
TEST(RequestFrameTest, WelcomeMessageChoosesTheDatabase) {
  ServerHarness server({.extra_databases = {"12345678000195"}});
  // Mark each database so the answer tells which one was opened.
  {
    auto a = server.Open();
    a->Execute("UPDATE PRODUTOS SET DESCRICAO = 'banco unico' WHERE CODIGO = 1");
    a->Commit();
    auto b = server.Open("12345678000195");
    b->Execute("UPDATE PRODUTOS SET DESCRICAO = 'banco da empresa' WHERE CODIGO = 1");
    // Each database is committed with its own marker, so either answer can only come from the
    // database it names.
    b->Commit();
  }
  auto sql = SelectParams("SELECT DESCRICAO FROM PRODUTOS WHERE CODIGO = 1");
  auto single = server.MobileClient().CallEvent("DWSEListagens", "execSelectGenerico", sql);
  auto company = server.MobileClient("12345678000195").CallEvent("DWSEListagens", "execSelectGenerico", sql);
  EXPECT_NE(single.params.Get("retornoListagem").AsBytes().find("banco unico"), std::string::npos);
  EXPECT_NE(company.params.Get("retornoListagem").AsBytes().find("banco da empresa"), std::string::npos);

  auto missing = server.MobileClient("99999999000199").CallEvent("DWSEListagens", "execSelectGenerico", sql);
  // An identifier with no database behind it gets an error message and no listing.
  EXPECT_EQ(Retorno(missing).rfind("Erro retornado do server => ", 0), 0u);
}

// Each identifier tries to leave the Dados folder through "..", either path separator or an
// absolute path. Every one must get an error and a null listing, never the count from the planted
// database.
TEST(RequestFrameTest, AnIdentifierNeverOpensADatabaseOutsideDados) {
  ServerHarness server;
  // A database that a traversal would reach: <app>/PLUMAVERO.FDB and <app>/Dados/../x.
  CopyTemplateDatabase(server.app_dir() / "fora" / "PLUMAVERO.FDB", true);
  auto sql = SelectParams("SELECT COUNT(*) AS N FROM PRODUTOS");
  for (const std::string id : {"../fora", "..\\fora", "..", "/tmp", "C:\\Dados", "a/../../fora"}) {
    auto r = server.MobileClient(id).CallEvent("DWSEListagens", "execSelectGenerico", sql);
    EXPECT_EQ(Retorno(r).rfind("Erro retornado do server => ", 0), 0u) << id << ": " << Retorno(r);
    EXPECT_TRUE(r.params.Get("retornoListagem").IsNull()) << id;
  }
}

// With the clock at 16 December 2026, a log six days old is deleted and one four days old is kept.
// The errors of both failing selects are appended in order to today's file.
TEST(RequestFrameTest, DatabaseErrorsAreLoggedDailyAndOldFilesDropped) {
  platform::text::Clock::SetFixed({{2026, 12, 16}, {10, 0, 0}});
  ServerHarness server;
  fs::path logs = server.app_dir() / "Logs";
  fs::create_directories(logs);
  auto old_name = frame::DatabaseErrorLog::FileNameFor({2026, 12, 10});   // six days old
  auto kept_name = frame::DatabaseErrorLog::FileNameFor({2026, 12, 12});  // four days old
  WriteFile(logs / old_name, "velho\r\n");
  WriteFile(logs / kept_name, "recente\r\n");

  auto client = server.MobileClient();
  // Both selects are expected to fail in the database, and each failure adds an entry to the daily
  // file.
  client.CallEvent("DWSEListagens", "execSelectGenerico", SelectParams("SELECT * FROM TABELA_A"));
  client.CallEvent("DWSEListagens", "execSelectGenerico", SelectParams("SELECT * FROM TABELA_B"));
  platform::text::Clock::Reset();

  // Today's file name is the prefix followed by the date as ddmmyyyy.
  fs::path today = logs / "ExcpetQORMServer16122026.txt";
  ASSERT_TRUE(fs::exists(today));
  std::string text = ReadFile(today);
  size_t first = text.find("TABELA_A"), second = text.find("TABELA_B");
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // Each entry ends in CRLF, so the file does too.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_FALSE(fs::exists(logs / old_name));
  EXPECT_TRUE(fs::exists(logs / kept_name));
}

// The second harness is created without starting. Starting it on the first harness's port must
// return false and leave a message naming that port in VErroServidor.
TEST(RequestFrameTest, PortInUseStopsTheStart) {
  ServerHarness first;
  ServerHarness second({.start = false});
  host::StartOptions options;
  options.port = first.port();
  EXPECT_FALSE(second.Start(options));
  EXPECT_NE(second.host().VErroServidor.find("O servidor não foi inicializado. Pode ser que a porta " +
                                             std::to_string(first.port())),
            std::string::npos);
}

}  // namespace
}  // namespace qorm::testing
