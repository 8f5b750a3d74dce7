// The service, query and file events over real HTTP, as the mobile app and the portal call them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frame/routines/program_version.h"
#include "platform/dataset/firedac_json.h"
#include "platform/text/base64.h"
#include "support/server_harness.h"

namespace qorm::testing {
namespace {

namespace rdw = platform::restdw;
using rdw::Direction;

// Builds a parameter list in the given order; the event calls below send each name with its
// direction as the app does.
rdw::Params P(std::initializer_list<rdw::Param> items) {
  rdw::Params p;
  for (const auto& i : items) p.Add(i);
  return p;
}

// Base64 is the form in which the portal endpoints here receive meuSQL and accessTag.
std::string B64(const std::string& s) { return platform::text::Base64Encode(s); }

// One server serves every test in the suite: it is created in SetUpTestSuite and deleted in
// TearDownTestSuite, so files and database writes from one test are still there for the next.
class ServiceEventsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new ServerHarness(); }
  static void TearDownTestSuite() { delete server_; }
  // Null outside the suite's lifetime; it is built with default HarnessOptions.
  static ServerHarness* server_;
};
ServerHarness* ServiceEventsTest::server_ = nullptr;

// The body must equal the plain text "OK" with status 200, so any JSON wrapping of the liveness
// answer fails this test.
TEST_F(ServiceEventsTest, ServerAtivoAnswersOkAsPureJson) {
  auto r = server_->PortalClient().Request("GET", "/DWSEQORMNet/serverAtivo");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "OK");
}

// Runs the same version query with compression on and then off, and both replies must decode to
// the text frame::routines::VersaoExe returns.
TEST_F(ServiceEventsTest, VersionWithAndWithoutCompression) {
  for (bool compression : {true, false}) {
    auto r = server_->MobileClient("", compression)
                 .CallEvent("DWSEDiversos", "getVersaoQORMMobServ", P({rdw::TextParam("retorno", "")}));
    ASSERT_EQ(r.status, 200) << r.reason << r.body;
    EXPECT_TRUE(r.ok) << r.result;
    EXPECT_EQ(r.params.Get("retorno").AsString(), frame::routines::VersaoExe());
  }
}

// After fechaFDConexao answers "S", the same client runs a query; its "OK" shows the next request
// still reaches the database after the close.
TEST_F(ServiceEventsTest, FechaFDConexaoAnswersSAndTheNextRequestReconnects) {
  auto client = server_->MobileClient();
  auto r = client.CallEvent("DWSEDiversos", "fechaFDConexao", P({rdw::TextParam("retorno", "")}));
  EXPECT_EQ(r.params.Get("retorno").AsString(), "S");
  auto q = client.CallEvent("DWSEListagens", "execSelectGenerico",
                            P({rdw::TextParam("SQL", "SELECT COUNT(*) AS N FROM PRODUTOS", Direction::kIn),
                               rdw::BlobParam("retornoListagem", std::nullopt, Direction::kOut),
                               rdw::TextParam("retorno", "", Direction::kOut)}));
  EXPECT_EQ(q.params.Get("retorno").AsString(), "OK");
}

// SQL goes in, while the listing blob and retorno come back out; a non-empty welcome is passed to
// the mobile client as its welcome message.
rdw::CallResult Select(const ServerHarness& s, const std::string& sql, const std::string& welcome = "") {
  return s.MobileClient(welcome).CallEvent(
      "DWSEListagens", "execSelectGenerico",
      P({rdw::TextParam("SQL", sql, Direction::kIn), rdw::BlobParam("retornoListagem", std::nullopt, Direction::kOut),
         rdw::TextParam("retorno", "", Direction::kOut)}));
}

// Rows 1 and 2 must come back in CODIGO order once the FireDAC JSON bytes are decoded, and the
// accented description must survive the round trip unchanged.
TEST_F(ServiceEventsTest, ExecSelectGenericoReturnsTheRowsAsFireDacJson) {
  auto r = Select(*server_, "SELECT CODIGO, COD_ALFA, DESCRICAO FROM PRODUTOS WHERE CODIGO IN (1, 2) ORDER BY CODIGO");
  ASSERT_EQ(r.params.Get("retorno").AsString(), "OK");
  auto rows = platform::dataset::ReadFireDacJson(r.params.Get("retornoListagem").AsBytes());
  ASSERT_EQ(rows.RowCount(), 2u);
  EXPECT_EQ(rows.GetString(0, "COD_ALFA"), "CAFE500");
  EXPECT_EQ(rows.GetString(1, "DESCRICAO"), "Açúcar Refinado 1kg");
}

