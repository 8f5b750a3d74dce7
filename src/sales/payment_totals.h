#pragma once
// A sale's payments: one row of the payments payload in plain form, the totals per kind that
// the sale recording books (TVarRcbtos), and how they are summed (TotalizaRcbtos).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/money.h"

namespace qorm::sales {

using platform::text::Money;

// One row of the payments payload (rcbtos).
struct Recebimento {
  int64_t codigo = 0;        // payment kind (payment_kinds.h)
  int64_t operadora = 0;
  int64_t qtde_parc = 0;
  int64_t tipo_doc = 0;
  Money valor;               // tendered, change included
  Money valor_semtroco;
  std::string caut;
  std::string num_chs;
  std::string conta_banc;
  std::string bandeira;
  std::string dias_parcelam;
  // Fields the app's table lacks. Each fails only where the sale reads it, so that the error
  // carries the label of that step.
  std::vector<std::string> campos_ausentes;

  // Throws std::runtime_error "Field 'NAME' not found" for the first of `campos` the table lacks.
  void Exige(std::initializer_list<std::string_view> campos) const;
};

// Payment totals of one sale.
class TVarRcbtos {
 public:
  TVarRcbtos() { ZeraValores(); }
  // Every total but FTroco back to 0, the counts to 0, the cheque numbers empty (FTroco starts at
  // 0 with the object).
  void ZeraValores();

  Money FTotDin;
  Money FTotChVista;
  Money FTotChPre;
  Money FTotCDVista;
  Money FTotCDPrazo;   // never filled
  Money FTotCCVista;
  Money FTotCCPrazo;
  Money FTotOutrPrazo;
  Money FTotAdiant;
  Money FTotValeAlim;
  Money FTotValeRef;
  Money FTotValeComb;
  Money FTotVoucher;   // never filled
  Money FTotOutr;
  Money FTotLancCaixa;
  Money FTotCredBanco;
  Money FTroco;
  Money FTotGeralSemTroco;
  int32_t FNumParcOutr = 0;
  int32_t FNumParcChPre = 0;
  int32_t FNumParcCC = 0;
  int32_t FTipoDocOutr = 0;
  std::string FNumsChsVista;

  // Card payments on the spot and in instalments: they make card receivables.
  Money TotalCartoes() const { return FTotCDVista + FTotCCVista + FTotCCPrazo; }
};

// The totals of a sale's payments, summed in order on a fresh TVarRcbtos. `conta_bancaria` (the
// module's VContaBancaria) takes the CONTA_BANC of the last bank-credit payment and is left alone
// when there is none. Every payment's change comes out of the cash book, whatever its kind.
TVarRcbtos TotalizaRcbtos(const std::vector<Recebimento>& rcbtos, std::string& conta_bancaria);

}  // namespace qorm::sales
