#pragma once
// Calendar values without time zone, as the ERP stores them (local time of the shop).

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorm::platform::text {

struct Date {
  int year = 1899, month = 12, day = 30;
  auto operator<=>(const Date&) const = default;
  // Days since 1899-12-30 (the Delphi epoch); negative before.
  int64_t ToSerial() const;
  static Date FromSerial(int64_t serial);
  Date AddDays(int64_t days) const { return FromSerial(ToSerial() + days); }
  int DayOfWeek() const;  // 0 = Sunday ... 6 = Saturday
  bool IsValid() const;
  std::string ToIso() const;  // "2024-05-17"
};

struct Time {
  int hour = 0, minute = 0, second = 0;
  int fraction = 0;  // ten-thousandths of a second, as Firebird keeps them
  auto operator<=>(const Time&) const = default;
  std::string ToIso() const;  // "13:45:07" (+ ".1234" when the fraction is not zero)
};

struct DateTime {
  Date date;
  Time time;
  auto operator<=>(const DateTime&) const = default;
  std::string ToIso() const;  // "2024-05-17T13:45:07"
};

// Milliseconds since 1899-12-30 00:00 (Delphi TDateTime scaled), as REST Dataware 1.x dates travel.
int64_t ToDelphiMillis(const DateTime& dt);
DateTime FromDelphiMillis(int64_t ms);

// Brazilian formats: "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss".
std::string FormatDateBR(const Date& d);
std::string FormatDateTimeBR(const DateTime& dt);
// Parses "dd/mm/yyyy" (also "d/m/yyyy"); throws std::invalid_argument.
Date ParseDateBR(std::string_view text);

// The one clock of the program. Tests may fix it; nothing else reads the system clock.
class Clock {
 public:
  static DateTime Now();          // local time
  static Date Today() { return Now().date; }
  static void SetFixed(const DateTime& now);
  static void Reset();            // back to the system clock
};

}  // namespace qorm::platform::text