// A query on a missing table and an UPDATE must each give a retorno that starts with the server's
// error prefix and contains the expected cause.
TEST_F(ServiceEventsTest, ExecSelectGenericoReportsErrorsAndCannotWrite) {
  struct Case { const char* sql; const char* contains; };
  for (const Case& c : {Case{"SELECT NADA FROM TABELA_QUE_NAO_EXISTE", "TABELA_QUE_NAO_EXISTE"},
                        Case{"UPDATE PRODUTOS SET DESCRICAO = 'x' WHERE CODIGO = 1", "read-only"}}) {
    auto r = Select(*server_, c.sql);
    std::string retorno = r.params.Get("retorno").AsString();
    EXPECT_EQ(retorno.rfind("Erro retornado do server => ", 0), 0u) << retorno;
    EXPECT_NE(retorno.find(c.contains), std::string::npos) << retorno;
  }
  // Reads product 1 straight from the database to show that the refused UPDATE changed nothing.
  auto check = server_->Open();
  EXPECT_EQ(platform::dataset::AsString(check->Scalar("SELECT DESCRICAO FROM PRODUTOS WHERE CODIGO = 1")),
            "Café Torrado e Moído Tradicional 500g");
}

// accessTag is added to the form only when a tag is given, so a nullopt tag tests the request
// without one.
rdw::CallResult WebSql(const ServerHarness& s, std::optional<std::string> tag, const std::string& sql) {
  std::vector<std::pair<std::string, std::string>> form = {{"meuSQL", B64(sql)}};
  if (tag) form.push_back({"accessTag", B64(*tag)});
  return s.PortalClient().Request("POST", "/DWSEQORMNet/webSQL", {}, form);
}

// Every case must answer status 200 whatever the outcome: no tag and a wrong tag give the
// not-authorized text, the third and fourth SQL texts get the not-allowed-term message, and the
// last case returns a JSON array of rows.
TEST_F(ServiceEventsTest, WebSqlRules) {
  struct Case { std::optional<std::string> tag; std::string sql; std::string expected; };
  const std::vector<Case> cases = {
      {std::nullopt, "SELECT 1 FROM RDB$DATABASE", "#Não autorizado."},
      {"outra-tag", "SELECT 1 AS UM FROM PRODUTOS", "#Não autorizado."},
      {kTestAccessTag, "SELECT CODIGO FROM PRODUTOS ROWS 1 OFFSET 1", "#SQL com termo não permitido. Consulte seu suporte técnico."},
      {kTestAccessTag, "SELECT * FROM RDB$RELATIONS", "#SQL com termo não permitido. Consulte seu suporte técnico."},
      {kTestAccessTag, "SELECT CODIGO FROM PRODUTOS WHERE CODIGO \"\" 5 AND CODIGO < 7 ORDER BY CODIGO",
       "[{\"CODIGO\": 6}]"},
  };
  for (const auto& c : cases) {
    auto r = WebSql(*server_, c.tag, c.sql);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, c.expected) << c.sql;
  }
}

// The constants ride on product 1's single row: NUMERIC 12.5 must print as "12,5", the timestamp
// as day/month/year with time, and the date as day/month/year, each as a JSON string.
TEST_F(ServiceEventsTest, WebSqlWritesDecimalCommaAndBrazilianDates) {
  auto r = WebSql(*server_, kTestAccessTag,
                  "SELECT CAST(12.5 AS NUMERIC(18,4)) AS VALOR, CAST('2024-05-17 10:30:15' AS TIMESTAMP) AS QUANDO, "
                  "CAST('2024-05-17' AS DATE) AS DIA FROM PRODUTOS WHERE CODIGO = 1");
  EXPECT_EQ(r.body, "[{\"VALOR\": \"12,5\", \"QUANDO\": \"17/05/2024 10:30:15\", \"DIA\": \"17/05/2024\"}]");
}

// webSQL errors come as plain text, not JSON: the first character is '#', followed by the
// database's message naming the missing table.
TEST_F(ServiceEventsTest, WebSqlErrorStartsWithHash) {
  auto r = WebSql(*server_, kTestAccessTag, "SELECT X FROM NAO_EXISTE");
  ASSERT_FALSE(r.body.empty());
  EXPECT_EQ(r.body[0], '#');
  EXPECT_NE(r.body.find("NAO_EXISTE"), std::string::npos);
}

