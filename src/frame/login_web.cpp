// DWSEQORMNet.login: the web portal admits a super-operator of the branch or the branch's
// accountant, and receives a short record for its header.
#include <charconv>
#include <exception>
#include <optional>

#include "frame/login.h"
#include "platform/text/secret_compare.h"
#include "frame/reply.h"
#include "frame/web_access.h"
#include "platform/dataset/pure_json.h"
#include "platform/text/base64.h"

namespace qorm::frame {

namespace {

namespace ds = platform::dataset;
using platform::restdw::Params;

// The operator code is cast so that a code longer than the column matches no one. An operator
// the ERP deactivated may not log in here either, as in the mobile login.
constexpr std::string_view kSelectSuperOperador =
    "SELECT U.NOME, U.PASS, D.NOME_CURTO, D.NUM_CAS_DEC_MOEDA, D.NUM_CAS_DEC_PRODS"
    " FROM USUARIOS U JOIN DIVERSOS D ON D.FILIAL = U.FILIAL"
    " WHERE U.CODIGO = CAST(:OPERADOR AS VARCHAR(255)) AND U.FILIAL = :FILIAL AND D.FILIAL = :FILIAL"
    " AND U.SUPEROPERADOR = 'S' AND U.ATIVO = 'S'";
constexpr std::string_view kSelectContabilista =
    "SELECT D.NOME_CURTO, D.NUM_CAS_DEC_MOEDA, D.NUM_CAS_DEC_PRODS, C.PASS"
    " FROM DIVERSOS D, CONTABILISTA C WHERE D.FILIAL = :FILIAL AND C.FILIAL = :FILIAL";

constexpr int kTipoOperador = 1;
constexpr int kTipoContabilista = 2;

std::optional<int> Inteiro(const std::string& texto) {
  int n = 0;
  auto [end, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), n);
  if (ec != std::errc() || end != texto.data() + texto.size()) return std::nullopt;
  return n;
}

// The record without its PASS column.
ds::Dataset SemSenha(const ds::Dataset& registro) {
  int senha = registro.RequireField("PASS");
  std::vector<ds::FieldDef> campos;
  for (int i = 0; i < static_cast<int>(registro.fields().size()); ++i) {
    if (i != senha) campos.push_back(registro.fields()[i]);
  }
  ds::Dataset resultado(std::move(campos));
  for (const ds::Row& row : registro.rows()) {
    ds::Row& copia = resultado.AppendRow(ds::RowState::kUnchanged);
    for (int i = 0; i < static_cast<int>(row.values.size()); ++i) {
      if (i != senha) copia.values[i < senha ? i : i - 1] = row.values[i];
    }
  }
  return resultado;
}

// The stored PASS is the Base64 of what the portal sends decoded; a PASS that is not Base64
// matches nothing.
bool SenhaConfere(const std::string& pass, const ds::Value& armazenada) {
  try {
    return platform::text::EqualSecrets(pass, platform::text::Base64Decode(ds::AsString(armazenada)));
  } catch (const std::invalid_argument&) {
    return false;
  }
}

struct Credenciais {
  std::string filial, operador, tipo_usuario, pass;
};

std::string Login(TServerMethodDM& dm, const Credenciais& c) {
  if (!dm.VIDBanco.empty() && !IdBancoPertenceAFilial(dm)) {
    return "#Conexão não aceita. Erro: o ID do banco não pertence a nenhuma filial cadastrada.";
  }
  std::optional<int> tipo = Inteiro(c.tipo_usuario);
  ds::Dataset registro;
  if (tipo == kTipoOperador) {
    // Only super-operators may use the portal.
    registro = dm.Query(kSelectSuperOperador, {{"OPERADOR", ds::Value(c.operador)}, {"FILIAL", ds::Value(c.filial)}});
  } else if (tipo == kTipoContabilista) {
    registro = dm.Query(kSelectContabilista, {{"FILIAL", ds::Value(c.filial)}});
  } else {
    return "#Tipo de usuário inválido.";
  }
  if (registro.RowCount() == 0) return "#Dados de login do operador ou filial são inválidos.";
  if (!SenhaConfere(c.pass, registro.Get(0, "PASS"))) return "#Os dados de login são inválidos.";
  ds::PureJsonOptions options;
  options.decimal_separator = ",";
  return ds::WritePureJson(SemSenha(registro), options);
}

}  // namespace

void DWSEQORMNetEventsloginReplyEvent(TServerMethodDM& dm, Params& params, std::string& result) {
  AplicaIdBanco(dm, params);
  std::optional<std::string> access_tag = ParametroDecodificado(params, "accessTag");
  std::optional<std::string> filial = ParametroDecodificado(params, "filial");
  std::optional<std::string> operador = ParametroDecodificado(params, "operador");
  std::optional<std::string> tipo_usuario = ParametroDecodificado(params, "tipoUsuario");
  std::optional<std::string> pass = ParametroDecodificado(params, "pass");
  if (!access_tag || !filial || !operador || !tipo_usuario || !pass) {
    result = kParametrosInvalidosWeb;
    return;
  }
  if (!AccessTagWebValido(dm.host().settings, params)) {
    result = kNaoAutorizadoWeb;
    return;
  }
  try {
    result = Login(dm, {*filial, *operador, *tipo_usuario, *pass});
  } catch (const std::exception& e) {
    result = std::string("#") + e.what();
  }
}

}  // namespace qorm::frame
