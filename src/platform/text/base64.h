#pragma once
// Base64 as the app and the portal send it: we write the standard padded form on one line, and
// read leniently, since real clients wrap lines, lose "+" to form decoding (it arrives as a
// space), drop the padding or leave bits set below the last character's data.

#include <stdexcept>
#include <string>
#include <string_view>

namespace qorm::platform::text {

// Standard alphabet, padded, no line breaks.
std::string Base64Encode(std::string_view bytes);

// Ignores CR, LF and TAB, reads a space as "+", accepts missing padding and ignores non-zero
// bits below the last character's data. Throws std::invalid_argument on any other character,
// on "=" before the end and on a length that cannot hold whole bytes.
std::string Base64Decode(std::string_view text);

}  // namespace qorm::platform::text
