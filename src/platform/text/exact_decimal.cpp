/*
 * Implements ExactDecimal as an __int128 mantissa with a decimal scale of 0..kMaxScale. Every
 * mantissa step runs through CheckedMul and CheckedAdd, so results that do not fit throw
 * std::overflow_error instead of wrapping. Addition and comparison first bring both operands to
 * the larger scale with Aligned, and Divide and RoundHalfAwayFromZero share DivideRounded, so both
 * round half away from zero.
 */
#include "platform/text/exact_decimal.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

namespace qorm::platform::text {
namespace {

using Int128 = __int128;

Int128 Pow10(int n) {
  // 10^38 is the largest power of ten an __int128 holds.
  if (n > 38) throw std::overflow_error("decimal value out of range");
  Int128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

Int128 CheckedMul(Int128 a, Int128 b) {
  Int128 r;
  if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error("decimal value out of range");
  return r;
}

Int128 CheckedAdd(Int128 a, Int128 b) {
  Int128 r;
  if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("decimal value out of range");
  return r;
}

Int128 Magnitude(Int128 v) { return v < 0 ? -v : v; }

// Both values brought to the larger scale.
std::pair<Int128, Int128> Aligned(const ExactDecimal& a, const ExactDecimal& b, int* scale) {
  *scale = std::max(a.scale(), b.scale());
  // E.g. 1.5 (15 at scale 1) and 0.25 (25 at scale 2) become 150 and 25 at scale 2.
  return {CheckedMul(a.mantissa(), Pow10(*scale - a.scale())),
          CheckedMul(b.mantissa(), Pow10(*scale - b.scale()))};
}

// n / d rounded half away from zero; d != 0.
Int128 DivideRounded(Int128 n, Int128 d) {
  Int128 q = n / d;
  const Int128 r = Magnitude(n % d);
  // Rounds up in magnitude when 2r >= |d|, written without doubling r; 1/8 at two decimals: n =
  // 100, d = 8, q = 12, r = 4, 8 - 4 = 4, so 13.
  if (r >= Magnitude(d) - r) q += ((n < 0) != (d < 0)) ? -1 : 1;
  return q;
}

}  // namespace

ExactDecimal::ExactDecimal(__int128 mantissa, int scale) : mantissa_(mantissa), scale_(scale) {
  if (scale < 0 || scale > kMaxScale) throw std::invalid_argument("decimal scale out of range");
}

ExactDecimal ExactDecimal::FromDouble(double value) {
  if (value != value || value == std::numeric_limits<double>::infinity() ||
      value == -std::numeric_limits<double>::infinity()) {
    throw std::invalid_argument("not a finite number");
  }
  // Also catches subnormal and tiny values, so 1e-300 yields 0.
  if (value > -1e-16 && value < 1e-16) return ExactDecimal();  // nothing a display shows
  char buf[40];
  // %.14e gives 15 significant digits with an exponent: 0.1 prints as 1.00000000000000e-01, Parse
  // reads mantissa 10^14 at scale 15, and Normalized reduces it to 1 at scale 1.
  std::snprintf(buf, sizeof buf, "%.14e", value);
  return Parse(buf).Normalized();
}

ExactDecimal ExactDecimal::Parse(std::string_view text) {
  auto fail = [&]() -> ExactDecimal {
    throw std::invalid_argument("not a decimal number: \"" + std::string(text) + "\"");
  };
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  Int128 mantissa = 0;
  int scale = 0, digits = 0;
  bool in_fraction = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '.' && !in_fraction) {
      in_fraction = true;
    } else if (c >= '0' && c <= '9') {
      // Integer and fraction digits all go into the mantissa, and scale counts those after the
      // point; very long digit strings throw std::overflow_error.
      mantissa = CheckedAdd(CheckedMul(mantissa, 10), c - '0');
      ++digits;
      if (in_fraction) ++scale;
    } else {
      break;
    }
  }
  if (digits == 0) return fail();
  int exponent = 0;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool exp_negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) exp_negative = text[pos++] == '-';
    int exp_digits = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++exp_digits) {
      exponent = exponent * 10 + (text[pos] - '0');
      // The cap keeps exponent far from int overflow; any larger exponent is rejected.
      if (exponent > 1000) return fail();
    }
    if (exp_digits == 0) return fail();
    if (exp_negative) exponent = -exponent;
  }
  if (pos != text.size()) return fail();
  // A positive exponent moves the point right: 1.5E-3 is 15 at scale 1 + 3 = 4, while 1e3 gives
  // scale -3, turned into 1000 at scale 0.
  scale -= exponent;
  if (scale < 0) {
    mantissa = CheckedMul(mantissa, Pow10(-scale));
    scale = 0;
  }
  // Trailing zeros beyond kMaxScale are dropped because they do not change the value; any other
  // extra decimals throw.
  while (scale > kMaxScale && mantissa % 10 == 0) {
    mantissa /= 10;
    --scale;
  }
  if (scale > kMaxScale) throw std::invalid_argument("too many decimals: \"" + std::string(text) + "\"");
  return ExactDecimal(negative ? -mantissa : mantissa, scale);
}

