#pragma once
// Upper-casing of UTF-8 text as the ERP upper-cases names and descriptions: ASCII letters and the
// accented letters of the Windows-1252 range (á -> Á, ç -> Ç, œ -> Œ, ÿ -> Ÿ). Other characters,
// "ß" and "µ" included, stay as they are; bytes that are not valid UTF-8 are kept unchanged.

#include <string>
#include <string_view>

namespace qorm::platform::text {

std::string UpperCase(std::string_view utf8);

}  // namespace qorm::platform::text
