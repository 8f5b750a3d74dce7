// The mobile and the web login over real HTTP, as the app and the portal call them.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/dataset/firedac_json.h"
#include "platform/text/base64.h"
#include "support/server_harness.h"

namespace qorm::testing {
namespace {

namespace ds = platform::dataset;
namespace fs = std::filesystem;
namespace rdw = platform::restdw;
using rdw::Direction;

// StartServer writes this into QORMServer.ini as the operators' default password. A mobile login
// that uses it is refused before any database lookup.
constexpr const char* kSenhaPadrao = "123mudar";
const std::string kVersao = "1.0.0";

std::string B64(const std::string& s) { return platform::text::Base64Encode(s); }

// A server whose settings name the ERP's factory-default operator password.
std::unique_ptr<ServerHarness> StartServer(HarnessOptions options = {}) {
  options.start = false;
  auto server = std::make_unique<ServerHarness>(options);
  fs::path ini = server->app_dir() / "QORMServer.ini";
  WriteFile(ini, ReadFile(ini) + "[ERP]\r\nSenhaPadraoOperador=" + kSenhaPadrao + "\r\n");
  if (!server->Start()) throw std::runtime_error("the server did not start");
  return server;
}

// welcome is passed to MobileClient. The refusal messages show it as the folder under Dados,
// /Dados/<welcome>/PLUMAVERO.FDB.
struct MobileLogin {
  std::string operador, filial, senha;
  std::string versao = kVersao;
  std::string welcome;
};

// The app sends as password the Base64 of the typed password.
rdw::CallResult Login(const ServerHarness& s, const MobileLogin& l, Direction senha_direction = Direction::kIn) {
  rdw::Params p;
  p.Add(rdw::TextParam("versaoQORM", l.versao, Direction::kIn));
  p.Add(rdw::TextParam("operador", l.operador, Direction::kIn));
  p.Add(rdw::TextParam("filial", l.filial, Direction::kIn));
  p.Add(rdw::TextParam("senha", B64(l.senha), senha_direction));
  p.Add(rdw::BooleanParam("loginOK", std::nullopt, Direction::kOut));
  p.Add(rdw::TextParam("errorMessage", "", Direction::kOut, false));
  p.Add(rdw::BlobParam("retornoFDQ", std::nullopt, Direction::kOut));
  return s.MobileClient(l.welcome).CallEvent("DWSLogin", "login", p);
}

// A refusal is still HTTP 200. The refusal lives in loginOK and errorMessage, not in the status.
std::string Refused(const ServerHarness& s, const MobileLogin& l) {
  rdw::CallResult r = Login(s, l);
  EXPECT_EQ(r.status, 200) << r.body;
  EXPECT_FALSE(r.params.Get("loginOK").AsBoolean()) << l.operador;
  return r.params.Get("errorMessage").AsString();
}

// The exact field order of the record in retornoFDQ.
const std::vector<std::string> kCamposRegistro = {
    "NOME_CURTO", "NUM_CAS_DEC_MOEDA", "NUM_CAS_DEC_PRODS", "DIAS_PARCELAM", "FANTASIA_FILIAL",
    "VENDA_N_2X_MESMO_ITEM", "EMAIL_FILIAL", "AVIS_VEND_ALEM_EST", "VENDA_PRAZO_SEMCPF", "CNPJ_CPF", "UF",
    "COD_MUN_IBGE", "IE", "AO_INIC_VENDAS_UTIL_VENDEDOR", "VEND_BALC_CLI", "NOME_USU", "CADPROD", "CADCLIENTES",
    "VENDAS", "ORCAMENTOS", "SERVICOS", "COMANDA_INCLITEMABRIRMESA", "LIMITE_PERC_DESC_VENDA", "REL_FINANCEIRO",
    "AJUSTEESTOQUE", "SUPEROPERADOR", "PODE_EXP_TABS_QORMMOB", "VENDEDOR_VINC", "PODE_ALT_PREC_NA_VEN_ORC",
    "CONSUL_PREC_COMPRA", "PODE_MULTI_BD", "VERSAO", "SUB_VERSAO_MOB", "COD_TAB_PADRAO", "CONCEDE_DESC_ATACADO",
    "CONCEDE_DESC_ATACADO_1", "DESCR_TAB_PR_PADR", "NFCE_ENVIA_PIS_COFINS", "NFCE_COM_ENDER", "NFCE_AMBIENTE",
    "ENQ_SIT_TRIB", "UP_XML_SERVER", "UP_XML_ID", "UP_XML_TOKEN", "DADOS_PROCON"};

ds::Dataset Registro(rdw::CallResult r) {
  EXPECT_TRUE(r.params.Get("loginOK").AsBoolean()) << r.params.Get("errorMessage").AsString();
  return ds::ReadFireDacJson(r.params.Get("retornoFDQ").AsBytes());
}

const std::string kPrefixo = "Conexão não aceita. Erro: ";
const std::string kSenhaPadraoMsg = kPrefixo +
    "a senha padrão não pode ser utilizada nesse tipo de conexão. Acesse o cadastro de operador no QORM e crie uma "
    "senha mais segura.";
const std::string kSenhaInvalida = kPrefixo + "código da filial e/ou operador e/ou senha inválidos.";

class LoginTest : public ::testing::Test {
 protected:
  // The unique_ptr is released into the static pointer, which TearDownTestSuite deletes.
  static void SetUpTestSuite() { server_ = StartServer().release(); }
  static void TearDownTestSuite() { delete server_; }
  static ServerHarness* server_;
  // The app folder as the host sees it, which the not-found message quotes.
  static std::string AppDir() { return server_->host().context().VDirApp; }
};
ServerHarness* LoginTest::server_ = nullptr;

TEST_F(LoginTest, MobileSuccessReturnsTheRecordInItsOrder) {
  rdw::CallResult r = Login(*server_, {"ANA", "1", "ana2024"}, Direction::kInOut);
  ds::Dataset registro = Registro(r);
  EXPECT_EQ(r.params.Get("errorMessage").AsString(), "");
  std::vector<std::string> campos;
  for (const auto& f : registro.fields()) campos.push_back(f.name);
  EXPECT_EQ(campos, kCamposRegistro);
  ASSERT_EQ(registro.RowCount(), 1u);
  EXPECT_EQ(registro.GetString(0, "NOME_USU"), "Ana Beatriz Conceição");
  EXPECT_EQ(registro.GetString(0, "CNPJ_CPF"), "12345678000195");
  EXPECT_EQ(registro.GetString(0, "AO_INIC_VENDAS_UTIL_VENDEDOR"), "1");
  EXPECT_EQ(registro.GetInteger(0, "NUM_CAS_DEC_PRODS"), 3);
  EXPECT_EQ(registro.GetInteger(0, "COD_TAB_PADRAO"), 1);
  EXPECT_EQ(registro.GetString(0, "DESCR_TAB_PR_PADR"), "Tabela Varejo");
  EXPECT_EQ(registro.GetString(0, "CONCEDE_DESC_ATACADO_1"), registro.GetString(0, "CONCEDE_DESC_ATACADO"));
  // SUB_VERSAO_MOB echoes the version the app sent.
  EXPECT_EQ(registro.GetString(0, "SUB_VERSAO_MOB"), kVersao);
  EXPECT_EQ(registro.GetString(0, "DADOS_PROCON"), "PROCON-SP: Rua Barra Funda, 930 - São Paulo/SP - Telefone 151");
  // The password travels back in no form, even when the client marks it in/out.
  EXPECT_EQ(r.body.find(B64("ana2024")), std::string::npos);
  // The body is searched for the password both as the app sent it (Base64) and Base64-encoded once
  // more.
  EXPECT_EQ(r.body.find(B64(B64("ana2024"))), std::string::npos);
}

TEST_F(LoginTest, MobileRefusalsInTheirOrder) {
  const std::string versao_msg = kPrefixo +
      "a versão deste aplicativo é incompatível com a versão (1.0.0) do QORM instalada em seu servidor. Efetue uma "
      "atualização de ambos os programas, ou seja, QORM e QORMMob.";
  auto nao_localizado = [](const std::string& relativo) {
    return kPrefixo + "não foi localizado o banco de dados (" + relativo + ") dentro da pasta " + AppDir() +
           ", no servidor QORM.";
  };
  struct Case { MobileLogin login; std::string expected; };
  // Each case breaks the earliest check it reaches. The default password wins even over a missing
  // database. An over-long code, an unknown operator and an operator of another branch all get the
  // same message as a wrong password.
  const std::vector<Case> cases = {
      {{"ANA", "1", kSenhaPadrao}, kSenhaPadraoMsg},
      // Before any database work: even a missing database does not come first.
      {{"ANA", "1", kSenhaPadrao, kVersao, "99999999000191"}, kSenhaPadraoMsg},
      {{"ANA", "1", "ana2024", kVersao, "99999999000191"}, nao_localizado("/Dados/99999999000191/PLUMAVERO.FDB")},
      // An identifier that climbs out of Dados is never looked up, though Dados/PLUMAVERO.FDB exists.
      {{"ANA", "1", "ana2024", kVersao, "../Dados"}, nao_localizado("/Dados/../Dados/PLUMAVERO.FDB")},
      {{"ANA", "1", "ana2024", "1.0.1"}, versao_msg},
      {{"ANA", "1", "ana2024", ""}, versao_msg},
      {{"ANA", "1", "ana2025"}, kSenhaInvalida},
      {{"ANA", "1", ""}, kSenhaInvalida},
      {{"NINGUEM", "1", "ana2024"}, kSenhaInvalida},
      {{"CODIGO_MAIS_LONGO_QUE_A_COLUNA", "1", "ana2024"}, kSenhaInvalida},
      {{"MARCIA", "1", "marcia2024"}, kSenhaInvalida},  // an operator of another branch
      {{"ESTAG", "1", "estag2024"},
       kPrefixo + "o operador não tem um vendedor vinculado. Acesse seu QORM e faça esse vínculo no cadastro de "
                  "operadores."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refused(*server_, c.login), c.expected) << c.login.operador << " " << c.login.welcome;
  }
  // An error inside the checks is reported with its own text.
  std::string erro = Refused(*server_, {"ANA", "abc", "ana2024"});
  EXPECT_EQ(erro.rfind(kPrefixo, 0), 0u) << erro;
  EXPECT_NE(erro.find("abc"), std::string::npos) << erro;
}

// Uses a server of its own because it changes files and data. A PLUMAVERO.FDB in the app root
// blocks login until it is removed.
TEST(LoginSetUpTest, MobileRefusalsOfTheBranchSetUp) {
  auto server = StartServer();
  WriteFile(server->app_dir() / "PLUMAVERO.FDB", "");
  EXPECT_EQ(Refused(*server, {"ANA", "2", "ana2024"}),
            kPrefixo + "foi localizado um arquivo de banco de dados na pasta raiz do sistema no servidor QORM. Por "
                       "questões de sua segurança do seus dados, esse arquivo não pode existir.");
  fs::remove(server->app_dir() / "PLUMAVERO.FDB");
  EXPECT_TRUE(Login(*server, {"ANA", "2", "ana2024"}).params.Get("loginOK").AsBoolean());

  // These changes give three refusals: a deactivated operator gets the generic message, branch 2
  // has no active default price table, and branch 1 loses its OUTROS_DADOS.
  auto a = server->Open();
  a->Execute("UPDATE USUARIOS SET ATIVO = 'N' WHERE CODIGO = 'JOAO' AND FILIAL = 1");
  a->Execute("UPDATE TABS_PRECOS_PROD_SERV SET ATIVO = 'N' WHERE FILIAL = 2");
  a->Execute("DELETE FROM OUTROS_DADOS WHERE FILIAL = 1");
  a->Commit();
  EXPECT_EQ(Refused(*server, {"JOAO", "1", "joao2024"}), kSenhaInvalida);
  EXPECT_EQ(Refused(*server, {"MARCIA", "2", "marcia2024"}),
            kPrefixo + "não há uma tabela de preços de venda padrão configurada em seu QORM.");
  // Every check before the record passes; the record itself needs the branch's other data.
  EXPECT_EQ(Refused(*server, {"ANA", "1", "ana2024"}), kPrefixo + "dados de login inválidos.");
}

// The defaults describe a super-operator login of branch 1. An unset optional leaves its query
// parameter out, and pass starts unset.
struct WebLogin {
  std::optional<std::string> access_tag = kTestAccessTag;
  std::string filial = "1", operador = "ANA", tipo = "1";
  std::optional<std::string> pass;
  std::string id_banco;
};

// The portal Base64-encodes every parameter but idBanco; its password text is the app's (the
// Base64 of the typed password).
rdw::CallResult WebLoginCall(const ServerHarness& s, const WebLogin& l) {
  std::vector<std::pair<std::string, std::string>> query = {
      {"filial", B64(l.filial)}, {"operador", B64(l.operador)}, {"tipoUsuario", B64(l.tipo)}};
  if (l.access_tag) query.push_back({"accessTag", B64(*l.access_tag)});
  // The app's password text is itself Base64, and the portal encodes it again like every other
  // parameter.
  if (l.pass) query.push_back({"pass", B64(B64(*l.pass))});
  // idBanco is sent raw and only when non-empty.
  if (!l.id_banco.empty()) query.push_back({"idBanco", l.id_banco});
  return s.PortalClient().Request("GET", "/DWSEQORMNet/login", query);
}

// ordered_json keeps the reply's key order, so Keys checks the column order.
std::vector<std::string> Keys(const nlohmann::ordered_json& row) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : row.items()) keys.push_back(k);
  return keys;
}

