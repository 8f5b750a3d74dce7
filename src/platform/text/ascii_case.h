#pragma once
// Case-insensitive comparison of names (events, parameters, ini sections, columns): ASCII
// letters only, which is what those names use.

#include <string>
#include <string_view>

namespace qorm::platform::text {

char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, comparing letters as lower case.
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);

// Ordering for std::map/std::set keyed by names; transparent, so string_view lookups work.
struct LessIgnoreCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareIgnoreCase(a, b) < 0; }
};

}  // namespace qorm::platform::text
