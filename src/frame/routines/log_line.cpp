/*
 * Flattens text to one line and writes it to stderr. OneLine drops line breaks and tabs, and
 * LogLine hands the whole line, newline included, to a single write call, falling back to a loop
 * only when the write is partial.
 */
#include "frame/routines/log_line.h"

#include <unistd.h>

#include <cerrno>

namespace qorm::frame::routines {

std::string OneLine(std::string_view text) {
  std::string out;
  bool pending_break = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      pending_break = true;
      continue;
    }
    // A run of breaks such as "\r\n\r\n" collapses into one " | ". Breaks before the first
    // character are dropped, and so are trailing breaks, since no character follows them:
    // "a\r\n\r\nb\r\n" gives "a | b".
    if (pending_break && !out.empty()) out += " | ";
    pending_break = false;
    out += c == '\t' ? ' ' : c;
  }
  return out;
}

void LogLine(std::string_view text) {
  std::string line = OneLine(text);
  line += '\n';
  std::string_view rest = line;
  // A partial write sends the rest in further calls, and an interrupted write is retried.
  while (!rest.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere left to report to
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace qorm::frame::routines
