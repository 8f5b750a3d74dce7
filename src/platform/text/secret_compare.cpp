/*
 * Compares two byte strings by OR-ing the XOR of every byte pair over the longer length, reading
 * missing bytes as 0. The difference starts at 1 when the lengths differ, so "a" and "a\0" still
 * compare unequal.
 */
#include "platform/text/secret_compare.h"

#include <algorithm>

namespace qorm::platform::text {

bool EqualSecrets(std::string_view a, std::string_view b) {
  const size_t n = std::max(a.size(), b.size());
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

}  // namespace qorm::platform::text
