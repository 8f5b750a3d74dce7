#pragma once
// The instalments of a term payment (post-dated cheques, other term payments): values, due dates
// from the payment's day offsets, and the schedule text kept on the payment row.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/date_time.h"
#include "platform/text/money.h"

namespace qorm::sales {

using platform::text::Date;
using platform::text::Money;

// One calendar month later, on the same day or on the month's last day when that day is missing.
Date UmMesDepois(const Date& data);

// The offsets of DIASPARCELAM ("30/60/90"; one trailing "/" is ignored). Throws
// std::invalid_argument naming the entry when the text is empty or an entry is not a whole number.
std::vector<int64_t> LeDiasParcelamento(std::string_view dias_parcelam);

// `total` / `parcelas` rounded to two decimals by ArredondaABNT; the last instalment takes what
// the others left. Throws std::invalid_argument when `parcelas` is below 1.
std::vector<Money> ValoresParcelas(Money total, int64_t parcelas);

// Due dates of `parcelas` instalments from `hoje`. A single offset 1 means monthly instalments;
// a single other offset repeats; with several, instalment p+1 falls d[p] days after today until
// the offsets run out, and then the last interval repeats.
std::vector<Date> VencimentosParcelas(const Date& hoje, const std::vector<int64_t>& dias, int64_t parcelas);

struct Parcela {
  Date vencimento;
  Money valor;
};

// Values and due dates together, as the receivables are made.
std::vector<Parcela> ParcelasAPrazo(Money total, int64_t parcelas, const Date& hoje, std::string_view dias_parcelam);

// "dd/mm/yyyy - 1.234,56" per instalment, joined by ";".
std::string TextoVencimentosParcelas(const std::vector<Parcela>& parcelas);

}  // namespace qorm::sales
