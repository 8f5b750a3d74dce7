#pragma once
// Spreads a sale's additional discount over its items in proportion to their subtotals.

#include <vector>

#include "platform/text/money.h"

namespace qorm::sales {

using platform::text::Money;

// Each item's share of `desconto` (above 0). An item's percentage is its subtotal (before its own
// discount) over `total_liquido` (the items' subtotals less their discounts), kept with four
// decimals; its share is rounded to two decimals by ArredondaABNT and never exceeds what is left;
// the last item takes the rest, so the shares add up to `desconto`. Throws std::domain_error when
// `total_liquido` is 0.
std::vector<Money> DistribuiDescontoAdicional(Money desconto, const std::vector<Money>& subtotais, Money total_liquido);

}  // namespace qorm::sales
