#pragma once
// Seller commission amounts: by the seller's own rates on what the sale brought in (mode 1), or
// by each product's rate on the item's subtotal (mode 2).

#include "platform/text/money.h"
#include "sales/payment_totals.h"

namespace qorm::sales {

using platform::text::Money;

inline constexpr int kComissaoPorVendedor = 1;
inline constexpr int kComissaoPorProduto = 2;

// A percentage as a rate kept with four decimals: 2.5 -> 0.025, 1.234 -> 0.0123.
Money TaxaDePercentual(Money percentual);
// base × rate, rounded to two decimals by ArredondaABNT.
Money ValorComissao(Money base, Money taxa);

// Mode 1 bases: money received on the spot (cash book and bank) and money on term (post-dated
// cheques and other term payments). Cards and advances are not in them.
Money BaseComissaoVista(const TVarRcbtos& t);
Money BaseComissaoPrazo(const TVarRcbtos& t);

}  // namespace qorm::sales
