#pragma once
// Messages carried in the HTTP reason phrase (error replies of compressed calls): escaped so the
// status line stays ASCII and on one line.

#include <string>
#include <string_view>

namespace qorm::platform::restdw {

// Letters, digits, space and * @ . _ - $ ! ' ( ) / stay; \ and " get a backslash; "</" becomes
// "<\/"; BS TAB LF FF CR become \b \t \n \f \r; everything else \uXXXX (UTF-16, upper-case hex).
std::string EscapeReasonPhrase(std::string_view utf8);
// Inverse of EscapeReasonPhrase (any JSON string escape is understood).
std::string UnescapeReasonPhrase(std::string_view text);

}  // namespace qorm::platform::restdw
