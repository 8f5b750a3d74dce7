#pragma once
// Dates as clients send them: milliseconds since 1899-12-30 (1.x clients), Unix milliseconds
// or seconds (2.x clients), or a "dd/mm/yyyy [hh:nn[:ss]]" text.

#include <cstdint>
#include <optional>
#include <string_view>

namespace qorm::platform::restdw::wire {

// The received value as milliseconds since 1899-12-30 00:00; nullopt when it is no date.
// Numbers: >= 3e12 or <= 0 are 1899 milliseconds, from 1e11 Unix milliseconds, else Unix seconds.
std::optional<int64_t> WireDateToDelphiMillis(std::string_view text);

}  // namespace qorm::platform::restdw::wire
