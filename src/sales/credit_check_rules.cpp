/*
 * Holds the term-sale decisions that need no database: one for the customer's record and one for
 * the credit limit.
 */
#include "sales/credit_check_rules.h"

namespace qorm::sales {

using platform::text::Money;

std::optional<std::string> RecusaPorCadastro(const RegrasVendaPrazo& regras, const CadastroClientePrazo& cliente) {
  if (!regras.venda_prazo_semcpf && (!cliente.cpf_cnpj || cliente.cpf_cnpj->empty())) {
    return std::string(kMsgPrazoSemCpfCnpj);
  }
  // Only the exact text "Sim" bars the customer; "SIM" or a null value passes.
  if (cliente.bloqueado_prazo && *cliente.bloqueado_prazo == "Sim") {
    return std::string(kMsgClienteBloqueadoPrazo);
  }
  return std::nullopt;
}

bool ExcedeLimiteCredito(const std::optional<Money>& lim_cred, Money valor, Money saldo_devedor) {
  return lim_cred.value_or(Money()) < valor + saldo_devedor;
}

}  // namespace qorm::sales