TEST_F(LoginTest, WebLoginOfASuperOperatorAndOfTheAccountant) {
  WebLogin ana;
  ana.pass = "ana2024";
  rdw::CallResult r = WebLoginCall(*server_, ana);
  ASSERT_EQ(r.status, 200);
  auto rows = nlohmann::ordered_json::parse(r.body);
  ASSERT_EQ(rows.size(), 1u) << r.body;
  EXPECT_EQ(Keys(rows[0]), (std::vector<std::string>{"NOME", "NOME_CURTO", "NUM_CAS_DEC_MOEDA", "NUM_CAS_DEC_PRODS"}));
  EXPECT_EQ(rows[0]["NOME"], "Ana Beatriz Conceição");
  EXPECT_EQ(rows[0]["NOME_CURTO"], "Boa Esperança");
  EXPECT_EQ(rows[0]["NUM_CAS_DEC_PRODS"], 3);

  // The accountant's login ignores "operador".
  WebLogin contador;
  // Type 2 logs in the accountant of branch 2. Its reply has no NOME.
  contador.tipo = "2";
  contador.operador = "qualquer";
  contador.filial = "2";
  contador.pass = "Contador@2024";
  rows = nlohmann::ordered_json::parse(WebLoginCall(*server_, contador).body);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Keys(rows[0]), (std::vector<std::string>{"NOME_CURTO", "NUM_CAS_DEC_MOEDA", "NUM_CAS_DEC_PRODS"}));
  EXPECT_EQ(rows[0]["NOME_CURTO"], "B.E. Campinas");
}

