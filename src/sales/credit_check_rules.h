#pragma once
// The branch's term-sale rules applied to one customer, without the database: the handler reads
// the rows and asks these in the order the check runs.

#include <optional>
#include <string>

#include "platform/text/money.h"

namespace qorm::sales {

inline constexpr const char* kMsgPrazoSemCpfCnpj =
    "As configurações de sua filial não permitem venda a prazo para cliente sem CPF/CNPJ informado no cadastro.";
inline constexpr const char* kMsgClienteBloqueadoPrazo =
    "Esse cliente está com o cadastro bloqueado para compras a prazo.";
inline constexpr const char* kMsgExcedeLimiteCredito =
    "O valor parcelado da venda, acrescido do saldo devedor, excede o limite de crédito do cliente.";
inline constexpr const char* kMsgClienteInadimplente =
    "Esse cliente tem contas vencidas, e as configurações de sua filial não permitem vender a prazo para "
    "cliente inadimplente.";

// The branch's DIVERSOS flags, each on when the column holds "S".
struct RegrasVendaPrazo {
  bool venda_prazo_semcpf = false;     // VENDA_PRAZO_SEMCPF
  bool controla_lim_cred_cli = false;  // CONTROLA_LIM_CRED_CLI
  bool bloq_aut_cli_inadimpl = false;  // BLOQ_AUT_CLI_INADIMPL
};

// What the check reads of the customer's CLIENTES row; all null for a code without a row.
struct CadastroClientePrazo {
  std::optional<std::string> cpf_cnpj;          // CPF || CNPJ: null when either is null
  std::optional<std::string> bloqueado_prazo;   // BLOQUEADO_PARA_VENDAS_PRAZO, "Sim" when barred
  std::optional<platform::text::Money> lim_cred;
};

// The refusals that the customer's record alone decides (missing document, then the bar), or
// nullopt when both pass.
std::optional<std::string> RecusaPorCadastro(const RegrasVendaPrazo& regras, const CadastroClientePrazo& cliente);

// True when the credit limit (null counts as 0) is below the amount plus the open debt; equal
// passes.
bool ExcedeLimiteCredito(const std::optional<platform::text::Money>& lim_cred, platform::text::Money valor,
                         platform::text::Money saldo_devedor);

}  // namespace qorm::sales
