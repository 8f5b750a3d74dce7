/*
 * Turns one card payment into the rows the operator will pay. TaxaCartao gives the fee,
 * VencimentoCartao gives the due date, and ParcelaComTaxa combines them with the net amount. A
 * spot payment makes one row counted from today. An instalment payment splits the value with
 * ValoresParcelas and counts each due date from the one before it.
 */
#include "sales/card_schedule.h"

#include "platform/text/abnt_rounding.h"
#include "platform/text/exact_decimal.h"
#include "sales/business_days.h"
#include "sales/instalment_schedule.h"

namespace qorm::sales {

namespace text = platform::text;
using text::ExactDecimal;

Money TaxaCartao(Money valor, Money taxa_percentual) {
  return text::ArredondaABNT(2, text::Divide(ExactDecimal::FromMoney(valor) * ExactDecimal::FromMoney(taxa_percentual),
                                             ExactDecimal::FromInteger(100)));
}

Date VencimentoCartao(const Date& data, const TaxaPrazoCartao& prazo) {
  return prazo.dia_util ? SomaDiasUteis(prazo.dias, data) : data.AddDays(prazo.dias);
}

namespace {

// recebido is taken from the already rounded fee, so desconto plus recebido always equals valor
// exactly.
ParcelaCartao ParcelaComTaxa(const Date& vencimento, Money valor, Money taxa) {
  ParcelaCartao p;
  p.vencimento = vencimento;
  p.valor = valor;
  p.desconto = TaxaCartao(valor, taxa);
  p.recebido = valor - p.desconto;
  return p;
}

}  // namespace

ParcelaCartao ParcelaCartaoVista(Money valor, const Date& hoje, const TaxaPrazoCartao& prazo) {
  return ParcelaComTaxa(VencimentoCartao(hoje, prazo), valor, prazo.taxa);
}

std::vector<ParcelaCartao> ParcelasCartaoCredito(Money valor, int64_t parcelas, const Date& hoje,
                                                  const TaxaPrazoCartao& prazo) {
  std::vector<ParcelaCartao> out;
  // Reassigned on each pass, so the due dates chain: 30 calendar days from 10 Jan 2025 gives 9
  // Feb, then 11 Mar, then 10 Apr.
  Date vencimento = hoje;
  for (Money v : ValoresParcelas(valor, parcelas)) {
    vencimento = VencimentoCartao(vencimento, prazo);
    out.push_back(ParcelaComTaxa(vencimento, v, prazo.taxa));
  }
  return out;
}

}  // namespace qorm::sales
