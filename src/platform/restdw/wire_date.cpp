/*
 * Turns a date value received from a client into milliseconds since 1899-12-30. Text containing
 * '/' is split at its first space into a Brazilian date, converted through its day serial, plus an
 * optional time of day. Anything else must be a plain integer, and its magnitude chooses between
 * 1899 milliseconds, Unix milliseconds and Unix seconds. Every rejected input gives nullopt
 * instead of an exception.
 */
#include "platform/restdw/wire_date.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "platform/restdw/wire_text.h"
#include "platform/text/date_time.h"

namespace qorm::platform::restdw::wire {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int64_t kUnixEpochDelphiDays = 25'569;  // 1970-01-01 counted from 1899-12-30
constexpr int64_t kDelphiMillisFloor = 3'000'000'000'000;
constexpr int64_t kUnixMillisFloor = 100'000'000'000;

std::optional<int64_t> ParseInt(std::string_view s) {
  int64_t v = 0;
  const auto* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  // from_chars stops at the first non-digit, so the ptr check rejects trailing text, and empty
  // text is rejected as well.
  if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
  return v;
}

// "hh:nn[:ss]" -> milliseconds of the day.
std::optional<int64_t> ParseTimeOfDay(std::string_view s) {
  int64_t parts[3] = {0, 0, 0};
  int n = 0;
  while (!s.empty() && n < 3) {
    const size_t colon = s.find(':');
    auto v = ParseInt(s.substr(0, colon));
    if (!v) return std::nullopt;
    parts[n++] = *v;
    if (colon == std::string_view::npos) break;
    s.remove_prefix(colon + 1);
  }
  // At least hours and minutes are required, so "12" alone fails, and "25:00" fails the hour
  // limit.
  if (n < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000;
}

}  // namespace

std::optional<int64_t> WireDateToDelphiMillis(std::string_view text) {
  text = Trim(text);
  if (text.find('/') != std::string_view::npos) {
    const size_t space = text.find(' ');
    text::Date date;
    try {
      date = text::ParseDateBR(text.substr(0, space));
    } catch (const std::invalid_argument&) {
      return std::nullopt;
    }
    int64_t ms = date.ToSerial() * kMsPerDay;
    if (space != std::string_view::npos) {
      auto tod = ParseTimeOfDay(Trim(text.substr(space + 1)));
      if (!tod) return std::nullopt;
      ms += *tod;
    }
    return ms;
  }
  auto n = ParseInt(text);
  if (!n) return std::nullopt;
  if (*n >= kDelphiMillisFloor || *n <= 0) return *n;
  const int64_t unix_ms = *n >= kUnixMillisFloor ? *n : *n * 1000;
  // Example: 1715947200 is below 1e11, so it is read as seconds. 1715947200000 plus 25569 days of
  // 86400000 ms gives 3925108800000.
  return unix_ms + kUnixEpochDelphiDays * kMsPerDay;
}

}  // namespace qorm::platform::restdw::wire
