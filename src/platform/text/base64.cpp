/*
 * Encodes bytes to padded standard Base64 and decodes it leniently. A table built at compile time
 * maps each byte to its 6-bit value, to a skip marker for line breaks and tabs, or to an invalid
 * marker. The decoder gathers 6-bit groups into bytes, then checks the group count and the '='
 * count at the end.
 */
#include "platform/text/base64.h"

#include <array>
#include <cstdint>

namespace qorm::platform::text {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kSkip = -2;
constexpr int kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  table[' '] = 62;  // a "+" that form decoding turned into a space
  table['\r'] = table['\n'] = table['\t'] = kSkip;
  return table;
}

constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  const auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  // Each three bytes become 24 bits, read as four 6-bit indexes.
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Example: "f" is 0x66, so v is 0x660000, which gives 'Z' and 'g' and then "==". Two leftover
    // bytes end with a single '='.
    const uint32_t v = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  uint32_t bits = 0;
  int bit_count = 0;
  size_t sextets = 0;
  size_t padding = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '=') {
      ++padding;
      continue;
    }
    const int v = kDecode[c];
    if (v == kSkip) continue;
    if (v == kInvalid) {
      throw std::invalid_argument("invalid character in Base64 text at position " + std::to_string(i));
    }
    // '=' is counted wherever it appears, so any data character after one is rejected, as in
    // "Zm==Zm9v".
    if (padding > 0) throw std::invalid_argument("Base64 data after the padding");
    bits = bits << 6 | static_cast<uint32_t>(v);
    bit_count += 6;
    ++sextets;
    // A byte is emitted once 8 bits are pending, and the older high bits shift out unused.
    if (bit_count >= 8) {
      bit_count -= 8;
      out += static_cast<char>((bits >> bit_count) & 0xFF);
    }
  }
  // Leftover bits (fewer than 8) are padding bits: ignored whatever their value.
  if (sextets % 4 == 1) throw std::invalid_argument("truncated Base64 text");
  // Short padding is accepted like none at all; padding that no data needs is not.
  if (padding > 0 && (sextets % 4 < 2 || padding > 4 - sextets % 4)) {
    throw std::invalid_argument("wrong Base64 padding");
  }
  return out;
}

}  // namespace qorm::platform::text
