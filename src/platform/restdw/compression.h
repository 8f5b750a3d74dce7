#pragma once
// The datacompression framing of reply bodies: a zlib stream of the 8-byte little-endian
// length followed by the UTF-8 text.

#include <string>
#include <string_view>

namespace qorm::platform::restdw {

std::string CompressReply(std::string_view text);
// Inverse of CompressReply; throws std::runtime_error on a damaged stream or length.
std::string DecompressReply(std::string_view data);

}  // namespace qorm::platform::restdw
