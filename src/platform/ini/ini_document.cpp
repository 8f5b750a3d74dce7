/*
 * Keeps an ini file as a list of UTF-8 lines plus the encoding, BOM, line ending and final-break
 * facts read from its bytes, so that Serialize can give back the same bytes apart from the lines
 * Set changed. Parse decodes the bytes and splits them into lines. Every lookup rescans those
 * lines: FindSection finds the first matching header, SectionEnd bounds that section at the next
 * header, and FindKey searches only within those bounds. Set checks its arguments before it
 * changes anything, so a throw leaves the document as it was.
 */
#include "platform/ini/ini_document.h"

#include <stdexcept>

#include "platform/text/trim.h"
#include "platform/text/upper_case.h"
#include "platform/text/utf8.h"
#include "platform/text/windows1252.h"

namespace qorm::platform::ini {
namespace {

namespace text = qorm::platform::text;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The exact comparison is tried first so that the usual case needs no case folding.
bool NamesEqual(std::string_view a, std::string_view b) {
  return a == b || text::UpperCase(a) == text::UpperCase(b);
}

bool IsComment(std::string_view trimmed) {
  return !trimmed.empty() && (trimmed[0] == ';' || trimmed[0] == '#');
}

// The section name when the line is a header.
std::optional<std::string_view> HeaderName(std::string_view line) {
  const std::string_view t = text::Trim(line);
  if (t.empty() || t[0] != '[') return std::nullopt;
  const size_t close = t.find(']');
  return text::Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

struct KeyLine {
  std::string_view key;
  // This counts from the start of the untrimmed line, because ValueOf and Set cut the original
  // line at this point.
  size_t equals;  // position of "=" in the line
};

// A line is a key only if its trimmed text is not a comment or header, it has an "=", and the text
// before the "=" is not blank, so "sem igual" and "=x" are not keys.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view t = text::Trim(line);
  if (t.empty() || IsComment(t) || t[0] == '[') return std::nullopt;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view key = text::Trim(line.substr(0, equals));
  if (key.empty()) return std::nullopt;
  return KeyLine{key, equals};
}

std::string ValueOf(std::string_view line, size_t equals) {
  std::string_view v = text::Trim(line.substr(equals + 1));
  // The quotes are stripped only when the first and last characters are the same quote mark, so
  // "'a\"" keeps both of its marks.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

void Validate(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view s = text::Trim(section), k = text::Trim(key);
  // A "]" in a section name would end the header early when the file is read back. A line break in
  // any field would split the entry into two lines.
  if (s.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos) {
    throw std::invalid_argument("invalid ini section name \"" + std::string(section) + "\"");
  }
  // A key containing "=" or starting with ";", "#" or "[" would read back as a different key, a
  // comment or a header.
  if (k.empty() || HasLineBreak(key) || key.find('=') != std::string_view::npos || IsComment(k) ||
      k[0] == '[') {
    throw std::invalid_argument("invalid ini key name \"" + std::string(key) + "\"");
  }
  if (HasLineBreak(value)) throw std::invalid_argument("an ini value cannot hold a line break");
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  if (bytes.substr(0, kBom.size()) == kBom) {
    doc.bom_ = true;
    bytes.remove_prefix(kBom.size());
  }
  bool ascii = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  // Pure ASCII counts as ANSI, so a plain ASCII file refuses any character that Windows-1252
  // cannot hold. A file with a BOM is always UTF-8, and so is one with valid UTF-8 beyond ASCII.
  doc.ansi_ = !doc.bom_ && (ascii || !text::IsValidUtf8(bytes));
  const std::string decoded = doc.ansi_ ? text::Win1252ToUtf8(bytes) : std::string(bytes);

  const size_t first_lf = decoded.find('\n');
  // CRLF is chosen when the first LF comes after a CR, and also when there is no LF at all. For
  // example, "[A]\nx=1" has its first LF at index 3 after "]", so it gets "\n".
  doc.eol_ = (first_lf != std::string::npos && first_lf > 0 && decoded[first_lf - 1] == '\r') ||
                     first_lf == std::string::npos
                 ? "\r\n"
                 : "\n";
  doc.final_line_break_ = decoded.empty() || decoded.back() == '\n';
  size_t start = 0;
  // A trailing "\n" produces no empty last line, because the loop stops when start reaches the
  // size. The missing or present final break is recorded separately.
  while (start < decoded.size()) {
    size_t end = decoded.find('\n', start);
    if (end == std::string::npos) end = decoded.size();
    std::string line = decoded.substr(start, end - start);
    // The CR is stripped from every line, so files that mix endings still compare cleanly.
    // Serialize writes all lines back with the single eol_.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    doc.lines_.push_back(std::move(line));
    start = end + 1;
  }
  return doc;
}

std::optional<size_t> IniDocument::FindSection(std::string_view section) const {
  const std::string_view wanted = text::Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = HeaderName(lines_[i]);
    if (name && NamesEqual(*name, wanted)) return i;
  }
  return std::nullopt;
}

// If there is no later header, this returns lines_.size(), so the last section runs to the end of
// the file.
size_t IniDocument::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && !HeaderName(lines_[i])) ++i;
  return i;
}

