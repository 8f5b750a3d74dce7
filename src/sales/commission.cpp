/*
 * Turns commission percentages into four-decimal rates and applies them to a base with ABNT
 * rounding. It also adds up the two mode 1 bases from the payment totals.
 */
#include "sales/commission.h"

#include "platform/text/abnt_rounding.h"
#include "platform/text/exact_decimal.h"

namespace qorm::sales {

namespace text = platform::text;
using text::ExactDecimal;

Money TaxaDePercentual(Money percentual) {
  // The rate is rounded to four decimals here, before it multiplies any base, so a commission is
  // rounded twice: once here and once in ValorComissao.
  return text::Divide(ExactDecimal::FromMoney(percentual), ExactDecimal::FromInteger(100), 4).ToMoney();
}

Money ValorComissao(Money base, Money taxa) {
  return text::ArredondaABNT(2, ExactDecimal::FromMoney(base) * ExactDecimal::FromMoney(taxa));
}

Money BaseComissaoVista(const TVarRcbtos& t) { return t.FTotLancCaixa + t.FTotCredBanco; }
Money BaseComissaoPrazo(const TVarRcbtos& t) { return t.FTotChPre + t.FTotOutrPrazo; }

}  // namespace qorm::sales