ExactDecimal ExactDecimal::WithScale(int scale) const {
  if (scale >= scale_) return ExactDecimal(CheckedMul(mantissa_, Pow10(scale - scale_)), scale);
  const Int128 p = Pow10(scale_ - scale);
  // Narrowing succeeds only when the dropped digits are zero: 1.2300 to scale 2 is 1.23, while
  // 1.234 throws.
  if (mantissa_ % p != 0) throw std::invalid_argument("decimal digits would be lost");
  return ExactDecimal(mantissa_ / p, scale);
}

ExactDecimal ExactDecimal::Normalized() const {
  ExactDecimal r = *this;
  while (r.scale_ > 0 && r.mantissa_ % 10 == 0) {
    r.mantissa_ /= 10;
    --r.scale_;
  }
  return r;
}

Money ExactDecimal::ToMoney() const {
  // 1.23450 normalizes to scale 4 and passes; 1.23456 fails.
  if (Normalized().scale_ > 4) throw std::invalid_argument("money holds four decimals at most");
  const Int128 units = WithScale(4).mantissa_;
  if (units > std::numeric_limits<int64_t>::max() || units < std::numeric_limits<int64_t>::min()) {
    throw std::overflow_error("money value out of range");
  }
  return Money::FromUnits(static_cast<int64_t>(units));
}

std::string ExactDecimal::ToString() const {
  const ExactDecimal n = Normalized();
  Int128 m = Magnitude(n.mantissa_);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m != 0);
  // Pads so at least one digit precedes the point: mantissa 5 at scale 3 becomes 0005, then 0.005.
  if (static_cast<int>(digits.size()) <= n.scale_) {
    digits.insert(0, static_cast<size_t>(n.scale_) + 1 - digits.size(), '0');
  }
  if (n.scale_ > 0) digits.insert(digits.size() - static_cast<size_t>(n.scale_), ".");
  return (n.mantissa_ < 0 ? "-" : "") + digits;
}

ExactDecimal ExactDecimal::operator+(const ExactDecimal& o) const {
  int scale;
  auto [a, b] = Aligned(*this, o, &scale);
  return ExactDecimal(CheckedAdd(a, b), scale);
}

ExactDecimal ExactDecimal::operator-(const ExactDecimal& o) const { return *this + (-o); }

ExactDecimal ExactDecimal::operator*(const ExactDecimal& o) const {
  // Normalizing first keeps the summed scale small: 123.45 * 0.0349 is 12345 * 349 at scale 6.
  ExactDecimal a = Normalized(), b = o.Normalized();
  if (a.scale_ + b.scale_ > kMaxScale) throw std::overflow_error("too many decimals in a product");
  return ExactDecimal(CheckedMul(a.mantissa_, b.mantissa_), a.scale_ + b.scale_);
}

std::strong_ordering ExactDecimal::operator<=>(const ExactDecimal& o) const {
  int scale;
  auto [a, b] = Aligned(*this, o, &scale);
  return a <=> b;
}

ExactDecimal Divide(const ExactDecimal& dividend, const ExactDecimal& divisor, int scale) {
  if (divisor.mantissa() == 0) throw std::domain_error("division by zero");
  if (scale < 0 || scale > ExactDecimal::kMaxScale) throw std::invalid_argument("decimal scale out of range");
  // dividend/divisor × 10^scale = (n × 10^(scale - ns + ds)) / d
  const int shift = scale - dividend.scale() + divisor.scale();
  // E.g. 10.5 / 0.25 at scale 0: shift = 0 - 1 + 2 = 1, n = 1050, d = 25, quotient 42. A negative
  // shift scales the divisor instead, so nothing is truncated before DivideRounded.
  Int128 n = dividend.mantissa(), d = divisor.mantissa();
  if (shift >= 0) {
    n = CheckedMul(n, Pow10(shift));
  } else {
    d = CheckedMul(d, Pow10(-shift));
  }
  return ExactDecimal(DivideRounded(n, d), scale);
}

ExactDecimal RoundHalfAwayFromZero(const ExactDecimal& value, int decimals) {
  // A value with no more decimals than asked for is returned as is, not padded.
  if (decimals >= value.scale()) return value;
  if (decimals < 0) throw std::invalid_argument("decimal scale out of range");
  // -2.345 to 2 decimals: -2345 / 10 is -234 with remainder 5, an exact half, so -235.
  return ExactDecimal(DivideRounded(value.mantissa(), Pow10(value.scale() - decimals)), decimals);
}

}  // namespace qorm::platform::text
