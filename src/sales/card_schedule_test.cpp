/*
 * Checks how fees round and how due dates fall in calendar and business days, including
 * instalments that chain from the previous due date.
 */
#include "sales/card_schedule.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

Money M(const char* text) { return Money::Parse(text); }

TEST(CardScheduleTest, DebitOnAFriday) {
  const Date sexta{2025, 1, 10};
  // 100 at 2.5% gives a fee of 2.5 and 97.5 net. One calendar day from Friday 10 Jan lands on
  // Saturday 11, while one business day skips the weekend to Monday 13.
  ParcelaCartao p = ParcelaCartaoVista(M("100"), sexta, {M("2.5"), 1, false});
  EXPECT_EQ(p.vencimento, (Date{2025, 1, 11}));
  EXPECT_EQ(p.desconto, M("2.5"));
  EXPECT_EQ(p.recebido, M("97.5"));
  EXPECT_EQ(ParcelaCartaoVista(M("100"), sexta, {M("2.5"), 1, true}).vencimento, (Date{2025, 1, 13}));
  // No days and business days: today when it is one, else the next.
  EXPECT_EQ(ParcelaCartaoVista(M("100"), {2025, 1, 11}, {M("0"), 0, true}).vencimento, (Date{2025, 1, 13}));
}

TEST(CardScheduleTest, FeesRoundPerValue) {
  struct Case { const char* valor; const char* taxa; const char* desconto; };
  for (const Case& c : {Case{"33.33", "3", "1"}, Case{"33.34", "3", "1"}, Case{"10.5", "2.5", "0.26"},
                        Case{"12.5", "1", "0.12"}, Case{"99.99", "0", "0"}}) {
    EXPECT_EQ(TaxaCartao(M(c.valor), M(c.taxa)), M(c.desconto)) << c.valor << " " << c.taxa;
  }
}

// 100 in 3 instalments gives 33.33, 33.33 and 33.34. Each 3% fee rounds to 1, and each due date is
// 30 days after the previous one.
TEST(CardScheduleTest, CreditInstalmentsEveryThirtyDays) {
  auto parcelas = ParcelasCartaoCredito(M("100"), 3, {2025, 1, 10}, {M("3"), 30, false});
  ASSERT_EQ(parcelas.size(), 3u);
  const Date vencimentos[] = {{2025, 2, 9}, {2025, 3, 11}, {2025, 4, 10}};
  const char* valores[] = {"33.33", "33.33", "33.34"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(parcelas[i].vencimento, vencimentos[i]);
    EXPECT_EQ(parcelas[i].valor, M(valores[i]));
    EXPECT_EQ(parcelas[i].desconto, M("1"));
    EXPECT_EQ(parcelas[i].recebido, parcelas[i].valor - M("1"));
  }
}

TEST(CardScheduleTest, BusinessDayInstalmentsCountFromThePreviousDueDate) {
  // 2 business days from Wednesday 23 Dec 2026: Thu 24, (Fri 25 holiday) Mon 28; then Tue 29, Wed 30.
  auto parcelas = ParcelasCartaoCredito(M("10"), 2, {2026, 12, 23}, {M("0"), 2, true});
  ASSERT_EQ(parcelas.size(), 2u);
  EXPECT_EQ(parcelas[0].vencimento, (Date{2026, 12, 28}));
  EXPECT_EQ(parcelas[1].vencimento, (Date{2026, 12, 30}));
  EXPECT_THROW(ParcelasCartaoCredito(M("10"), 0, {2026, 12, 23}, {}), std::invalid_argument);
}

}  // namespace
}  // namespace qorm::sales
