/*
 * Builds a business-day calendar. DataPascoa computes Easter, EhFeriado checks the fixed dates and
 * the two holidays tied to Easter, and EhDiaUtil also excludes day-of-week values 0 and 6.
 * ProximoDiaUtil and SomaDiasUteis step one day at a time until they land on a business day.
 */
#include "sales/business_days.h"

namespace qorm::sales {

Date DataPascoa(int ano) {
  const int a = ano % 19, b = ano % 4, c = ano % 7;
  const int d = (19 * a + 24) % 30;
  const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
  // Example for 2025: a=11, b=1, c=2, d=23, e=6, so Easter is 22 March plus 29 days, which is 20
  // April.
  Date pascoa = Date{ano, 3, 22}.AddDays(d + e);
  if (pascoa == Date{ano, 4, 26}) return Date{ano, 4, 19};
  if (pascoa == Date{ano, 4, 25} && d == 28 && e == 6 && a > 10) return Date{ano, 4, 18};
  return pascoa;
}

bool EhFeriado(const Date& data) {
  struct DiaMes { int dia, mes; };
  static constexpr DiaMes kFixos[] = {{1, 1}, {21, 4}, {1, 5}, {7, 9}, {12, 10}, {2, 11}, {15, 11}, {25, 12}};
  for (const DiaMes& f : kFixos) {
    if (data.day == f.dia && data.month == f.mes) return true;
  }
  const Date pascoa = DataPascoa(data.year);
  // Good Friday is two days before Easter and Carnival Tuesday 47 days before: 18 April and 4
  // March in 2025.
  return data == pascoa.AddDays(-2) || data == pascoa.AddDays(-47);
}

bool EhDiaUtil(const Date& data) {
  const int dia_semana = data.DayOfWeek();
  return dia_semana != 0 && dia_semana != 6 && !EhFeriado(data);
}

Date ProximoDiaUtil(Date data, int direcao) {
  while (!EhDiaUtil(data)) data = data.AddDays(direcao);
  return data;
}

Date SomaDiasUteis(int64_t dias, Date data) {
  const int direcao = dias < 0 ? -1 : 1;
  if (dias == 0) return ProximoDiaUtil(data, 1);
  // Each step moves one day, then slides past non-business days in the same direction. From
  // Thursday 2025-04-17, one step passes the holiday, the weekend and the Monday holiday to reach
  // 22 April.
  for (int64_t i = 0; i < (dias < 0 ? -dias : dias); ++i) data = ProximoDiaUtil(data.AddDays(direcao), direcao);
  return data;
}

}  // namespace qorm::sales
