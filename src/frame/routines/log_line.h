#pragma once
// One line on stderr, written at once so lines of concurrent threads do not mix.

#include <string>
#include <string_view>

namespace qorm::frame::routines {

// Line breaks inside the text become " | " and tabs become spaces.
std::string OneLine(std::string_view text);
void LogLine(std::string_view text);

}  // namespace qorm::frame::routines