// pathFull is optional, so nullopt sends the call without it; the file bytes come back in the
// result blob and the status text in retorno.
rdw::CallResult DownloadFile(const ServerHarness& s, const std::string& name, std::optional<bool> full) {
  return s.MobileClient().CallEvent(
      "DWSEDownlFiles", "downloadFile",
      P({rdw::TextParam("retorno", ""), rdw::TextParam("nomeArqBaixar", name, Direction::kIn),
         rdw::BlobParam("result", std::nullopt, Direction::kOut), rdw::BooleanParam("pathFull", full, Direction::kIn)}));
}

// The explicit length keeps the bytes after the embedded zero byte, which a constructor from a C
// string would cut off; the file must come back byte for byte, both by its name in Temp and by its
// full path with pathFull true.
TEST_F(ServiceEventsTest, DownloadFileFromTheWorkingFolderOrAFullPath) {
  std::string bytes("%PDF-1.4\n\x00\xff binary", 19);
  WriteFile(server_->app_dir() / "Temp" / "ticket_1.pdf", bytes);
  auto r = DownloadFile(*server_, "ticket_1.pdf", std::nullopt);
  EXPECT_EQ(r.params.Get("retorno").AsString(), "OK");
  EXPECT_EQ(r.params.Get("result").AsBytes(), bytes);

  std::string full = (server_->app_dir() / "Temp" / "ticket_1.pdf").string();
  r = DownloadFile(*server_, full, true);
  EXPECT_EQ(r.params.Get("result").AsBytes(), bytes);
}

// With pathFull false the server looks under the context's VDirTemp, and the message must quote
// that exact path; result must be null rather than empty.
TEST_F(ServiceEventsTest, DownloadFileOfAMissingFileNamesThePathTried) {
  auto r = DownloadFile(*server_, "nao_existe.pdf", false);
  std::string tried = server_->host().context().VDirTemp + "nao_existe.pdf";
  EXPECT_EQ(r.params.Get("retorno").AsString(), "Arquivo " + tried + " não encontrado no servidor.");
  EXPECT_TRUE(r.params.Get("result").IsNull());
}

// One authorized download under DFes must succeed; then four forms are refused: one with no
// accessTag, one path that climbs out with "..", one absolute path, and one missing file.
TEST_F(ServiceEventsTest, DownloadsServesFilesInsideTheApplicationFolderOnly) {
  WriteFile(server_->app_dir() / "DFes" / "nota.xml", "<xml/>");
  auto client = server_->PortalClient();
  auto ok = client.Request("POST", "/DWSEQORMNet/downloads", {},
                           {{"accessTag", B64(kTestAccessTag)}, {"arqBaixar", "DFes/nota.xml"}, {"retorno", ""}});
  EXPECT_TRUE(ok.ok) << ok.body;
  EXPECT_EQ(ok.params.Get("result").AsBytes(), "<xml/>");

  struct Case { std::vector<std::pair<std::string, std::string>> form; std::string expected_prefix; };
  const std::vector<Case> refused = {
      {{{"arqBaixar", "DFes/nota.xml"}}, "#Não autorizado."},
      {{{"accessTag", B64(kTestAccessTag)}, {"arqBaixar", "../etc/passwd"}}, "#Arquivo "},
      {{{"accessTag", B64(kTestAccessTag)}, {"arqBaixar", "/etc/passwd"}}, "#Arquivo "},
      {{{"accessTag", B64(kTestAccessTag)}, {"arqBaixar", "DFes/falta.xml"}}, "#Arquivo "},
  };
  // Each refusal must mark the call not ok and leave result absent or null.
  for (const auto& c : refused) {
    auto r = client.Request("POST", "/DWSEQORMNet/downloads", {}, c.form);
    EXPECT_FALSE(r.ok);
    // A result text that is not JSON travels as a quoted string.
    EXPECT_EQ(r.result.rfind("\"" + c.expected_prefix, 0), 0u) << r.body;
    EXPECT_TRUE(r.params.Find("result") == nullptr || r.params.Get("result").IsNull());
  }
}

// tipo is sent with an out direction even though it carries the requested kind; numFoto and
// codItem go in.
rdw::CallResult GetFoto(const ServerHarness& s, const std::string& tipo, int64_t num, int64_t cod) {
  return s.MobileClient().CallEvent(
      "DWSEDiversos", "getFoto",
      P({rdw::TextParam("tipo", tipo, Direction::kOut), rdw::IntegerParam("numFoto", num, Direction::kIn),
         rdw::IntegerParam("codItem", cod, Direction::kIn), rdw::TextParam("retorno", "", Direction::kOut)}));
}

