#pragma once
// Fixed-point money: a signed count of ten-thousandths (four decimals), as the ERP's
// NUMERIC(18,4) columns hold it. Never a double.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorm::platform::text {

class Money {
 public:
  static constexpr int64_t kScale = 10000;

  constexpr Money() = default;
  static constexpr Money FromUnits(int64_t units) { Money m; m.units_ = units; return m; }
  static constexpr Money FromInteger(int64_t whole) { return FromUnits(whole * kScale); }
  // Parses "1234.5678", "-0.5", "12" (point as decimal separator, no thousands).
  // More than four decimals are rounded half away from zero. Throws std::invalid_argument.
  static Money Parse(std::string_view text);

  constexpr int64_t units() const { return units_; }
  // "1234.5000" style: always four decimals, point separator.
  std::string ToString() const;
  // Shortest text with the point separator: "1234.5", "12", "-0.01".
  std::string ToPlainString() const;
  double ToDouble() const { return static_cast<double>(units_) / kScale; }

  constexpr Money operator+(Money o) const { return FromUnits(units_ + o.units_); }
  constexpr Money operator-(Money o) const { return FromUnits(units_ - o.units_); }
  constexpr Money operator-() const { return FromUnits(-units_); }
  Money& operator+=(Money o) { units_ += o.units_; return *this; }
  Money& operator-=(Money o) { units_ -= o.units_; return *this; }
  constexpr auto operator<=>(const Money&) const = default;

 private:
  int64_t units_ = 0;
};

}  // namespace qorm::platform::text
