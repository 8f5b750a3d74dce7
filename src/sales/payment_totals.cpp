/*
 * Sums a sale's payment rows into a fresh TVarRcbtos in one pass. Every row adds its change to
 * FTroco and its net value to FTotGeralSemTroco. Its kind then picks one total and, for some
 * kinds, overwrites a count, the document type or the bank account. The cash-book total is derived
 * at the end from the cash-like totals.
 */
#include "sales/payment_totals.h"

#include <stdexcept>

#include "sales/payment_kinds.h"

namespace qorm::sales {

void Recebimento::Exige(std::initializer_list<std::string_view> campos) const {
  for (std::string_view campo : campos) {
    for (const std::string& ausente : campos_ausentes) {
      // Requested fields are checked in order, so the first requested one that is missing names
      // the error.
      if (ausente == campo) throw std::runtime_error("Field '" + ausente + "' not found");
    }
  }
}

void TVarRcbtos::ZeraValores() {
  for (Money* total : {&FTotDin, &FTotChVista, &FTotChPre, &FTotCDVista, &FTotCDPrazo, &FTotCCVista,
                       &FTotCCPrazo, &FTotOutrPrazo, &FTotAdiant, &FTotValeAlim, &FTotValeRef, &FTotValeComb,
                       &FTotVoucher, &FTotOutr, &FTotLancCaixa, &FTotCredBanco, &FTotGeralSemTroco}) {
    *total = Money();
  }
  FNumParcOutr = FNumParcChPre = FNumParcCC = FTipoDocOutr = 0;
  FNumsChsVista.clear();
}

TVarRcbtos TotalizaRcbtos(const std::vector<Recebimento>& rcbtos, std::string& conta_bancaria) {
  TVarRcbtos t;
  for (const Recebimento& r : rcbtos) {
    t.FTroco += r.valor - r.valor_semtroco;
    t.FTotGeralSemTroco += r.valor_semtroco;
    switch (r.codigo) {
      case kPgtoDinheiro: t.FTotDin += r.valor; break;
      case kPgtoCartaoDebito: t.FTotCDVista += r.valor; break;
      case kPgtoCartaoCreditoVista: t.FTotCCVista += r.valor; break;
      case kPgtoChequeVista:
        t.FTotChVista += r.valor;
        // Numbers are appended with no separator: "123" then "456" give "123456".
        t.FNumsChsVista += r.num_chs;
        break;
      case kPgtoCartaoCreditoParcelado:
        t.FTotCCPrazo += r.valor;
        // This is an assignment, not a sum, so with several instalment card payments the last
        // row's count stands.
        t.FNumParcCC = static_cast<int32_t>(r.qtde_parc);
        break;
      case kPgtoChequePre:
        t.FTotChPre += r.valor;
        t.FNumParcChPre = static_cast<int32_t>(r.qtde_parc);
        break;
      case kPgtoOutrosPrazo:
      case kPgtoBoleto:
        t.FTotOutrPrazo += r.valor;
        t.FNumParcOutr = static_cast<int32_t>(r.qtde_parc);
        t.FTipoDocOutr = static_cast<int32_t>(r.tipo_doc);
        break;
      case kPgtoCreditoBanco:
      case kPgtoDepositoBancario:
      case kPgtoPix:
        t.FTotCredBanco += r.valor;
        conta_bancaria = r.conta_banc;
        break;
      case kPgtoAdiantamento: t.FTotAdiant += r.valor; break;
      case kPgtoValeAlimentacao: t.FTotValeAlim += r.valor; break;
      case kPgtoValeRefeicao: t.FTotValeRef += r.valor; break;
      case kPgtoValeCombustivel: t.FTotValeComb += r.valor; break;
      case kPgtoOutros: t.FTotOutr += r.valor; break;
      default: break;  // stored as a payment row only
    }
  }
  // Only cash, on-the-spot cheques, the three vouchers and kind 99 enter the cash book, less all
  // change. Cash of 50 with 45 net gives 50 − 5 = 45. A card of 100 with 90 net gives 0 − 10 =
  // −10.
  t.FTotLancCaixa = t.FTotDin + t.FTotChVista + t.FTotValeAlim + t.FTotValeRef + t.FTotValeComb + t.FTotOutr -
                    t.FTroco;
  return t;
}

}  // namespace qorm::sales
