/*
 * Reads numbers written the Brazilian way, with a comma as the decimal mark, into exact decimals
 * and Money, and writes them back with dots between thousands. StrParaDecimal filters the text and
 * builds a mantissa and a scale. StrParaValor rounds that result to four decimals by the ABNT
 * rule. FormatDecimalBR instead rounds half away from zero before formatting.
 */
#include "platform/text/brazilian_number.h"

#include <stdexcept>
#include <string>

#include "platform/text/abnt_rounding.h"

namespace qorm::platform::text {
namespace {

// Fraction digits beyond these cannot change ArredondaABNT to four decimals (it looks nine
// digits below the kept place, and one more decides how those nine round).
constexpr int kFractionDigitsKept = 14;
// Whole digits of the largest money value.
constexpr int kWholeDigitsMax = 15;

[[noreturn]] void Invalid(std::string_view original) {
  throw std::invalid_argument("'" + std::string(original) + "' não é um valor numérico válido");
}

std::string GroupThousands(const std::string& whole) {
  std::string out;
  const size_t n = whole.size();
  for (size_t i = 0; i < n; ++i) {
    // A dot goes before each position whose remaining digit count is a multiple of three, so
    // "1234567" gives "1.234.567".
    if (i > 0 && (n - i) % 3 == 0) out += '.';
    out += whole[i];
  }
  return out;
}

}  // namespace

ExactDecimal StrParaDecimal(std::string_view text) {
  std::string kept;
  for (char c : text) {
    // Every other character is dropped, so dots, spaces and currency signs vanish. "R$ 1.234,56"
    // keeps "1234,56", which becomes mantissa 123456 with scale 2.
    if ((c >= '0' && c <= '9') || c == ',' || c == '-') kept += c;
  }
  if (kept.empty()) return ExactDecimal();
  size_t pos = 0;
  const bool negative = kept[0] == '-';
  if (negative) ++pos;
  __int128 mantissa = 0;
  int whole_digits = 0, fraction_digits = 0;
  bool in_fraction = false, any_digit = false;
  for (; pos < kept.size(); ++pos) {
    const char c = kept[pos];
    if (c == ',') {
      if (in_fraction) Invalid(text);
      in_fraction = true;
      continue;
    }
    // A '-' is accepted only as the first kept character, and a second comma is rejected in the
    // same way.
    if (c == '-') Invalid(text);
    any_digit = true;
    if (!in_fraction) {
      // Leading zeros do not count toward the fifteen whole digits.
      if (mantissa == 0 && c == '0') continue;  // leading zeros
      if (++whole_digits > kWholeDigitsMax) {
        throw std::invalid_argument("'" + std::string(text) + "' está fora da faixa de valores");
      }
      mantissa = mantissa * 10 + (c - '0');
    } else if (fraction_digits < kFractionDigitsKept) {
      mantissa = mantissa * 10 + (c - '0');
      ++fraction_digits;
    }
  }
  if (!any_digit) Invalid(text);
  return ExactDecimal(negative ? -mantissa : mantissa, fraction_digits);
}

Money StrParaValor(std::string_view text) {
  const ExactDecimal value = StrParaDecimal(text);
  try {
    return ArredondaABNT(4, value);
  } catch (const std::overflow_error&) {
    throw std::invalid_argument("'" + std::string(text) + "' está fora da faixa de valores");
  }
}

std::string FormatDecimalBR(const ExactDecimal& value, int decimals) {
  if (decimals < 0) throw std::invalid_argument("negative number of decimals");
  const ExactDecimal rounded = RoundHalfAwayFromZero(value, decimals).WithScale(decimals);
  std::string digits = rounded.Abs().ToString();  // point form, maybe shortened
  const size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  // ToString may drop trailing zeros, so the fraction is padded back to exactly `decimals` digits.
  fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
  std::string out = rounded.Sign() < 0 ? "-" : "";
  out += GroupThousands(whole);
  if (decimals > 0) out += "," + fraction;
  return out;
}

std::string FormatValorBR(Money value, int decimals) {
  return FormatDecimalBR(ExactDecimal::FromMoney(value), decimals);
}

}  // namespace qorm::platform::text
