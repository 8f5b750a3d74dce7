/*
 * Appends database error messages to one file per day in the logs folder, converting each message
 * from UTF-8 to Windows-1252 and pruning old day files on every call. RegistraLogErroBD holds the
 * instance mutex through the whole prune-and-append, so concurrent lines never interleave. Write
 * failures show up only on standard error.
 */
#include "frame/error_log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/text/utf8.h"
#include "platform/text/windows1252.h"

namespace qorm::frame {

namespace text = platform::text;

namespace {

// A log line must land even when the message holds a character the ANSI code page cannot hold.
std::string ParaAnsi(const std::string& message) {
  try {
    return text::Utf8ToWin1252(message);
  } catch (const std::exception&) {
    // This fallback converts one code point at a time, so a character the code page lacks becomes
    // '?' and the rest of the line still lands.
    std::string out;
    size_t pos = 0;
    while (pos < message.size()) {
      size_t start = pos;
      text::NextCodePoint(message, pos);
      try {
        out += text::Utf8ToWin1252(message.substr(start, pos - start));
      } catch (const std::exception&) {
        out += '?';
      }
    }
    return out;
  }
}

}  // namespace

std::string DatabaseErrorLog::FileNameFor(const text::Date& day) {
  char digits[16];
  // Zero-padded day, then month, then the four-digit year: day 7 of month 3 gives "0703" followed
  // by the year.
  std::snprintf(digits, sizeof digits, "%02d%02d%04d", day.day, day.month, day.year);
  return std::string("ExcpetQORMServer") + digits + ".txt";
}

void DatabaseErrorLog::RegistraLogErroBD(const std::string& message) {
  namespace fs = std::filesystem;
  std::lock_guard lock(mutex_);
  std::error_code ec;
  fs::create_directories(folder_, ec);
  text::Date today = text::Clock::Today();
  // Keeps today and the four days before.
  for (int i = 5; i <= 95; ++i) {
    fs::remove(fs::path(folder_) / FileNameFor(today.AddDays(-i)), ec);
  }
  std::string line = ParaAnsi(message) + "\r\n";
  std::ofstream out(fs::path(folder_) / FileNameFor(today), std::ios::binary | std::ios::app);
  if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
  if (!out) std::cerr << "could not append to the database error log in " << folder_ << std::endl;
}

}  // namespace qorm::frame
