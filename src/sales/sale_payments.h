#pragma once
// The sale's payment rows (VENDARCBTOS), the advance movements of payments from the customer's
// advance (ADIANT_LANC) and the receivable instalments of term payments (CONTASRECEBER).

#include "frame/server_method_dm.h"
#include "platform/firebird/firebird.h"
#include "sales/sale_context.h"

namespace qorm::sales {

inline constexpr const char* kEtapaLancaRcbtosEContasRec = "Módulo lança rcbtos e contas rec.";
inline constexpr const char* kEtapaLancaRcbtos = "Módulo lança rcbtos";
inline constexpr const char* kEtapaLancaContasReceber = "Módulo lança contas receber";

// Runs in the open batch after the items. `adiant_lanc` is the ADIANT_LANC table the header step
// registered (null when the sale has no advance payment). Registers CONTASRECEBER (with a term
// payment) and then VENDARCBTOS. A term payment with fewer than one instalment fails.
void LancaRcbtosEContasReceber(frame::TServerMethodDM& dm, VendaEmGravacao& venda,
                               platform::firebird::CachedTable* adiant_lanc);

}  // namespace qorm::sales
