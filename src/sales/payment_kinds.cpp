/*
 * Classifies payment kinds by explicit code lists. The three predicates answer false for unknown
 * codes, while CodPgtoToTipoCartao throws for any code outside its five cases.
 */
#include "sales/payment_kinds.h"

#include <stdexcept>

namespace qorm::sales {

bool EhPagamentoAPrazo(int64_t codigo) {
  // Card kinds are not term payments here, not even kind 5 in instalments.
  return codigo == kPgtoChequePre || codigo == kPgtoOutrosPrazo || codigo == kPgtoBoleto;
}

bool GeraRecebivelCartao(int64_t codigo) {
  return codigo == kPgtoCartaoDebito || codigo == kPgtoCartaoCreditoVista || codigo == kPgtoCartaoCreditoParcelado;
}

bool EhCreditoBanco(int64_t codigo) {
  return codigo == kPgtoCreditoBanco || codigo == kPgtoDepositoBancario || codigo == kPgtoPix;
}

int CodPgtoToTipoCartao(int64_t codigo) {
  switch (codigo) {
    case kPgtoCartaoDebito:
    case kPgtoCartaoDebito2: return 1;
    case kPgtoCartaoCreditoVista:
    case kPgtoCartaoCreditoParcelado: return 2;
    case kPgtoVoucher: return 3;
    default: throw std::invalid_argument("Erro no CodPgtoToTipoCartao...código de pagamento inválido.");
  }
}

}  // namespace qorm::sales
