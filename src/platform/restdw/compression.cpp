/*
 * Frames reply text for the datacompression option and undoes that framing. CompressReply puts the
 * text's length in front as 8 little-endian bytes and deflates the whole thing in one zlib call.
 * DecompressReply inflates in fixed-size chunks, checks that prefix against what follows, and
 * strips it. Both throw std::runtime_error on failure.
 */
#include "platform/restdw/compression.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace qorm::platform::restdw {

std::string CompressReply(std::string_view text) {
  std::string framed(8, '\0');
  uint64_t n = text.size();
  // Byte i holds bits 8i to 8i+7, so a length of 300 (0x12C) is written as 2C 01 00 00 00 00 00
  // 00.
  for (int i = 0; i < 8; ++i) framed[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  framed.append(text);
  uLongf out_size = compressBound(framed.size());
  std::string out(out_size, '\0');
  // Fastest level, as the clients' own library writes it (stream header 78 01).
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &out_size,
                           reinterpret_cast<const Bytef*>(framed.data()), framed.size(), Z_BEST_SPEED);
  if (rc != Z_OK) throw std::runtime_error("zlib compression failed");
  out.resize(out_size);
  return out;
}

std::string DecompressReply(std::string_view data) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw std::runtime_error("zlib init failed");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string raw;
  char buf[16384];
  int rc;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&zs);
      throw std::runtime_error("compressed reply is damaged");
    }
    raw.append(buf, sizeof buf - zs.avail_out);
  } while (rc != Z_STREAM_END && (zs.avail_in > 0 || zs.avail_out == 0));
  inflateEnd(&zs);
  // Input that runs out before the stream end, or that decodes to fewer than 8 bytes, cannot hold
  // a length prefix.
  if (rc != Z_STREAM_END || raw.size() < 8) throw std::runtime_error("compressed reply is truncated");
  uint64_t n = 0;
  // Reads the prefix from byte 7 down to byte 0, which is the inverse of the loop in
  // CompressReply.
  for (int i = 7; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(raw[i]);
  if (n != raw.size() - 8) throw std::runtime_error("compressed reply has a wrong length");
  return raw.substr(8);
}

}  // namespace qorm::platform::restdw
