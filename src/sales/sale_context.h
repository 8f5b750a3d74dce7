#pragma once
// The working values of one sale being recorded, shared by the steps of gravaVenda.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/date_time.h"
#include "platform/text/money.h"
#include "sales/payment_totals.h"

namespace qorm::sales {

struct VendaEmGravacao {
  int64_t filial = 0;
  int64_t numero = 0;            // CODIGOMESTRE, drawn when the header is appended
  int64_t cliente = 0;
  int64_t vendedor = 0;
  std::string operador;
  int64_t conta_caixa = 0;       // the branch's VEND_BALC_HIST
  bool pagamento_a_prazo = false;  // a payment of kind 6, 7 or 13
  std::vector<Recebimento> recebimentos;
  TVarRcbtos VRcbtos;
  // QTDE_PARC of the last term payment, or of the last card payment split into instalments
  // after it: the receipts' QTDE_PARCELAS when the sale has a term payment.
  int64_t ultima_qtde_parcelas = 0;
  platform::text::DateTime agora;  // "now" of every row of the sale
  std::string etapa;               // label of the step running, for the error text
};

}  // namespace qorm::sales
