/*
 * Computes each item's rounded subtotal and the header totals built from those subtotals and the
 * item discounts. It also gives the quantity per product that the stock update moves, merged and
 * ordered through a std::map.
 */
#include "sales/consignment_totals.h"

#include <map>

#include "platform/text/abnt_rounding.h"
#include "platform/text/exact_decimal.h"

namespace qorm::sales {

using platform::text::ExactDecimal;

Money SubtotalItemConsignacao(const ItemConsignacao& item) {
  return platform::text::ArredondaABNT(
      2, ExactDecimal::FromMoney(item.unitario) * ExactDecimal::FromMoney(item.quantidade));
}

TotaisConsignacao TotalizaConsignacao(const std::vector<ItemConsignacao>& itens) {
  TotaisConsignacao t;
  for (const ItemConsignacao& item : itens) {
    // Adds subtotals that are already rounded, so TOTALPRODUTOS equals the sum of the stored item
    // rows, not a rounding of the exact sum.
    t.total_produtos += SubtotalItemConsignacao(item);
    t.descontos += item.desconto;
  }
  t.total_geral = t.total_produtos - t.descontos;
  return t;
}

std::vector<QuantidadeProduto> QuantidadesPorProduto(const std::vector<ItemConsignacao>& itens) {
  std::map<int64_t, Money> por_produto;
  for (const ItemConsignacao& item : itens) por_produto[item.produto] += item.quantidade;
  std::vector<QuantidadeProduto> out;
  for (const auto& [produto, quantidade] : por_produto) out.push_back({produto, quantidade});
  return out;
}

}  // namespace qorm::sales
