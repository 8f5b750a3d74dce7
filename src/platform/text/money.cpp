/*
 * Parses and prints Money, a signed count of ten-thousandths, without going through floating
 * point. Parse reads the whole part and up to five decimals, rounds on the fifth and rejects
 * anything past the int64 range; ToString always prints four decimals and ToPlainString trims its
 * trailing zeros.
 */
#include "platform/text/money.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace qorm::platform::text {
namespace {

std::string Describe(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Magnitude as unsigned so that the most negative count still prints.
uint64_t Magnitude(int64_t units) {
  // Negating INT64_MIN in int64 overflows; unsigned subtraction gives 2^63.
  return units < 0 ? uint64_t{0} - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
}

}  // namespace

Money Money::Parse(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t whole = 0;
  int digits = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
    whole = whole * 10 + static_cast<uint64_t>(text[pos] - '0');
    // Checked on each digit, so whole * kScale later fits and 99999999999999999999 fails early.
    if (whole > kMax / kScale) throw std::invalid_argument("money value out of range: " + Describe(text));
  }
  uint64_t fraction = 0;
  int fraction_digits = 0;
  bool round_up = false;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
      const int d = text[pos] - '0';
      if (fraction_digits < 4) {
        fraction = fraction * 10 + static_cast<uint64_t>(d);
        ++fraction_digits;
      } else if (fraction_digits == 4) {
        round_up = d >= 5;  // half away from zero: only the fifth decimal decides
        ++fraction_digits;
      }
    }
  }
  // digits counts both parts, so .25 and 7. pass but . and - fail.
  if (digits == 0 || pos != text.size()) {
    throw std::invalid_argument("not a decimal number: " + Describe(text));
  }
  for (int i = fraction_digits; i < 4; ++i) fraction *= 10;
  // E.g. 1.99995: 10000 + 9999 + 1 = 20000.
  uint64_t units = whole * kScale + fraction + (round_up ? 1 : 0);
  if (units > kMax) throw std::invalid_argument("money value out of range: " + Describe(text));
  const int64_t signed_units = static_cast<int64_t>(units);
  return FromUnits(negative ? -signed_units : signed_units);
}

std::string Money::ToString() const {
  const uint64_t m = Magnitude(units_);
  std::string frac = std::to_string(m % kScale);
  // For -100 units, 100 becomes 0100, giving -0.0100.
  frac.insert(0, 4 - frac.size(), '0');
  return (units_ < 0 ? "-" : "") + std::to_string(m / kScale) + "." + frac;
}

std::string Money::ToPlainString() const {
  // ToString always contains a point, so trimming zeros stops there at worst: 12.0000 becomes 12.
  std::string s = ToString();
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

}  // namespace qorm::platform::text