// Uses its own harness because it deactivates the operator. A success body is a JSON array
// starting "[{", and a refusal is text starting "#".
TEST(WebLoginDeactivatedTest, ADeactivatedSuperOperatorIsRefused) {
  ServerHarness server;
  WebLogin ana;
  ana.pass = "ana2024";
  ASSERT_EQ(WebLoginCall(server, ana).body.rfind("[{", 0), 0u);
  {
    auto db = server.Open();
    db->Execute("UPDATE USUARIOS SET ATIVO = 'N' WHERE CODIGO = 'ANA' AND FILIAL = 1");
    db->Commit();
  }
  EXPECT_EQ(WebLoginCall(server, ana).body, "#Dados de login do operador ou filial são inválidos.");
}

TEST_F(LoginTest, WebLoginRefusalsInTheirOrder) {
  auto with = [](auto change) {
    WebLogin l;
    l.pass = "ana2024";
    change(l);
    return l;
  };
  struct Case { WebLogin login; std::string expected; };
  // A missing pass or accessTag gives the parameters message, even with a wrong tag, so that check
  // comes before the tag check. A wrong tag with a pass gives "not authorised". A deactivated
  // operator, a branch without ANA, or an over-long code gives the operator/branch message. A
  // wrong password, or type 2 with ANA's password, gives the login-data message.
  const std::vector<Case> cases = {
      {with([](WebLogin& l) { l.pass.reset(); }), "#Parâmetros inválidos ou faltantes."},
      {with([](WebLogin& l) { l.access_tag.reset(); }), "#Parâmetros inválidos ou faltantes."},
      {with([](WebLogin& l) { l.access_tag = "outra"; l.pass.reset(); }), "#Parâmetros inválidos ou faltantes."},
      {with([](WebLogin& l) { l.access_tag = "outra"; }), "#Não autorizado."},
      {with([](WebLogin& l) { l.operador = "JOAO"; l.pass = "joao2024"; }),
       "#Dados de login do operador ou filial são inválidos."},
      {with([](WebLogin& l) { l.filial = "3"; }), "#Dados de login do operador ou filial são inválidos."},
      {with([](WebLogin& l) { l.operador = "CODIGO_MAIS_LONGO_QUE_A_COLUNA"; }),
       "#Dados de login do operador ou filial são inválidos."},
      {with([](WebLogin& l) { l.pass = "ana2025"; }), "#Os dados de login são inválidos."},
      {with([](WebLogin& l) { l.tipo = "2"; }), "#Os dados de login são inválidos."},
      {with([](WebLogin& l) { l.tipo = "3"; }), "#Tipo de usuário inválido."},
  };
  for (const Case& c : cases) {
    rdw::CallResult r = WebLoginCall(*server_, c.login);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, c.expected) << c.login.operador << " " << c.login.tipo;
  }
  // A non-numeric branch is only checked to answer with a "#" text.
  std::string erro = WebLoginCall(*server_, with([](WebLogin& l) { l.filial = "abc"; })).body;
  EXPECT_EQ(erro.rfind("#", 0), 0u) << erro;
}

