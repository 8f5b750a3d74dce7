#include "platform/text/abnt_rounding.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace qorm::platform::text {
namespace {

using Int128 = __int128;

// Digits below the rounding place that the rule looks at; deeper ones are representation
// noise and are first rounded away (half up), as the rule prescribes.
constexpr int kSignificantTail = 9;

Int128 Pow10(int n) {
  Int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

ExactDecimal ArredondaABNTExato(int decimals, const ExactDecimal& value) {
  if (decimals > ExactDecimal::kMaxScale - kSignificantTail) {
    throw std::invalid_argument("too many decimals to round to");
  }
  if (value.scale() <= decimals) return value;
  Int128 magnitude = value.mantissa() < 0 ? -value.mantissa() : value.mantissa();
  int drop = value.scale() - decimals;  // digits below the last kept digit
  if (drop > 38) {
    return ExactDecimal(0, decimals < 0 ? 0 : decimals);  // every digit is below the tail
  }
  if (drop > kSignificantTail) {
    const Int128 p = Pow10(drop - kSignificantTail);
    magnitude = magnitude / p + (magnitude % p >= p / 2 ? 1 : 0);
    drop = kSignificantTail;
  }
  const Int128 unit = Pow10(drop);
  Int128 kept = magnitude / unit;
  const int64_t rest = static_cast<int64_t>(magnitude % unit);
  // The two digits after the last kept one, 0..99.
  const int64_t first_two = drop >= 2 ? rest / static_cast<int64_t>(Pow10(drop - 2)) : rest * 10;
  if (first_two > 50) {
    ++kept;
  } else if (first_two == 50) {
    if (kept % 2 != 0) {
      ++kept;
    } else {
      // Digits after the 5, as a fraction of one unit in its place, must exceed 0.00001.
      const int64_t tail_digits = drop - 1;
      const int64_t tail = rest % static_cast<int64_t>(Pow10(static_cast<int>(tail_digits)));
      if (static_cast<Int128>(tail) * 100000 > Pow10(static_cast<int>(tail_digits))) ++kept;
    }
  }
  if (value.mantissa() < 0) kept = -kept;
  if (decimals >= 0) return ExactDecimal(kept, decimals);
  Int128 scaled;
  if (__builtin_mul_overflow(kept, Pow10(-decimals), &scaled)) {
    throw std::overflow_error("decimal value out of range");
  }
  return ExactDecimal(scaled, 0);
}

Money ArredondaABNT(int decimals, Money value) {
  if (decimals >= 4) return value;
  return ArredondaABNTExato(decimals, ExactDecimal::FromMoney(value)).ToMoney();
}

Money ArredondaABNT(int decimals, const ExactDecimal& value) {
  if (decimals > 4) throw std::invalid_argument("money holds four decimals at most");
  return ArredondaABNTExato(decimals, value).ToMoney();
}

Money ArredondaABNT(int decimals, long double value) {
  if (decimals > 4) throw std::invalid_argument("money holds four decimals at most");
  if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
  if (std::fabs(value) < 1e-15L) return Money();  // below every digit the rule looks at
  // Eighteen significant digits: all a long double holds; the rule then rounds the noise away.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.17Le", value);
  return ArredondaABNT(decimals, ExactDecimal::Parse(buf));
}

}  // namespace qorm::platform::text
