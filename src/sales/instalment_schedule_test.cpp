/*
 * Covers month stepping with end-of-month clamping, parsing of the offset text and its errors, and
 * instalment values with the remainder on the last. It also covers due-date schedules for each
 * offset form and the schedule text.
 */
#include "sales/instalment_schedule.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

Money M(const char* text) { return Money::Parse(text); }

TEST(UmMesDepoisTest, KeepsTheDayOrFallsBackToTheLastDay) {
  struct Case { Date de, ate; };
  // 2100 is divisible by 100 but not by 400, so it is not a leap year and 29 January clamps to 28
  // February.
  for (const Case& c : {Case{{2025, 1, 31}, {2025, 2, 28}}, Case{{2024, 1, 31}, {2024, 2, 29}},
                        Case{{2025, 3, 31}, {2025, 4, 30}}, Case{{2025, 12, 15}, {2026, 1, 15}},
                        Case{{2100, 1, 29}, {2100, 2, 28}}}) {
    EXPECT_EQ(UmMesDepois(c.de), c.ate) << c.de.ToIso();
  }
}

TEST(LeDiasParcelamentoTest, OffsetsAndErrors) {
  EXPECT_EQ(LeDiasParcelamento("30/60/90"), (std::vector<int64_t>{30, 60, 90}));
  EXPECT_EQ(LeDiasParcelamento("30/60/"), (std::vector<int64_t>{30, 60}));
  EXPECT_EQ(LeDiasParcelamento("1"), (std::vector<int64_t>{1}));
  EXPECT_EQ(LeDiasParcelamento(" 15 / 45"), (std::vector<int64_t>{15, 45}));
  // Empty pieces, a comma decimal and an empty text all throw; "30/60//" loses only its last slash
  // and keeps an empty piece.
  for (const char* bad : {"", "/", "30//60", "30/abc", "30/60//", "2,5"}) {
    EXPECT_THROW(LeDiasParcelamento(bad), std::invalid_argument) << bad;
  }
  try {
    LeDiasParcelamento("30/x");
  } catch (const std::invalid_argument& e) {
    // The message quotes the piece that failed, not the whole text.
    EXPECT_STREQ(e.what(), "'x' não é um número inteiro válido");
  }
}

TEST(ValoresParcelasTest, TheLastInstalmentTakesTheRest) {
  struct Case { const char* total; int64_t n; std::vector<const char*> valores; };
  // 2000.01 / 2 = 1000.005 rounds to the even 1000.00, leaving 1000.01 for the last instalment.
  const Case cases[] = {
      {"100", 3, {"33.33", "33.33", "33.34"}},
      {"2000.01", 2, {"1000", "1000.01"}},
      {"10", 4, {"2.5", "2.5", "2.5", "2.5"}},
      {"0.05", 2, {"0.02", "0.03"}},       // 0.025 rounds to the even 0.02
      {"0.07", 2, {"0.04", "0.03"}},       // 0.035 rounds to the even 0.04
      {"1", 1, {"1"}},
      {"100", 6, {"16.67", "16.67", "16.67", "16.67", "16.67", "16.65"}},
  };
  for (const Case& c : cases) {
    std::vector<Money> esperado;
    for (const char* v : c.valores) esperado.push_back(M(v));
    EXPECT_EQ(ValoresParcelas(M(c.total), c.n), esperado) << c.total << " / " << c.n;
  }
  EXPECT_THROW(ValoresParcelas(M("10"), 0), std::invalid_argument);
  EXPECT_THROW(ValoresParcelas(M("10"), -2), std::invalid_argument);
}

TEST(VencimentosParcelasTest, Schedules) {
  struct Case { Date hoje; const char* dias; int64_t n; std::vector<Date> vencimentos; };
  // With "30/45", the third to fifth dates repeat the last interval of 15 days. "0/30" puts the
  // first instalment on `hoje` itself, and offsets beyond the instalment count go unused.
  const Case cases[] = {
      {{2025, 1, 10}, "30/60/90", 3, {{2025, 2, 9}, {2025, 3, 11}, {2025, 4, 10}}},
      {{2025, 1, 10}, "30", 3, {{2025, 2, 9}, {2025, 3, 11}, {2025, 4, 10}}},
      {{2025, 1, 31}, "1", 3, {{2025, 2, 28}, {2025, 3, 28}, {2025, 4, 28}}},
      {{2025, 1, 10}, "30/45", 5,
       {{2025, 2, 9}, {2025, 2, 24}, {2025, 3, 11}, {2025, 3, 26}, {2025, 4, 10}}},
      {{2025, 1, 10}, "30/60/", 3, {{2025, 2, 9}, {2025, 3, 11}, {2025, 4, 10}}},
      {{2025, 1, 10}, "0/30", 2, {{2025, 1, 10}, {2025, 2, 9}}},
      {{2025, 1, 10}, "30/60/90", 2, {{2025, 2, 9}, {2025, 3, 11}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VencimentosParcelas(c.hoje, LeDiasParcelamento(c.dias), c.n), c.vencimentos) << c.dias;
  }
}

TEST(TextoVencimentosParcelasTest, DateDashValueJoinedBySemicolons) {
  // Dates are 30 and 60 days after 11 January 2025; the value uses a dot for thousands and a comma
  // for decimals.
  auto parcelas = ParcelasAPrazo(M("2000.01"), 2, {2025, 1, 11}, "30/60");
  EXPECT_EQ(TextoVencimentosParcelas(parcelas), "10/02/2025 - 1.000,00;12/03/2025 - 1.000,01");
  // Offset 1 is monthly, so the single instalment falls on 11 February.
  EXPECT_EQ(TextoVencimentosParcelas(ParcelasAPrazo(M("0.5"), 1, {2025, 1, 11}, "1")), "11/02/2025 - 0,50");
  EXPECT_EQ(TextoVencimentosParcelas({}), "");
}

}  // namespace
}  // namespace qorm::sales
