#pragma once
// What a sale brings in on the spot: receipts (CONTASRECEBIDAS) for the advance, the cash-book
// and the bank parts, the cash-book entry (CAIXALANC) and the bank deposit (MOVIBANCOS).

#include "frame/server_method_dm.h"
#include "sales/sale_context.h"

namespace qorm::sales {

inline constexpr const char* kEtapaContasRecebidas = "Módulo contas recebidas";
inline constexpr const char* kEtapaLctoCaixa = "Módulo lcto caixa";
inline constexpr const char* kEtapaLctoBanco = "Módulo lcto banco";

// Runs in the open batch after the card receivables. `conta_bancaria` is the module's
// VContaBancaria (the account of the last bank-credit payment).
void LancaRecebidasCaixaBanco(frame::TServerMethodDM& dm, VendaEmGravacao& venda, const std::string& conta_bancaria);

}  // namespace qorm::sales
