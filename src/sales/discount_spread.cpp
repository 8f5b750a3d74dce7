/*
 * Splits an additional discount into per-item shares. Each item's subtotal becomes a four-decimal
 * percentage of the net total, and the discount times that percentage is rounded to cents. A
 * running remainder caps every share, and the last item takes exactly what is left.
 */
#include "sales/discount_spread.h"

#include <stdexcept>

#include "platform/text/abnt_rounding.h"
#include "platform/text/exact_decimal.h"

namespace qorm::sales {

namespace text = platform::text;
using text::ExactDecimal;

std::vector<Money> DistribuiDescontoAdicional(Money desconto, const std::vector<Money>& subtotais, Money total_liquido) {
  if (subtotais.empty()) return {};
  if (total_liquido == Money()) {
    throw std::domain_error("Divisão por zero ao distribuir o desconto adicional: o total líquido dos itens é 0.");
  }
  std::vector<Money> partes;
  Money resto = desconto;
  for (size_t i = 0; i < subtotais.size(); ++i) {
    const ExactDecimal percentual =
        text::Divide(ExactDecimal::FromMoney(subtotais[i]) * ExactDecimal::FromInteger(100),
                     ExactDecimal::FromMoney(total_liquido), 4);
    if (i + 1 == subtotais.size()) {
      if (resto < Money()) resto = Money();
      partes.push_back(resto);
      break;
    }
    const Money parte = text::ArredondaABNT(
        2, text::Divide(ExactDecimal::FromMoney(desconto) * percentual, ExactDecimal::FromInteger(100)));
    // A share equal to or above the remainder takes all of it. With a net total below the
    // subtotals (60 of 50 gives 120 %, a share of 12.00 against 10.00 left), every later item gets
    // 0.
    if (resto > parte) {
      resto -= parte;
      partes.push_back(parte);
    } else {
      partes.push_back(resto);
      resto = Money();
    }
  }
  return partes;
}

}  // namespace qorm::sales