// Product 1's FOTO column, read directly, must come back as retorno for picture 1; pictures 2 and
// 4 and client 999999 give empty text, and the kind Fornecedor makes the call fail with status
// 500.
TEST_F(ServiceEventsTest, GetFotoReturnsTheStoredText) {
  auto check = server_->Open();
  std::string stored = platform::dataset::AsString(check->Scalar("SELECT FOTO FROM PRODUTOS WHERE CODIGO = 1"));
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(GetFoto(*server_, "Produto", 1, 1).params.Get("retorno").AsString(), stored);
  EXPECT_EQ(GetFoto(*server_, "Produto", 2, 1).params.Get("retorno").AsString(), "");
  EXPECT_EQ(GetFoto(*server_, "Produto", 4, 1).params.Get("retorno").AsString(), "");
  EXPECT_EQ(GetFoto(*server_, "Cliente", 1, 999999).params.Get("retorno").AsString(), "");
  EXPECT_EQ(GetFoto(*server_, "Fornecedor", 1, 1).status, 500);
}

// The query pairs are sent exactly as given, so a test can leave any of them out.
rdw::CallResult GetImg(const ServerHarness& s, std::vector<std::pair<std::string, std::string>> query) {
  return s.PortalClient().Request("GET", "/www/getImg", query);
}

// Bytes 1 to 3 spelling "PNG" check the PNG signature; picture 2 of the same product is answered
// as image/jpg with the context's placeholder_picture bytes, which also start with that signature.
TEST_F(ServiceEventsTest, GetImgAnswersThePictureOrThePlaceholder) {
  auto photo = GetImg(*server_, {{"accessTag", B64(kTestAccessTag)}, {"numFoto", "1"}, {"prod", "CAFE500"}});
  EXPECT_EQ(photo.status, 200);
  EXPECT_EQ(photo.content_type.rfind("image/png", 0), 0u) << photo.content_type;
  EXPECT_EQ(photo.body.substr(1, 3), "PNG");

  auto placeholder = GetImg(*server_, {{"accessTag", B64(kTestAccessTag)}, {"numFoto", "2"}, {"prod", "CAFE500"}});
  EXPECT_EQ(placeholder.content_type.rfind("image/jpg", 0), 0u) << placeholder.content_type;
  EXPECT_EQ(placeholder.body, server_->host().context().placeholder_picture);
  EXPECT_EQ(placeholder.body.substr(1, 3), "PNG");
}

// Every failure still answers 200 with an HTML page titled Erro QORMNet; the cases cover a missing
// accessTag, a wrong tag, an unknown product, picture number 7, and markup in the product code,
// which must come back HTML-escaped.
TEST_F(ServiceEventsTest, GetImgErrorsAreHtmlPages) {
  struct Case { std::vector<std::pair<std::string, std::string>> query; std::string text; };
  const std::vector<Case> cases = {
      {{{"numFoto", "1"}, {"prod", "CAFE500"}}, "Parâmetros inválidos ou faltantes."},
      {{{"accessTag", B64("errada")}, {"numFoto", "1"}, {"prod", "CAFE500"}}, "Acesso não autorizado."},
      {{{"accessTag", B64(kTestAccessTag)}, {"numFoto", "1"}, {"prod", "NAOEXISTE"}},
       "Produto NAOEXISTE não localizado na base do servidor."},
      {{{"accessTag", B64(kTestAccessTag)}, {"numFoto", "7"}, {"prod", "CAFE500"}}, "Número de foto inválido"},
      {{{"accessTag", B64(kTestAccessTag)}, {"numFoto", "1"}, {"prod", "<b>x</b>"}},
       "Produto &lt;b&gt;x&lt;/b&gt; não localizado"},
  };
  for (const auto& c : cases) {
    auto r = GetImg(*server_, c.query);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.content_type.rfind("text/html", 0), 0u);
    EXPECT_EQ(r.body.rfind("<!DOCTYPE html><html><head><title>Erro QORMNet</title>", 0), 0u) << r.body;
    EXPECT_NE(r.body.find("Erro retornado:" + c.text), std::string::npos) << r.body;
  }
}

}  // namespace
}  // namespace qorm::testing
