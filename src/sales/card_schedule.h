#pragma once
// What a card operator will pay for one card payment: per instalment, the due date, the value,
// the operator's fee and the net amount.

#include <cstdint>
#include <vector>

#include "platform/text/date_time.h"
#include "platform/text/money.h"

namespace qorm::sales {

using platform::text::Date;
using platform::text::Money;

// The operator's terms for a brand: fee percentage, days until it pays, days counted as business
// days or as calendar days.
struct TaxaPrazoCartao {
  Money taxa;
  int64_t dias = 0;
  bool dia_util = false;
};

struct ParcelaCartao {
  Date vencimento;
  Money valor;       // VALOR_ORIGINAL
  Money desconto;    // the fee, rounded to two decimals by ArredondaABNT
  Money recebido;    // VALOR_RECEBIDO
};

// valor × taxa / 100, rounded to two decimals by ArredondaABNT.
Money TaxaCartao(Money valor, Money taxa_percentual);

// The due date `dias` after `data`, in business days or calendar days.
Date VencimentoCartao(const Date& data, const TaxaPrazoCartao& prazo);

// A payment on the spot (debit, credit in one payment): one row due `dias` after today.
ParcelaCartao ParcelaCartaoVista(Money valor, const Date& hoje, const TaxaPrazoCartao& prazo);

// A credit card payment in `parcelas` instalments: the value split as ValoresParcelas does, each
// due `dias` after the previous one (the first after today). Throws std::invalid_argument when
// `parcelas` is below 1.
std::vector<ParcelaCartao> ParcelasCartaoCredito(Money valor, int64_t parcelas, const Date& hoje,
                                                  const TaxaPrazoCartao& prazo);

}  // namespace qorm::sales
