/*
 * Converts calendar dates to and from day serials counted from 1899-12-30, and date-times to and
 * from milliseconds since that midnight, formats them as ISO and Brazilian text, parses dd/mm/yyyy
 * and serves the program's clock. Date::ToSerial and FromSerial shift the Unix-based day counts of
 * DaysFromCivil and CivilFromDays by kUnixEpochSerial; DayOfWeek, AddDays and the millisecond
 * encoding build on them. Clock state is an optional fixed time guarded by a mutex, and while it
 * is set Now returns it instead of the system time.
 */
#include "platform/text/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace qorm::platform::text {
namespace {

// Days between 1970-01-01 and 1899-12-30.
constexpr int64_t kUnixEpochSerial = 25569;
constexpr int64_t kMillisPerDay = 86'400'000;

// Rounds toward negative infinity where / truncates: FloorDiv(-1, 400) is -1, not 0, so years and
// millisecond counts before the epochs fall into the right era or day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Proleptic Gregorian day count from 1970-01-01 (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March so the leap day ends the year: January and February belong to the year
  // before.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year; for May, (153 * 2 + 2) / 5 = 61, the 31 days of March plus the 30
  // of April.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 Gregorian years and 719468 the days from 0000-03-01 to
  // 1970-01-01.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

Date CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Year of the era, 0..399, after taking out the leap days counted so far in the era.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Months 1 and 2 belong to the civil year after the March-based one.
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  return Date{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string Format(const char* fmt, int a, int b, int c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

std::mutex clock_mutex;
std::optional<DateTime> fixed_now;

}  // namespace

int64_t Date::ToSerial() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochSerial;
}

Date Date::FromSerial(int64_t serial) { return CivilFromDays(serial - kUnixEpochSerial); }

int Date::DayOfWeek() const {
  // Serial 0 (1899-12-30) was a Saturday.
  const int64_t r = (ToSerial() + 6) % 7;
  // % keeps the dividend's sign, so serials below -6 can give a negative remainder; serial -7
  // gives -1, corrected to 6, a Saturday.
  return static_cast<int>(r < 0 ? r + 7 : r);
}

bool Date::IsValid() const {
  // Short-circuiting keeps DaysInMonth from indexing its table with a month outside 1..12.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

std::string Date::ToIso() const { return Format("%04d-%02d-%02d", year, month, day); }

std::string Time::ToIso() const {
  std::string s = Format("%02d:%02d:%02d", hour, minute, second);
  if (fraction != 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%04d", fraction);
    s += buf;
  }
  return s;
}

std::string DateTime::ToIso() const {
  return date.ToIso() + "T" + Format("%02d:%02d:%02d", time.hour, time.minute, time.second);
}

int64_t ToDelphiMillis(const DateTime& dt) {
  // The fraction is in ten-thousandths, so dividing by 10 drops its last digit: 1234 becomes 123
  // ms.
  const int64_t ms_of_day =
      ((static_cast<int64_t>(dt.time.hour) * 60 + dt.time.minute) * 60 + dt.time.second) * 1000 +
      dt.time.fraction / 10;
  return dt.date.ToSerial() * kMillisPerDay + ms_of_day;
}

DateTime FromDelphiMillis(int64_t ms) {
  // Floor division keeps rest in 0..86399999 for negative counts: -21600000 gives day -1 and
  // 18:00:00.
  const int64_t days = FloorDiv(ms, kMillisPerDay);
  int64_t rest = ms - days * kMillisPerDay;
  DateTime dt;
  dt.date = Date::FromSerial(days);
  dt.time.fraction = static_cast<int>(rest % 1000) * 10;
  rest /= 1000;
  dt.time.second = static_cast<int>(rest % 60);
  rest /= 60;
  dt.time.minute = static_cast<int>(rest % 60);
  dt.time.hour = static_cast<int>(rest / 60);
  return dt;
}

std::string FormatDateBR(const Date& d) { return Format("%02d/%02d/%04d", d.day, d.month, d.year); }

std::string FormatDateTimeBR(const DateTime& dt) {
  return FormatDateBR(dt.date) + " " +
         Format("%02d:%02d:%02d", dt.time.hour, dt.time.minute, dt.time.second);
}

Date ParseDateBR(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int lengths[3] = {0, 0, 0};
  int index = 0;
  for (char c : text) {
    if (c == '/') {
      // A third slash sets index to 3, which fails the shape check below.
      if (++index > 2) break;
    } else if (c >= '0' && c <= '9' && lengths[index] < 4) {
      parts[index] = parts[index] * 10 + (c - '0');
      ++lengths[index];
    } else {
      index = 3;  // anything else makes the text invalid
      break;
    }
  }
  // Day and month need one or two digits and the year exactly four, so 17/05/24 and 117/05/2024
  // fail here.
  const bool shape_ok = index == 2 && lengths[0] >= 1 && lengths[0] <= 2 && lengths[1] >= 1 &&
                        lengths[1] <= 2 && lengths[2] == 4;
  Date d{parts[2], parts[1], parts[0]};
  if (!shape_ok || !d.IsValid()) {
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a valid date (dd/mm/yyyy)");
  }
  return d;
}

DateTime Clock::Now() {
  {
    std::lock_guard lock(clock_mutex);
    if (fixed_now) return *fixed_now;
  }
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Microseconds past the whole second; to_time_t may round rather than truncate, which can make
  // this negative, and the clamp below then uses 0.
  const auto sub = std::chrono::duration_cast<std::chrono::microseconds>(
                       now - std::chrono::system_clock::from_time_t(seconds)).count();
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime dt;
  dt.date = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  // tm_sec can be 60 on a leap second; microseconds / 100 gives ten-thousandths.
  dt.time = Time{local.tm_hour, local.tm_min, local.tm_sec < 60 ? local.tm_sec : 59,
                 static_cast<int>((sub < 0 ? 0 : sub) / 100)};
  return dt;
}

void Clock::SetFixed(const DateTime& now) {
  std::lock_guard lock(clock_mutex);
  fixed_now = now;
}

void Clock::Reset() {
  std::lock_guard lock(clock_mutex);
  fixed_now.reset();
}

}  // namespace qorm::platform::text
