#pragma once
// Trimming as the ERP trims: spaces and control characters (code 32 and below) at either end.

#include <string>
#include <string_view>

namespace qorm::platform::text {

std::string_view Trim(std::string_view text);
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);

}  // namespace qorm::platform::text
