#pragma once
// Delphi FormatDateTime patterns, as the pure-JSON listings take them ("DD/MM/YYYY HH:MM:SS"),
// printed with a Brazilian Windows' settings: "/" and ":" separators, Portuguese names.

#include <string>
#include <string_view>

#include "platform/text/date_time.h"

namespace qorm::platform::dataset {

// Which part of a pattern to print: a date-only column prints the pattern's date part,
// a time-only column its time part.
enum class DatePart { kAll, kDateOnly, kTimeOnly };

// Letters are case-insensitive: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after
// an h), yy yyyy, h hh, n nn, s ss, z zzz, am/pm a/p ampm, c, t, tt; "/" and ":" are the
// separators; '...' and "..." are literal; any other character prints as is.
std::string FormatDelphiDateTime(std::string_view pattern, const text::DateTime& value,
                                 DatePart part = DatePart::kAll);

}  // namespace qorm::platform::dataset