TEST(LoginMultiDatabaseTest, TheIdentifierMustNameABranchOfAServerWithoutTheSingleDatabase) {
  HarnessOptions options;
  // Each extra database is named by an identifier. 11111111000111 has a database, but no branch of
  // it has that identifier.
  options.extra_databases = {"12345678000195", "12345678000276", "11111111000111"};
  auto server = StartServer(options);
  const std::string nao_pertence = "o ID do banco não pertence a nenhuma filial cadastrada.";

  // While the single database exists, a login that names a database identifier is refused.
  EXPECT_EQ(Refused(*server, {"ANA", "1", "ana2024", kVersao, "12345678000195"}),
            kPrefixo + "foi localizado um arquivo de banco de dados (\\Dados\\PLUMAVERO.FDB) no servidor QORM. Por "
                       "questões de sua segurança do seus dados, numa conexão multi bancos, esse arquivo não pode "
                       "existir.");
  fs::remove(server->DatabasePath());

  ds::Dataset registro = Registro(Login(*server, {"ANA", "1", "ana2024", kVersao, "12345678000195"}));
  EXPECT_EQ(registro.GetString(0, "PODE_MULTI_BD"), "S");
  EXPECT_EQ(Refused(*server, {"ANA", "1", "ana2024", kVersao, "11111111000111"}), kPrefixo + nao_pertence);

  // Turning PODE_MULTI_BD off in one database gives a message without the usual prefix.
  auto b = server->Open("12345678000276");
  b->Execute("UPDATE DADOS_GERAIS SET PODE_MULTI_BD = 'N'");
  b->Commit();
  EXPECT_EQ(Refused(*server, {"MARCIA", "2", "marcia2024", kVersao, "12345678000276"}),
            "As configurações do seu QORM não aceitam conexão multi bancos. Analise o manual de ajuda no tópico 182 "
            "para orientações.");

  WebLogin web;
  web.pass = "ana2024";
  web.id_banco = "11111111000111";
  EXPECT_EQ(WebLoginCall(*server, web).body, "#Conexão não aceita. Erro: " + nao_pertence);
  web.id_banco = "12345678000195";
  // With idBanco naming a valid branch, the portal's reply is the operator's row.
  EXPECT_EQ(WebLoginCall(*server, web).body.rfind("[{\"NOME\": ", 0), 0u);
}

}  // namespace
}  // namespace qorm::testing
