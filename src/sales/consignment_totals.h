#pragma once
// The arithmetic of a consignment: item subtotals, the header's totals, and the quantity of each
// product that moves from the stock on hand to the stock held in consignment.

#include <cstdint>
#include <vector>

#include "platform/text/money.h"

namespace qorm::sales {

using platform::text::Money;

// One item row of the payload, numbers already read.
struct ItemConsignacao {
  int64_t produto = 0;
  Money quantidade;
  Money unitario;
  Money desconto;
};

// UNITARIO × QUANTIDADE rounded to two decimals by ArredondaABNT.
Money SubtotalItemConsignacao(const ItemConsignacao& item);

struct TotaisConsignacao {
  Money total_produtos;  // TOTALPRODUTOS: sum of the subtotals
  Money descontos;       // DESCONTOS: sum of the item discounts
  Money total_geral;     // TOTALGERAL: TOTALPRODUTOS - DESCONTOS
};
TotaisConsignacao TotalizaConsignacao(const std::vector<ItemConsignacao>& itens);

struct QuantidadeProduto {
  int64_t produto = 0;
  Money quantidade;
  bool operator==(const QuantidadeProduto&) const = default;
};
// The quantity of each product over all its items, in ascending product order: consignments
// that change the same stock rows then always take their locks in the same order.
std::vector<QuantidadeProduto> QuantidadesPorProduto(const std::vector<ItemConsignacao>& itens);

}  // namespace qorm::sales