std::optional<size_t> IniDocument::FindKey(size_t header, std::string_view key) const {
  const std::string_view wanted = text::Trim(key);
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    const auto parsed = ParseKeyLine(lines_[i]);
    if (parsed && NamesEqual(parsed->key, wanted)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const auto header = FindSection(section);
  if (!header) return std::nullopt;
  const auto line = FindKey(*header, key);
  if (!line) return std::nullopt;
  // ParseKeyLine succeeded inside FindKey, so dereferencing its result here is sound.
  return ValueOf(lines_[*line], ParseKeyLine(lines_[*line])->equals);
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  Validate(section, key, value);
  if (ansi_) {
    // Fail now rather than leave a document that cannot be written back.
    text::Utf8ToWin1252(std::string(section) + std::string(key) + std::string(value));
  }
  const auto header = FindSection(section);
  const std::string new_line = std::string(text::Trim(key)) + "=" + std::string(value);
  if (!header) {
    // A blank line is placed before the new section unless the file is empty or already ends with
    // a blank line.
    if (!lines_.empty() && !text::Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(text::Trim(section)) + "]");
    lines_.push_back(new_line);
    return;
  }
  if (const auto at = FindKey(*header, key)) {
    std::string& line = lines_[*at];
    // Keep the key as written and the spacing around "=".
    const size_t equals = ParseKeyLine(line)->equals;
    size_t value_start = equals + 1;
    // Everything after the spaces that follow "=" is replaced, so in "x = 1 ; nota" the text " ;
    // nota" is lost and "x = " is kept.
    while (value_start < line.size() && (line[value_start] == ' ' || line[value_start] == '\t')) {
      ++value_start;
    }
    line = line.substr(0, value_start) + std::string(value);
    return;
  }
  // With no key lines in the section, the new key goes right after the header. Otherwise it goes
  // after the last key, ahead of any comments or blanks that follow it.
  size_t insert_at = *header + 1;
  const size_t end = SectionEnd(*header);
  for (size_t i = *header + 1; i < end; ++i) {
    if (ParseKeyLine(lines_[i])) insert_at = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), new_line);
}

std::vector<std::string> IniDocument::Sections() const {
  std::vector<std::string> names;
  for (const auto& line : lines_) {
    if (const auto name = HeaderName(line)) names.emplace_back(*name);
  }
  return names;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const auto header = FindSection(section);
  if (!header) return keys;
  const size_t end = SectionEnd(*header);
  for (size_t i = *header + 1; i < end; ++i) {
    if (const auto parsed = ParseKeyLine(lines_[i])) keys.emplace_back(parsed->key);
  }
  return keys;
}

std::string IniDocument::Serialize() const {
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    out += lines_[i];
    // The line ending goes between lines, and after the last line only when the parsed file had a
    // final break.
    if (i + 1 < lines_.size() || final_line_break_) out += eol_;
  }
  // An ANSI document never has a BOM, because Parse sets ansi_ only when no BOM was found.
  if (ansi_) return text::Utf8ToWin1252(out);
  return bom_ ? std::string(kBom) + out : out;
}

}  // namespace qorm::platform::ini
