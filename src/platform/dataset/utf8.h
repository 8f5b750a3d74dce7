#pragma once
// UTF-8 helpers for the JSON readers and writers of this folder.

#include <cstddef>
#include <string>
#include <string_view>

namespace qorm::platform::dataset {

// Reads one code point at `pos` and advances it; false (pos unchanged) on an ill-formed,
// overlong or surrogate sequence.
bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp);

void AppendUtf8(std::string& out, char32_t cp);

// Replaces CESU-8 surrogate pairs (two 3-byte sequences ED A0..AF xx ED B0..BF yy, as Delphi
// writes characters beyond the BMP) with the 4-byte UTF-8 sequence of the character.
std::string NormaliseCesu8(std::string_view s);

// Length in UTF-16 code units (what a WideString Size counts); throws std::invalid_argument
// on ill-formed UTF-8.
size_t Utf16Length(std::string_view s);
// Number of code points (what an AnsiString Size counts in a single-byte code page).
size_t CodePointCount(std::string_view s);

}  // namespace qorm::platform::dataset
