#include "sales/business_days.h"

#include <gtest/gtest.h>

namespace qorm::sales {
namespace {

TEST(DataPascoaTest, KnownYears) {
  struct Case { int ano; Date pascoa; };
  for (const Case& c : {Case{2024, {2024, 3, 31}}, Case{2025, {2025, 4, 20}}, Case{2046, {2046, 3, 25}},
                        Case{2062, {2062, 3, 26}}, Case{2019, {2019, 4, 21}}, Case{1981, {1981, 4, 19}},
                        Case{2049, {2049, 4, 18}}, Case{2000, {2000, 4, 23}}}) {
    EXPECT_EQ(DataPascoa(c.ano), c.pascoa) << c.ano;
  }
}

TEST(EhFeriadoTest, FixedAndMovableHolidays) {
  struct Case { Date data; bool feriado; };
  const Case cases[] = {
      {{2025, 1, 1}, true},   {{2025, 4, 21}, true},  {{2025, 5, 1}, true},   {{2025, 9, 7}, true},
      {{2025, 10, 12}, true}, {{2025, 11, 2}, true},  {{2025, 11, 15}, true}, {{2025, 12, 25}, true},
      {{2025, 4, 18}, true},   // Good Friday
      {{2025, 3, 4}, true},    // Carnival Tuesday
      {{2025, 3, 3}, false},   // Carnival Monday is not a national holiday here
      {{2025, 4, 20}, false},  // Easter Sunday itself is a Sunday, not on the list
      {{2025, 6, 19}, false},  // Corpus Christi is not on the list
      {{2025, 12, 24}, false}, {{2025, 11, 20}, false},
      {{2024, 3, 29}, true},  {{2024, 2, 13}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(EhFeriado(c.data), c.feriado) << c.data.ToIso();
}

TEST(EhDiaUtilTest, WeekendsAndHolidaysAreNot) {
  EXPECT_TRUE(EhDiaUtil({2025, 4, 17}));    // Thursday
  EXPECT_FALSE(EhDiaUtil({2025, 4, 18}));   // Good Friday
  EXPECT_FALSE(EhDiaUtil({2025, 4, 19}));   // Saturday
  EXPECT_FALSE(EhDiaUtil({2025, 4, 20}));   // Sunday
  EXPECT_FALSE(EhDiaUtil({2025, 4, 21}));   // Monday, Tiradentes
  EXPECT_TRUE(EhDiaUtil({2025, 4, 22}));
}

TEST(SomaDiasUteisTest, Cases) {
  struct Case { int64_t dias; Date de; Date ate; };
  const Case cases[] = {
      {1, {2026, 12, 24}, {2026, 12, 28}},   // Thursday; 25th holiday, 26-27 weekend
      {0, {2026, 12, 26}, {2026, 12, 28}},   // Saturday -> Monday
      {0, {2026, 12, 23}, {2026, 12, 23}},   // Wednesday stays
      {0, {2026, 12, 25}, {2026, 12, 28}},   // a holiday on Friday
      {1, {2025, 4, 17}, {2025, 4, 22}},     // over Good Friday, the weekend and Tiradentes
      {2, {2025, 4, 16}, {2025, 4, 22}},
      {5, {2025, 1, 3}, {2025, 1, 10}},      // Friday + 5 business days
      {1, {2025, 1, 4}, {2025, 1, 6}},       // from a Saturday, one step lands on Monday
      {30, {2025, 1, 2}, {2025, 2, 13}},
      {-1, {2025, 4, 22}, {2025, 4, 17}},    // backwards
      {-1, {2026, 12, 28}, {2026, 12, 24}},
      {1, {2024, 12, 31}, {2025, 1, 2}},     // over New Year
  };
  for (const Case& c : cases) EXPECT_EQ(SomaDiasUteis(c.dias, c.de), c.ate) << c.dias << " from " << c.de.ToIso();
}

TEST(ProximoDiaUtilTest, BothDirections) {
  EXPECT_EQ(ProximoDiaUtil({2025, 4, 18}, 1), (Date{2025, 4, 22}));
  EXPECT_EQ(ProximoDiaUtil({2025, 4, 21}, -1), (Date{2025, 4, 17}));
  EXPECT_EQ(ProximoDiaUtil({2025, 4, 22}, -1), (Date{2025, 4, 22}));
}

}  // namespace
}  // namespace qorm::sales
