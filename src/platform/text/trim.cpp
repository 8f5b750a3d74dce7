/*
 * Trims by scanning a string_view from either end past bytes of value 32 or less, NUL, tab and
 * line ends included. The results are views into the caller's text, so that text must outlive
 * them.
 */
#include "platform/text/trim.h"

namespace qorm::platform::text {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string_view TrimLeft(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return text.substr(i);
}

std::string_view TrimRight(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string_view Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

}  // namespace qorm::platform::text
