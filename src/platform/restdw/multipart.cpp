/*
 * Reads multipart/form-data bodies into a flat list of FormPart. ParseMultipart walks from
 * delimiter to delimiter and hands each raw part to ReadPart. ReadPart splits headers from body,
 * takes the name, content type and transfer encoding, and undoes quoted-printable or Base64.
 * HeaderParam and Unquote pull quoted parameters out of header values. BoundaryFromFirstLine
 * recovers a boundary from a body's first line.
 */
#include "platform/restdw/multipart.h"

#include "platform/restdw/quoted_printable.h"
#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

std::string Unquote(std::string_view v) {
  v = wire::Trim(v);
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::string(v);
  std::string out;
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    // A backslash escapes the next character unless that character is the closing quote. So "a\"b"
    // (with quotes) yields a"b, while a backslash just before the closing quote is kept.
    if (v[i] == '\\' && i + 2 < v.size()) ++i;
    out += v[i];
  }
  return out;
}

FormPart ReadPart(std::string_view raw) {
  FormPart part;
  std::string_view headers;
  std::string_view body;
  // A part that begins with a blank line has no headers, and everything after that line is its
  // body.
  if (raw.substr(0, 2) == "\r\n") {
    body = raw.substr(2);
  } else if (raw.substr(0, 1) == "\n") {
    body = raw.substr(1);
  } else {
    size_t sep = raw.find("\r\n\r\n");
    size_t skip = 4;
    const size_t lf = raw.find("\n\n");
    // Whichever of CRLFCRLF or LFLF comes first ends the headers, so LF-only parts work. With
    // neither, the whole part is read as headers and the body is empty.
    if (lf != std::string_view::npos && (sep == std::string_view::npos || lf < sep)) {
      sep = lf;
      skip = 2;
    }
    headers = raw.substr(0, sep);
    body = sep == std::string_view::npos ? std::string_view() : raw.substr(sep + skip);
  }
  while (!headers.empty()) {
    const size_t eol = headers.find('\n');
    std::string_view line = headers.substr(0, eol);
    headers = eol == std::string_view::npos ? std::string_view() : headers.substr(eol + 1);
    const size_t colon = line.find(':');
    // Header lines without a colon are ignored.
    if (colon == std::string_view::npos) continue;
    const std::string_view name = wire::Trim(line.substr(0, colon));
    const std::string_view value = wire::Trim(line.substr(colon + 1));
    if (wire::EqualsNoCase(name, "Content-Disposition")) {
      part.name = HeaderParam(value, "name").value_or("");
    } else if (wire::EqualsNoCase(name, "Content-Type")) {
      part.content_type = std::string(value);
    } else if (wire::EqualsNoCase(name, "Content-Transfer-Encoding")) {
      part.transfer_encoding = wire::ToLower(value);
    }
  }
  if (part.transfer_encoding == "quoted-printable") {
    part.body = QuotedPrintableDecode(body);
  } else if (part.transfer_encoding == "base64") {
    auto bytes = wire::Base64Decode(body);
    // A body that is not valid Base64 is kept as received instead of failing the part.
    part.body = bytes ? std::move(*bytes) : std::string(body);
  } else {
    part.body = std::string(body);
  }
  return part;
}

}  // namespace

std::optional<std::string> HeaderParam(std::string_view header_value, std::string_view key) {
  // Split at ';' outside quotes.
  size_t start = 0;
  bool quoted = false;
  // The loop runs to i == size so the last item, which has no ';' after it, goes through the same
  // code. For example, form-data; name="a;b" splits into form-data and name="a;b".
  for (size_t i = 0; i <= header_value.size(); ++i) {
    if (i < header_value.size()) {
      const char c = header_value[i];
      if (c == '"') quoted = !quoted;
      if (c == '\\' && quoted) { ++i; continue; }
      if (c != ';' || quoted) continue;
    }
    const std::string_view item = wire::Trim(header_value.substr(start, i - start));
    start = i + 1;
    const size_t eq = item.find('=');
    // Items without '=' are skipped, such as form-data; the first item whose key matches wins.
    if (eq == std::string_view::npos) continue;
    if (wire::EqualsNoCase(wire::Trim(item.substr(0, eq)), key)) return Unquote(item.substr(eq + 1));
  }
  return std::nullopt;
}

std::string BoundaryFromFirstLine(std::string_view body) {
  // A body that starts "--abc\r\n" yields "abc"; a body that does not start with "--", or has no
  // line end, yields "".
  if (body.substr(0, 2) != "--") return "";
  const size_t eol = body.find_first_of("\r\n");
  if (eol == std::string_view::npos) return "";
  return std::string(wire::Trim(body.substr(2, eol - 2)));
}

std::vector<FormPart> ParseMultipart(std::string_view body, std::string_view boundary) {
  std::vector<FormPart> parts;
  if (boundary.empty()) return parts;
  const std::string delimiter = "--" + std::string(boundary);
  // Later delimiters count only at a line start, so the search pattern includes the LF before
  // them; the CR of a CRLF is removed later.
  const std::string next_delimiter = "\n" + delimiter;
  size_t pos;
  // The body may begin with the delimiter itself or carry a preamble before the first one.
  if (body.substr(0, delimiter.size()) == delimiter) {
    pos = 0;
  } else {
    pos = body.find(next_delimiter);
    if (pos == std::string_view::npos) return parts;
    ++pos;
  }
  while (true) {
    size_t after = pos + delimiter.size();
    // "--" straight after the delimiter marks the closing one.
    if (body.substr(after, 2) == "--") break;  // closing delimiter
    const size_t eol = body.find('\n', after);
    if (eol == std::string_view::npos) break;
    const size_t start = eol + 1;
    // Searching from start - 1 finds a delimiter that follows the delimiter line at once, because
    // its LF is that line's own end. That case is an empty part.
    size_t next = body.find(next_delimiter, start - 1);
    std::string_view raw = body.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // In that case next - start would wrap around, so the part is forced empty here.
    if (next != std::string_view::npos && next < start) raw = std::string_view();
    parts.push_back(ReadPart(raw));
    if (next == std::string_view::npos) break;
    // Skips the LF so pos points at the "--" of the next delimiter.
    pos = next + 1;
  }
  return parts;
}

}  // namespace qorm::platform::restdw
