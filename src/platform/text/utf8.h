#pragma once
// UTF-8 checks and walking, for text whose origin we do not control.

#include <cstddef>
#include <string_view>

namespace qorm::platform::text {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Decodes the code point at `pos` of valid UTF-8 text and advances `pos` past it. On a byte
// that does not start a valid sequence it returns that byte's value and advances by one.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace qorm::platform::text
