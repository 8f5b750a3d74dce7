#pragma once
// Quoted-printable as the Delphi client's form encoder writes it, and the decoder the server
// applies to text parts.

#include <string>
#include <string_view>

namespace qorm::platform::restdw {

// Soft breaks ("=" CRLF or "=" LF) removed, "=XX" decoded (either case); a stray "=" is kept.
std::string QuotedPrintableDecode(std::string_view text);

// The client's encoder: "=" and bytes outside printable ASCII as "=XX" (a space or TAB only
// inside a line), "." at a line start as "=2E", a soft break once a line reaches 70 characters,
// every line (and the whole text) ending with CRLF.
std::string QuotedPrintableEncode(std::string_view bytes);

}  // namespace qorm::platform::restdw
