#pragma once
// Rounding by the ABNT NBR 5891 rule, the rounding of every money result (subtotals,
// instalments, fees, commissions, discount shares, taxes) to two decimals.

#include "platform/text/exact_decimal.h"
#include "platform/text/money.h"

namespace qorm::platform::text {

// `decimals` may be negative: -1 rounds to tens, -2 to hundreds. A value that already has no
// more than `decimals` decimals comes back unchanged.
Money ArredondaABNT(int decimals, Money value);
// For intermediate values with more than four decimals (products, quotients). `decimals` must be
// at most 4; throws std::invalid_argument otherwise and std::overflow_error when out of range.
Money ArredondaABNT(int decimals, const ExactDecimal& value);
// For values that arrive as floating point (as the ERP computes some of them).
Money ArredondaABNT(int decimals, long double value);

// The general form, for any number of decimals up to ExactDecimal::kMaxScale - 9.
ExactDecimal ArredondaABNTExato(int decimals, const ExactDecimal& value);

}  // namespace qorm::platform::text
