// DWSLogin.login: the mobile app checks the installation, its database, its version, the
// operator and the branch's set-up, and receives the record it configures itself from.
#include <exception>
#include <filesystem>
#include <optional>

#include "frame/login.h"
#include "platform/text/secret_compare.h"
#include "platform/dataset/firedac_json.h"
#include "platform/text/base64.h"

namespace qorm::frame {

namespace {

namespace ds = platform::dataset;
namespace fs = std::filesystem;
using platform::restdw::Params;

constexpr std::string_view kSelectVersaoMob = "SELECT SUB_VERSAO_MOB FROM DADOS_GERAIS";
// Operator codes are cast so that a code longer than the column matches no one instead of failing.
constexpr std::string_view kSelectOperador =
    "SELECT PASS, VENDEDOR_VINC FROM USUARIOS"
    " WHERE CODIGO = CAST(:OPERADOR AS VARCHAR(255)) AND FILIAL = :FILIAL AND ATIVO = 'S'";
constexpr std::string_view kSelectTabelaPadrao =
    "SELECT FIRST 1 CODIGO FROM TABS_PRECOS_PROD_SERV WHERE TABPADRAO = 'S' AND ATIVO = 'S' AND FILIAL = :FILIAL";
// The record the app configures itself from; CONCEDE_DESC_ATACADO comes twice, the second
// copy renamed CONCEDE_DESC_ATACADO_1 as the app has always received it.
constexpr std::string_view kSelectRegistroLogin =
    "SELECT D.NOME_CURTO, D.NUM_CAS_DEC_MOEDA, D.NUM_CAS_DEC_PRODS, D.DIAS_PARCELAM, D.FANTASIA AS FANTASIA_FILIAL,"
    " D.VENDA_N_2X_MESMO_ITEM, D.EMAIL AS EMAIL_FILIAL, D.AVIS_VEND_ALEM_EST, D.VENDA_PRAZO_SEMCPF,"
    " D.CNPJ || D.CPF AS CNPJ_CPF, D.UF, D.COD_MUN_IBGE, D.IE,"
    " SUBSTRING(D.AO_INIC_VENDAS_UTIL_VENDEDOR FROM 1 FOR 1) AS AO_INIC_VENDAS_UTIL_VENDEDOR, D.VEND_BALC_CLI,"
    " U.NOME AS NOME_USU, U.CADPROD, U.CADCLIENTES, U.VENDAS, U.ORCAMENTOS, U.SERVICOS,"
    " U.COMANDA_INCLITEMABRIRMESA, U.LIMITE_PERC_DESC_VENDA, U.REL_FINANCEIRO, U.AJUSTEESTOQUE, U.SUPEROPERADOR,"
    " U.PODE_EXP_TABS_QORMMOB, U.VENDEDOR_VINC, U.PODE_ALT_PREC_NA_VEN_ORC, U.CONSUL_PREC_COMPRA,"
    " DG.PODE_MULTI_BD, DG.VERSAO, DG.SUB_VERSAO_MOB,"
    " T.CODIGO AS COD_TAB_PADRAO, T.CONCEDE_DESC_ATACADO, T.CONCEDE_DESC_ATACADO, T.DESCRICAO AS DESCR_TAB_PR_PADR,"
    " F.NFCE_ENVIA_PIS_COFINS, F.NFCE_COM_ENDER, F.NFCE_AMBIENTE, F.ENQ_SIT_TRIB,"
    " O.UP_XML_SERVER, O.UP_XML_ID, O.UP_XML_TOKEN, O.DADOS_PROCON"
    " FROM DIVERSOS D, DADOS_GERAIS DG, USUARIOS U, TABS_PRECOS_PROD_SERV T, DADOS_FISCAIS F, OUTROS_DADOS O"
    " WHERE D.FILIAL = :FILIAL AND U.FILIAL = :FILIAL AND T.FILIAL = :FILIAL AND F.FILIAL = :FILIAL"
    " AND O.FILIAL = :FILIAL AND U.CODIGO = CAST(:OPERADOR AS VARCHAR(255)) AND T.TABPADRAO = 'S' AND U.ATIVO = 'S'"
    " AND U.VENDEDOR_VINC > 0";

constexpr std::string_view kArquivoBanco = "PLUMAVERO.FDB";
constexpr std::string_view kConexaoNaoAceita = "Conexão não aceita. Erro: ";

std::string Recusa(std::string_view motivo) { return std::string(kConexaoNaoAceita) + std::string(motivo); }

bool Existe(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The database file of the request, as the message shows it relative to the application folder.
std::string BancoRelativo(const TServerMethodDM& dm) {
  const std::string sep(1, fs::path::preferred_separator);
  std::string r = sep + "Dados" + sep;
  if (!dm.VIDBanco.empty()) r += dm.VIDBanco + sep;
  return r + std::string(kArquivoBanco);
}

// Steps that need no database: the factory password and the database files. Empty when they pass.
std::string ConfereInstalacao(TServerMethodDM& dm, const std::string& senha, const std::string& default_password) {
  if (!default_password.empty()) {
    std::optional<std::string> decodificada;
    try {
      decodificada = platform::text::Base64Decode(senha);
    } catch (const std::exception&) {
      // Not Base64: it cannot be the factory password; the password check refuses it later.
    }
    if (decodificada && platform::text::EqualSecrets(*decodificada, default_password)) {
      return Recusa(
          "a senha padrão não pode ser utilizada nesse tipo de conexão. Acesse o cadastro de operador no QORM e "
          "crie uma senha mais segura.");
    }
  }
  const std::string& app = dm.host().VDirApp;
  // An identifier that is not a plain folder name never reaches the file system.
  bool id_seguro = dm.VIDBanco.empty() || IdentificadorBancoSeguro(dm.VIDBanco);
  if (!id_seguro || !Existe(dm.CaminhoBanco())) {
    return Recusa("não foi localizado o banco de dados (" + BancoRelativo(dm) + ") dentro da pasta " + app +
                  ", no servidor QORM.");
  }
  if (!dm.VIDBanco.empty() && Existe(app + "Dados" + std::string(1, fs::path::preferred_separator) +
                                     std::string(kArquivoBanco))) {
    return Recusa(
        "foi localizado um arquivo de banco de dados (\\Dados\\PLUMAVERO.FDB) no servidor QORM. Por questões de sua "
        "segurança do seus dados, numa conexão multi bancos, esse arquivo não pode existir.");
  }
  if (Existe(app + std::string(kArquivoBanco))) {
    return Recusa(
        "foi localizado um arquivo de banco de dados na pasta raiz do sistema no servidor QORM. Por questões de sua "
        "segurança do seus dados, esse arquivo não pode existir.");
  }
  return "";
}

// The checks in the database and the record. Empty message on success, with the record filled.
std::string ConfereLogin(TServerMethodDM& dm, const std::string& versao, const std::string& operador,
                         const std::string& senha, ds::Dataset& registro) {
  const platform::firebird::Params chave = {{"OPERADOR", ds::Value(operador)}, {"FILIAL", ds::Value(dm.VCodFilial)}};

  if (!dm.VIDBanco.empty() && !IdBancoPertenceAFilial(dm)) {
    return Recusa("o ID do banco não pertence a nenhuma filial cadastrada.");
  }
  std::string versao_mob = ds::AsString(dm.Scalar(kSelectVersaoMob));
  if (versao_mob != versao) {
    return Recusa("a versão deste aplicativo é incompatível com a versão (" + versao_mob +
                  ") do QORM instalada em seu servidor. Efetue uma atualização de " +
                  "ambos os programas, ou seja, QORM e QORMMob.");
  }
  ds::Dataset usuario = dm.Query(kSelectOperador, chave);
  if (usuario.RowCount() == 0 ||
      !platform::text::EqualSecrets(ds::AsString(usuario.Get(0, "PASS")), platform::text::Base64Encode(senha))) {
    return Recusa("código da filial e/ou operador e/ou senha inválidos.");
  }
  if (ds::AsInteger(usuario.Get(0, "VENDEDOR_VINC")) == 0) {
    return Recusa(
        "o operador não tem um vendedor vinculado. Acesse seu QORM e faça esse vínculo no cadastro de operadores.");
  }
  if (dm.Query(kSelectTabelaPadrao, chave).RowCount() == 0) {
    return Recusa("não há uma tabela de preços de venda padrão configurada em seu QORM.");
  }
  registro = dm.Query(kSelectRegistroLogin, chave);
  if (registro.RowCount() == 0) return Recusa("dados de login inválidos.");
  if (!dm.VIDBanco.empty() && ds::AsString(registro.Get(0, "PODE_MULTI_BD")) != "S") {
    return "As configurações do seu QORM não aceitam conexão multi bancos. Analise o manual de ajuda no tópico 182 "
           "para orientações.";
  }
  return "";
}

}  // namespace

void DWSLoginEventsloginReplyEvent(TServerMethodDM& dm, Params& params, std::string&) {
  params.Get("loginOK").SetBoolean(false);
  std::string mensagem;
  try {
    platform::restdw::Param& senha_param = params.Get("senha");
    const std::string senha = senha_param.AsString();
    // The password never travels back, whatever direction the client gave it.
    senha_param.SetString("");
    mensagem = ConfereInstalacao(dm, senha, dm.host().settings.default_operator_password);
    if (mensagem.empty()) {
      dm.VCodFilial = params.Get("filial").AsString();
      ds::Dataset registro;
      mensagem = ConfereLogin(dm, params.Get("versaoQORM").AsString(), params.Get("operador").AsString(), senha,
                              registro);
      if (mensagem.empty()) {
        params.Get("retornoFDQ").SetBlob(ds::WriteFireDacJson(registro));
        params.Get("loginOK").SetBoolean(true);
      }
    }
  } catch (const std::exception& e) {
    mensagem = Recusa(e.what());
  }
  if (!mensagem.empty()) params.Get("errorMessage").SetString(mensagem);
}

}  // namespace qorm::frame
