/*
 * Answers whether a customer may buy on term. It reads the branch's flags and the customer's
 * record, applies the record refusals, then checks the credit limit against the open debt, then
 * looks for overdue receivables. It stops at the first refusal. Each check after the record runs
 * only when its branch flag is on. The handler writes "OK", the refusal text, or the server error
 * prefix followed by the exception text into "retorno".
 */
#include "sales/credit_check.h"

#include <string_view>

#include "frame/reply.h"
#include "platform/text/brazilian_number.h"
#include "sales/credit_check_rules.h"
#include "sales/listing_filters.h"

namespace qorm::sales {

namespace ds = platform::dataset;
using platform::text::Money;

namespace {

constexpr std::string_view kSelectRegrasFilial =
    "SELECT VENDA_PRAZO_SEMCPF, CONTROLA_LIM_CRED_CLI, BLOQ_AUT_CLI_INADIMPL FROM DIVERSOS WHERE FILIAL = :FILIAL";
constexpr std::string_view kSelectCliente =
    "SELECT LIM_CRED, CPF || CNPJ AS CPF_CNPJ, BLOQUEADO_PARA_VENDAS_PRAZO FROM CLIENTES WHERE CODIGO = :CLIENTE";
// The open debt counts the customer's receivables of every branch.
constexpr std::string_view kSelectSaldoDevedor =
    "SELECT SUM(RESTANTE) AS SALDO_DEVEDOR FROM CONTASRECEBER WHERE CLIENTE = :CLIENTE";
// Overdue means a past due date in this branch, paid or not.
constexpr std::string_view kSelectContaVencida =
    "SELECT FIRST 1 CODIGO FROM CONTASRECEBER "
    "WHERE FILIAL = :FILIAL AND CLIENTE = :CLIENTE AND VENCIMENTO < CURRENT_DATE";

// A SQL null stays nullopt instead of being read as text.
std::optional<std::string> TextoOuNulo(const ds::Value& v) {
  if (ds::IsNull(v)) return std::nullopt;
  return ds::AsString(v);
}

RegrasVendaPrazo LeRegras(frame::TServerMethodDM& dm, int64_t filial) {
  RegrasVendaPrazo regras;
  ds::Dataset row = dm.Query(kSelectRegrasFilial, {{"FILIAL", ds::Value(filial)}});
  // A branch without a DIVERSOS row keeps every flag off: a document is then required, and neither
  // the limit check nor the overdue check runs.
  if (row.RowCount() == 0) return regras;
  regras.venda_prazo_semcpf = row.GetString(0, "VENDA_PRAZO_SEMCPF") == "S";
  regras.controla_lim_cred_cli = row.GetString(0, "CONTROLA_LIM_CRED_CLI") == "S";
  regras.bloq_aut_cli_inadimpl = row.GetString(0, "BLOQ_AUT_CLI_INADIMPL") == "S";
  return regras;
}

CadastroClientePrazo LeCliente(frame::TServerMethodDM& dm, int64_t cliente) {
  CadastroClientePrazo cadastro;
  ds::Dataset row = dm.Query(kSelectCliente, {{"CLIENTE", ds::Value(cliente)}});
  // An unknown customer code keeps every field null. The sale is then refused for the missing
  // document unless the branch allows it, and a null limit counts as 0.
  if (row.RowCount() == 0) return cadastro;
  cadastro.cpf_cnpj = TextoOuNulo(row.Get(0, "CPF_CNPJ"));
  cadastro.bloqueado_prazo = TextoOuNulo(row.Get(0, "BLOQUEADO_PARA_VENDAS_PRAZO"));
  const ds::Value& lim = row.Get(0, "LIM_CRED");
  if (!ds::IsNull(lim)) cadastro.lim_cred = ds::AsMoney(lim);
  return cadastro;
}

// The refusal message, or nullopt when the customer may buy on term.
std::optional<std::string> VerificaVendaPrazo(frame::TServerMethodDM& dm, platform::restdw::Params& params) {
  const int64_t filial = CodigoInformado(params.Get("filial").AsString());
  const int64_t cliente = CodigoInformado(params.Get("cliente").AsString());
  const RegrasVendaPrazo regras = LeRegras(dm, filial);
  const CadastroClientePrazo cadastro = LeCliente(dm, cliente);

  if (auto recusa = RecusaPorCadastro(regras, cadastro)) return recusa;

  if (regras.controla_lim_cred_cli) {
    // With a limit of 1000 and an open debt of 600, a term amount of 400 passes and 400.01 is
    // refused.
    Money saldo_devedor = ds::AsMoney(dm.Scalar(kSelectSaldoDevedor, {{"CLIENTE", ds::Value(cliente)}}));
    Money valor = platform::text::StrParaValor(params.Get("valorPrazo").AsString());
    if (ExcedeLimiteCredito(cadastro.lim_cred, valor, saldo_devedor)) return std::string(kMsgExcedeLimiteCredito);
  }

  // Runs after the limit check, so a customer who is both over the limit and overdue gets the
  // limit message.
  if (regras.bloq_aut_cli_inadimpl) {
    ds::Dataset vencida =
        dm.Query(kSelectContaVencida, {{"FILIAL", ds::Value(filial)}, {"CLIENTE", ds::Value(cliente)}});
    if (vencida.RowCount() > 0) return std::string(kMsgClienteInadimplente);
  }
  return std::nullopt;
}

}  // namespace

void vendaPrazoOk(frame::TServerMethodDM& dm, platform::restdw::Params& params, std::string&) {
  platform::restdw::Param& retorno = params.Get("retorno");
  retorno.SetString("");
  try {
    std::optional<std::string> recusa = VerificaVendaPrazo(dm, params);
    retorno.SetString(recusa ? *recusa : "OK");
  } catch (const std::exception& e) {
    retorno.SetString(std::string(frame::kErroRetornadoServer) + e.what());
  }
}

}  // namespace qorm::sales
