#pragma once
// The text of a Windows-style ini file kept line by line, so that one key can change while
// every other line, comment, blank and the order stay as they were.
//
// Reading follows Windows: sections and keys match without regard to case (ASCII and the
// accented letters of Windows-1252), the first matching section and key win, lines whose first
// non-blank character is ";" or "#" are comments, names and values are trimmed, and a value
// wrapped in a pair of matching quotes loses them. Lines have no length limit.
//
// The file's bytes are UTF-8 when they start with a UTF-8 BOM or hold valid UTF-8 beyond ASCII;
// anything else is Windows-1252 (the ANSI code page the desktop ERP writes). Serializing keeps
// that encoding, the BOM, the line ending (CRLF or LF) and a missing final line break.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorm::platform::ini {

class IniDocument {
 public:
  // An empty document: written as Windows-1252 with CRLF line endings.
  IniDocument() = default;
  static IniDocument Parse(std::string_view file_bytes);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Changes the key's value in place, or adds the key at the end of its section (after the
  // section's last key), or adds the section at the end of the file. Throws
  // std::invalid_argument for names and values that an ini line cannot hold, and
  // text::EncodingError (one of those) for characters a Windows-1252 file cannot hold.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

  // The file's bytes.
  std::string Serialize() const;

  bool is_ansi() const { return ansi_; }
  bool uses_crlf() const { return eol_ == "\r\n"; }

 private:
  // Index of the first line of the section's header, or nullopt.
  std::optional<size_t> FindSection(std::string_view section) const;
  // Index one past the section's last line (the next header or the end).
  size_t SectionEnd(size_t header) const;
  std::optional<size_t> FindKey(size_t header, std::string_view key) const;

  std::vector<std::string> lines_;  // UTF-8, without line endings
  std::string eol_ = "\r\n";
  bool ansi_ = true;
  bool bom_ = false;
  bool final_line_break_ = true;
};

}  // namespace qorm::platform::ini
