#pragma once
// Ini files on disk: each call opens the file, does one read or one write, and closes it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini/ini_document.h"

namespace qorm::platform::ini {

// A missing file reads as an empty document. Other failures (a folder in its place, no
// permission) throw std::system_error naming the file.
IniDocument LoadIniFile(const std::filesystem::path& file);

// The key's value, or nullopt when the file, the section or the key is absent.
std::optional<std::string> ReadIniValue(const std::filesystem::path& file, std::string_view section,
                                        std::string_view key);

// Sets one key, keeping every other line of the file, its encoding and its line endings; creates
// the file and its missing folders when needed. The new text goes to a temporary file beside the
// old one, which then replaces it at once, so a failure never leaves a truncated file. Writes of
// this process are serialised. Throws std::system_error (file system), text::EncodingError
// (a character an ANSI file cannot hold) or std::invalid_argument (bad names or value).
void WriteIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value);

}  // namespace qorm::platform::ini
