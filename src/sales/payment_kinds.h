#pragma once
// The payment-kind codes of the sale's payments payload (CODIGO) and the card type a card kind
// stands for.

#include <cstdint>

namespace qorm::sales {

inline constexpr int64_t kPgtoDinheiro = 1;
inline constexpr int64_t kPgtoCartaoDebito = 2;
inline constexpr int64_t kPgtoCartaoCreditoVista = 3;
inline constexpr int64_t kPgtoChequeVista = 4;
inline constexpr int64_t kPgtoCartaoCreditoParcelado = 5;
inline constexpr int64_t kPgtoChequePre = 6;
inline constexpr int64_t kPgtoOutrosPrazo = 7;
inline constexpr int64_t kPgtoCreditoBanco = 8;
inline constexpr int64_t kPgtoAdiantamento = 9;
inline constexpr int64_t kPgtoValeAlimentacao = 10;
inline constexpr int64_t kPgtoValeRefeicao = 11;
inline constexpr int64_t kPgtoValeCombustivel = 12;
inline constexpr int64_t kPgtoBoleto = 13;
inline constexpr int64_t kPgtoDepositoBancario = 14;
inline constexpr int64_t kPgtoPix = 15;
inline constexpr int64_t kPgtoVoucher = 17;
inline constexpr int64_t kPgtoCartaoDebito2 = 19;
inline constexpr int64_t kPgtoOutros = 99;

// Kinds split into receivable instalments (post-dated cheques, other term payments, boleto).
bool EhPagamentoAPrazo(int64_t codigo);
// Kinds that make card receivables (debit, credit in one payment, credit in instalments).
bool GeraRecebivelCartao(int64_t codigo);
// Kinds that credit a bank account.
bool EhCreditoBanco(int64_t codigo);

// 2 and 19: 1 (debit); 3 and 5: 2 (credit); 17: 3. Any other code throws std::invalid_argument
// with "Erro no CodPgtoToTipoCartao...código de pagamento inválido.".
int CodPgtoToTipoCartao(int64_t codigo);

}  // namespace qorm::sales
