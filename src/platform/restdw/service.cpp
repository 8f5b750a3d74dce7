/*
 * Picks a content type for a produced file from its name only, the part after the last slash or
 * backslash. Case-insensitive substring rules are tried in table order, then an exact
 * case-insensitive match of the last-dot extension, and anything else is application/octet-stream.
 */
#include "platform/restdw/service.h"

#include "platform/restdw/wire_text.h"

namespace qorm::platform::restdw {
namespace {

struct TypeRule {
  std::string_view pattern;
  std::string_view content_type;
};

// Substring rules, first hit wins (".JS" also catches ".json").
constexpr TypeRule kSubstringRules[] = {
    {".HTML", "text/html"}, {".PHP", "text/php"}, {".PNG", "image/png"}, {".BMP", "image/bmp"},
    {".ICO", "image/ico"},  {".GIF", "image/gif"}, {".JPG", "image/jpg"}, {".JS", "application/javascript"},
    {".PDF", "application/pdf"}, {".ZIP", "application/zip"}, {".RAR", "application/rar"}, {".CSS", "text/css"},
};

constexpr TypeRule kExtensionRules[] = {
    {".xml", "text/xml"}, {".jpeg", "image/jpeg"}, {".txt", "text/plain"},
};

}  // namespace

std::string ContentTypeForFile(std::string_view file_name) {
  // Only the name counts: a folder called "x.js" must not change the type.
  const size_t slash = file_name.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  for (const auto& rule : kSubstringRules) {
    if (wire::ContainsNoCase(name, rule.pattern)) return std::string(rule.content_type);
  }
  // Example: "foto.jpeg" contains no substring pattern, so its last-dot suffix ".jpeg" gives
  // image/jpeg; "lista.html.txt" stops earlier at ".HTML" and comes out as text/html.
  const size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) {
    for (const auto& rule : kExtensionRules) {
      if (wire::EqualsNoCase(name.substr(dot), rule.pattern)) return std::string(rule.content_type);
    }
  }
  return "application/octet-stream";
}

}  // namespace qorm::platform::restdw
