/*
 * Checks each of the five card codes against its card type. Codes around them, cash, cheques, 18
 * and 99 among them, must throw the exact invalid_argument message.
 */
#include "sales/payment_kinds.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

TEST(CodPgtoToTipoCartaoTest, CardKindsGiveTheirCardType) {
  struct Case { int64_t codigo; int tipo; };
  for (const Case& c : {Case{2, 1}, Case{19, 1}, Case{3, 2}, Case{5, 2}, Case{17, 3}}) {
    EXPECT_EQ(CodPgtoToTipoCartao(c.codigo), c.tipo) << c.codigo;
  }
}

TEST(CodPgtoToTipoCartaoTest, OtherKindsAreRefused) {
  for (int64_t codigo : {0, 1, 4, 6, 9, 18, 99}) {
    try {
      CodPgtoToTipoCartao(codigo);
      // Reached only when no exception was thrown.
      FAIL() << codigo;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Erro no CodPgtoToTipoCartao...código de pagamento inválido.");
    }
  }
}

}  // namespace
}  // namespace qorm::sales
