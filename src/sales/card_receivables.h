#pragma once
// The sale's card receivables (CTAS_CARTOES_RECEBER): what the card operator will pay for each
// debit, credit or instalment credit payment, less its fee, on the day it pays.

#include <cstdint>
#include <string>

#include "frame/server_method_dm.h"
#include "sales/card_schedule.h"
#include "sales/sale_context.h"

namespace qorm::sales {

inline constexpr const char* kEtapaLctoRecCartao = "Módulo lcto rec. cartão";
inline constexpr const char* kErroTaxasOperadora =
    "Parece haver algum problema nas taxas da operadora/bandeira selecionada. Verifique no cadastro da mesma se, "
    "pelo menos, a quantidade de parcelas 0 (à vista), está informada.";

// Fee, days and business-day flag of an operator's brand in a branch for a payment kind: the fee
// row of the instalment count, else the one of 0 instalments (neither: kErroTaxasOperadora);
// the terms row, or 0 days in calendar days without one.
TaxaPrazoCartao TaxaPrazoOperCartao(frame::TServerMethodDM& dm, int64_t operadora, int64_t parcelas,
                                    int64_t codigo_pagamento, int64_t filial, const std::string& bandeira);

// Runs in the open batch after the payment rows; does nothing when the sale's card totals are
// not above 0. A card payment in instalments with fewer than one instalment fails.
void LancaRecebiveisCartao(frame::TServerMethodDM& dm, VendaEmGravacao& venda);

}  // namespace qorm::sales
