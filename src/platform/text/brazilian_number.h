#pragma once
// Numbers in Brazilian notation: "." groups thousands, "," separates the decimals.

#include <string>
#include <string_view>

#include "platform/text/exact_decimal.h"
#include "platform/text/money.h"

namespace qorm::platform::text {

// Reads a number typed by a user or sent by a client: every "." is dropped, then every character
// but ",", "-" and the digits; nothing left reads as 0. "1.234,56" -> 1234.56, "R$ -7,5" -> -7.5.
// Digits beyond the fourth decimal are rounded with ArredondaABNT. Throws std::invalid_argument
// when what is left is not a number (two commas, a "-" that is not in front).
Money StrParaValor(std::string_view text);
// The same reading without the rounding, for quantities or rates with more decimals.
ExactDecimal StrParaDecimal(std::string_view text);

// "1.234,56": thousands grouped, exactly `decimals` decimals (0..ExactDecimal::kMaxScale), rounded
// half away from zero as printed numbers are. Round money with ArredondaABNT first.
std::string FormatValorBR(Money value, int decimals = 2);
std::string FormatDecimalBR(const ExactDecimal& value, int decimals);

}  // namespace qorm::platform::text
