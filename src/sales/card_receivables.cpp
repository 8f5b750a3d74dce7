// Card receivables of a sale and the operator's fee and terms.
#include "sales/card_receivables.h"

#include <stdexcept>

#include "sales/payment_kinds.h"

namespace qorm::sales {

namespace ds = platform::dataset;
namespace fb = platform::firebird;

namespace {

// Fee rows are keyed by branch, operator, brand and installment count.
constexpr std::string_view kSelectTaxaParcelas =
    "SELECT * FROM OPER_CART_TAXA_PARCELAS WHERE QTDE_PARCELAS=:QTDE_PARCELAS AND FILIAL=:FILIAL "
    "AND OPERADORA=:OPERADORA AND BANDEIRA=:BANDEIRA";
constexpr std::string_view kSelectPrazoBandeira =
    "SELECT NUM_DIAS_RCBTO_DEBITO, NUM_DIAS_RCBTO_CREDITO, VCTO_DIA_UTIL_DEB, VCTO_DIA_UTIL_CRED "
    "FROM OPER_CARTAO_BAND WHERE FILIAL=:FILIAL AND OPERADORA=:OPERADORA AND BANDEIRA=:BANDEIRA";
// Selects only rows whose CODIGO is null, so the registered table serves as the target for
// appending new receivables.
constexpr std::string_view kSelectCtasCartoesVazio = "SELECT * FROM CTAS_CARTOES_RECEBER WHERE CODIGO IS NULL";

// Voucher payments count as debit for both the fee and the terms.
bool EhDebito(int64_t codigo) {
  return codigo == kPgtoCartaoDebito || codigo == kPgtoVoucher || codigo == kPgtoCartaoDebito2;
}
bool EhCredito(int64_t codigo) {
  return codigo == kPgtoCartaoCreditoVista || codigo == kPgtoCartaoCreditoParcelado;
}

// Writes one receivable row, taking a new CODIGO from the GENCOD_CTAS_CART_RECEBER generator on
// each call.
void AppendRecebivel(frame::TServerMethodDM& dm, const VendaEmGravacao& venda, const Recebimento& r,
                     const ParcelaCartao& p, int64_t parcela, int64_t parcelas, fb::CachedTable& ctas) {
  const bool parcelado = r.codigo == kPgtoCartaoCreditoParcelado;
  size_t row = ctas.Append();
  ctas.Set(row, "CODIGO", ds::Value(dm.ProximoValorGerador("GENCOD_CTAS_CART_RECEBER")));
  ctas.Set(row, "FILIAL", ds::Value(venda.filial));
  ctas.Set(row, "TIPO_CARTAO", ds::Value(static_cast<int64_t>(CodPgtoToTipoCartao(r.codigo))));
  ctas.Set(row, "VENCIMENTO", ds::Value(p.vencimento));
  ctas.Set(row, "DESCONTO", ds::Value(p.desconto));
  ctas.Set(row, "VALOR_ORIGINAL", ds::Value(p.valor));
  ctas.Set(row, "VALOR_RECEBIDO", ds::Value(p.recebido));
  // 2 marks an installment sale and 1 a single payment.
  ctas.Set(row, "VENDA_VISTA_PRAZO", ds::Value(int64_t{parcelado ? 2 : 1}));
  ctas.Set(row, "OBSERVACAO", ds::Value((parcelado ? "Parcelamento Venda Balcão Nº " : "Venda QORMMob à vista Nº ") +
                                        std::to_string(venda.numero)));
  ctas.Set(row, "BAIXAR", ds::Value(std::string("N")));
  ctas.Set(row, "NUM_VENDA_PROD", ds::Value(venda.numero));
  ctas.Set(row, "HISTORICO", ds::Value(venda.conta_caixa));
  ctas.Set(row, "OPERADORA", ds::Value(r.operadora));
  ctas.Set(row, "BANDEIRA", ds::Value(r.bandeira));
  ctas.Set(row, "QTDE_PARCELAS", ds::Value(parcelas));
  ctas.Set(row, "NUM_DOC", ds::Value(std::to_string(venda.numero)));
  ctas.Set(row, "PARCELA", ds::Value(parcela));
  ctas.Set(row, "CLIENTE", ds::Value(venda.cliente));
  ctas.Set(row, "EMISSAO", ds::Value(venda.agora));
  ctas.Set(row, "VENDEDOR", ds::Value(venda.vendedor));
}

}  // namespace

// Looks up the fee and the receiving terms for one card payment. Payment codes that are neither
// debit nor credit keep TaxaPrazoCartao's defaults.
TaxaPrazoCartao TaxaPrazoOperCartao(frame::TServerMethodDM& dm, int64_t operadora, int64_t parcelas,
                                    int64_t codigo_pagamento, int64_t filial, const std::string& bandeira) {
  fb::Params chave = {{"FILIAL", ds::Value(filial)}, {"OPERADORA", ds::Value(operadora)},
                      {"BANDEIRA", ds::Value(bandeira)}};
  fb::Params chave_taxa = chave;
  chave_taxa["QTDE_PARCELAS"] = ds::Value(parcelas);
  ds::Dataset taxas = dm.Query(kSelectTaxaParcelas, chave_taxa);
  // Example: 6 installments with no 6-installment row are priced by the row whose QTDE_PARCELAS is
  // 0.
  if (taxas.RowCount() == 0) {
    chave_taxa["QTDE_PARCELAS"] = ds::Value(int64_t{0});
    taxas = dm.Query(kSelectTaxaParcelas, chave_taxa);
  }
  // With neither row the payment cannot be priced, and recording stops with an exception.
  if (taxas.RowCount() == 0) throw std::runtime_error(kErroTaxasOperadora);

  TaxaPrazoCartao prazo;
  if (EhDebito(codigo_pagamento)) prazo.taxa = taxas.GetMoney(0, "TAXA_CART_DEB");
  if (EhCredito(codigo_pagamento)) prazo.taxa = taxas.GetMoney(0, "TAXA_CART_CRED");

  // The terms key has no installment count; when no row exists, the defaults stay.
  ds::Dataset termos = dm.Query(kSelectPrazoBandeira, chave);
  if (termos.RowCount() > 0) {
    if (EhDebito(codigo_pagamento)) {
      prazo.dias = termos.GetInteger(0, "NUM_DIAS_RCBTO_DEBITO");
      // Only the value "S" turns the business-day rule on.
      prazo.dia_util = termos.GetString(0, "VCTO_DIA_UTIL_DEB") == "S";
    } else if (EhCredito(codigo_pagamento)) {
      prazo.dias = termos.GetInteger(0, "NUM_DIAS_RCBTO_CREDITO");
      prazo.dia_util = termos.GetString(0, "VCTO_DIA_UTIL_CRED") == "S";
    }
  }
  return prazo;
}

void LancaRecebiveisCartao(frame::TServerMethodDM& dm, VendaEmGravacao& venda) {
  // The step is recorded before the early return, so it is set even when the sale has no card
  // total.
  venda.etapa = kEtapaLctoRecCartao;
  // Sales whose card total is not above zero post nothing.
  if (!(venda.VRcbtos.TotalCartoes() > platform::text::Money())) return;
  fb::CachedTable& ctas = dm.RegistraTabela(kSelectCtasCartoesVazio);
  int64_t ordem = 0;
  for (const Recebimento& r : venda.recebimentos) {
    // ordem counts every receipt, card or not, so the error message names the payment by its place
    // in the full list.
    ++ordem;
    if (!GeraRecebivelCartao(r.codigo)) continue;
    // An installment payment with fewer than one installment is refused before its fee lookup and
    // before any of its rows are written.
    if (r.codigo == kPgtoCartaoCreditoParcelado && r.qtde_parc < 1) {
      throw std::invalid_argument("O pagamento nº " + std::to_string(ordem) + " (cartão de crédito parcelado) tem " +
                                  std::to_string(r.qtde_parc) + " parcela(s); informe pelo menos 1 parcela.");
    }
    // Codes other than installment credit also pass their own qtde_parc into the fee lookup.
    const TaxaPrazoCartao prazo = TaxaPrazoOperCartao(dm, r.operadora, r.qtde_parc, r.codigo, venda.filial, r.bandeira);
    if (r.codigo != kPgtoCartaoCreditoParcelado) {
      // Writes a single receivable numbered 1 of 1, dated from the sale's date and the operator's
      // terms.
      AppendRecebivel(dm, venda, r, ParcelaCartaoVista(r.valor, venda.agora.date, prazo), 1, 1, ctas);
      continue;
    }
    // Installments are numbered from 1, and each row records r.qtde_parc as the total.
    std::vector<ParcelaCartao> parcelas = ParcelasCartaoCredito(r.valor, r.qtde_parc, venda.agora.date, prazo);
    for (size_t p = 0; p < parcelas.size(); ++p) {
      AppendRecebivel(dm, venda, r, parcelas[p], static_cast<int64_t>(p + 1), r.qtde_parc, ctas);
    }
    // With several installment payments, the count of the last one is what remains.
    venda.ultima_qtde_parcelas = r.qtde_parc;
  }
}

}  // namespace qorm::sales
