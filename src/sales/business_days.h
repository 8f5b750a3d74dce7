#pragma once
// The business-day calendar of card due dates: Monday to Friday except the national holidays
// (fixed dates, Good Friday and Carnival Tuesday).

#include <cstdint>

#include "platform/text/date_time.h"

namespace qorm::sales {

using platform::text::Date;

// Easter Sunday by Gauss's rule (valid for 1900 to 2099).
Date DataPascoa(int ano);
// 1 Jan, 21 Apr, 1 May, 7 Sep, 12 Oct, 2 Nov, 15 Nov, 25 Dec, Good Friday, Carnival Tuesday.
bool EhFeriado(const Date& data);
bool EhDiaUtil(const Date& data);
// The date itself when it is a business day, otherwise the next one in `direcao` (+1 or -1).
Date ProximoDiaUtil(Date data, int direcao);
// Counts `dias` business days from `data` (backwards when negative); 0 gives the date itself
// when it is a business day, else the next one.
Date SomaDiasUteis(int64_t dias, Date data);

}  // namespace qorm::sales
