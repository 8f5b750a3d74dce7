#pragma once
// Windows-1252, the ANSI code page of the ERP's files and database, and UTF-8, the text of
// this program.
//
// The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// C1 control characters of the same number (U+0081 ...), as Windows itself converts them, so any
// byte string survives the round trip.

#include <stdexcept>
#include <string>
#include <string_view>

namespace qorm::platform::text {

// Text that cannot be converted: invalid UTF-8, or a character Windows-1252 does not hold.
class EncodingError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Never fails: every byte has a character.
std::string Win1252ToUtf8(std::string_view bytes);
// Throws EncodingError naming the first character that Windows-1252 cannot hold; never
// replaces it with "?".
std::string Utf8ToWin1252(std::string_view utf8);
bool CanEncodeWin1252(std::string_view utf8);

// Bytes of unknown origin (a client's text, a file the ERP may have written): UTF-8 when they
// are valid UTF-8, else Windows-1252.
std::string DecodeUnknownText(std::string_view bytes);

}  // namespace qorm::platform::text
