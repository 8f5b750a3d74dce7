#pragma once
// multipart/form-data bodies, read as flat lists of fields. A part labelled
// multipart/form-data (how the client sends blob parameters) is a leaf like any other.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorm::platform::restdw {

struct FormPart {
  std::string name;               // from Content-Disposition
  std::string content_type;
  std::string transfer_encoding;  // lower case
  std::string body;               // transfer encoding (quoted-printable, base64) undone
};

// A parameter of a header value such as `multipart/form-data; boundary=x; charset=Utf-8`
// (case-insensitive key, quotes removed); nullopt when absent.
std::optional<std::string> HeaderParam(std::string_view header_value, std::string_view key);

// The boundary of a body that starts with a delimiter line ("--" + boundary); "" otherwise.
std::string BoundaryFromFirstLine(std::string_view body);

// Splits the body at the boundary; tolerant of LF-only lines and a missing closing delimiter.
std::vector<FormPart> ParseMultipart(std::string_view body, std::string_view boundary);

}  // namespace qorm::platform::restdw
