#pragma once
// An exact decimal number: mantissa × 10^-scale. Products, shares and fees of money keep all
// their digits here until ArredondaABNT brings them back to money.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/money.h"

namespace qorm::platform::text {

class ExactDecimal {
 public:
  static constexpr int kMaxScale = 30;

  constexpr ExactDecimal() = default;
  // Throws std::invalid_argument when scale is outside 0..kMaxScale.
  ExactDecimal(__int128 mantissa, int scale);
  static ExactDecimal FromMoney(Money m) { return ExactDecimal(m.units(), 4); }
  static ExactDecimal FromInteger(int64_t whole) { return ExactDecimal(whole, 0); }
  // The double's shortest round-trip decimal form limited to 15 significant digits, as a
  // double prints in the ERP; so 0.1 is 0.1, not 0.1000000000000000055511151231257827.
  static ExactDecimal FromDouble(double value);
  // "-12.345", "1e-3", "+7" (point separator). Throws std::invalid_argument.
  static ExactDecimal Parse(std::string_view text);

  __int128 mantissa() const { return mantissa_; }
  int scale() const { return scale_; }
  int Sign() const { return mantissa_ < 0 ? -1 : (mantissa_ > 0 ? 1 : 0); }
  ExactDecimal Abs() const { return ExactDecimal(mantissa_ < 0 ? -mantissa_ : mantissa_, scale_); }
  // The same value with the given scale; throws std::invalid_argument when digits would be lost
  // and std::overflow_error when it does not fit.
  ExactDecimal WithScale(int scale) const;
  // Without trailing zero decimals.
  ExactDecimal Normalized() const;
  // Exact when the value has at most four decimals; throws std::invalid_argument otherwise
  // and std::overflow_error when out of range.
  Money ToMoney() const;
  // "1234.5" style, point separator, no trailing zeros.
  std::string ToString() const;

  // Arithmetic is exact; results that do not fit throw std::overflow_error.
  ExactDecimal operator+(const ExactDecimal& o) const;
  ExactDecimal operator-(const ExactDecimal& o) const;
  ExactDecimal operator*(const ExactDecimal& o) const;
  ExactDecimal operator-() const { return ExactDecimal(-mantissa_, scale_); }
  std::strong_ordering operator<=>(const ExactDecimal& o) const;
  bool operator==(const ExactDecimal& o) const { return (*this <=> o) == 0; }

 private:
  __int128 mantissa_ = 0;
  int scale_ = 0;
};

// The quotient with `scale` decimals, rounded half away from zero. Eighteen decimals keep every
// digit that rounding money to two or four decimals looks at. Throws std::domain_error on a
// zero divisor, std::overflow_error when the result does not fit.
ExactDecimal Divide(const ExactDecimal& dividend, const ExactDecimal& divisor, int scale = 18);

// Rounds half away from zero to `decimals` (0..kMaxScale), the way printed numbers round.
ExactDecimal RoundHalfAwayFromZero(const ExactDecimal& value, int decimals);

}  // namespace qorm::platform::text
