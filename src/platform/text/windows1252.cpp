/*
 * Converts between Windows-1252 and UTF-8 with iconv through Converter, a per-thread wrapper whose
 * Run feeds the input in chunks and hands each sequence iconv rejects to a callback. Win1252ToUtf8
 * maps a rejected byte to the C1 control of the same number. Utf8ToWin1252 first requires valid
 * UTF-8, accepts those same controls back as single bytes, and throws EncodingError for any other
 * rejected character. CanEncodeWin1252 and DecodeUnknownText are built on these two.
 */
#include "platform/text/windows1252.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/text/utf8.h"

namespace qorm::platform::text {
namespace {

constexpr const char* kCodePage = "WINDOWS-1252";

bool IsUndefinedByte(char32_t c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// A conversion descriptor of one thread (iconv_t may not be shared between threads).
class Converter {
 public:
  // iconv_open reports failure as (iconv_t)-1; turning that into an exception means no instance
  // holds an unusable descriptor.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; on a sequence iconv rejects, `on_reject(pos)` appends its own output to `out`
  // and returns how many input bytes it consumed.
  template <typename OnReject>
  std::string Run(std::string_view in, OnReject on_reject) {
    // The thread_local converter is reused across calls, so any shift state left by an earlier
    // call is cleared first.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // fresh state
    std::string out;
    // One Windows-1252 byte can grow to three UTF-8 bytes, so the buffer may fill. iconv then
    // stops with E2BIG and the loop carries on from where it stopped.
    std::string buffer(in.size() * 2 + 16, '\0');
    size_t pos = 0;
    while (pos < in.size()) {
      char* in_ptr = const_cast<char*>(in.data() + pos);
      size_t in_left = in.size() - pos;
      char* out_ptr = buffer.data();
      size_t out_left = buffer.size();
      const size_t rc = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      // errno is read at once, before another call can change it.
      const int error = rc == static_cast<size_t>(-1) ? errno : 0;
      // Bytes converted before a stop are kept before the stop is handled.
      out.append(buffer.data(), buffer.size() - out_left);
      pos = in.size() - in_left;
      // EILSEQ is an invalid sequence and EINVAL an incomplete one at the end of the input. Both
      // callbacks here return at least 1, which keeps the loop advancing.
      if (error == EILSEQ || error == EINVAL) {
        pos += on_reject(pos, out);
      } else if (error != 0 && error != E2BIG) {
        throw std::runtime_error(std::string("iconv: ") + std::strerror(error));
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

std::string CharacterName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

std::string Win1252ToUtf8(std::string_view bytes) {
  thread_local Converter converter("UTF-8", kCodePage);
  return converter.Run(bytes, [&](size_t pos, std::string& out) -> size_t {
    // Only the undefined bytes are rejected; they map to the C1 control of the same number.
    AppendUtf8(out, static_cast<unsigned char>(bytes[pos]));
    return 1;
  });
}

std::string Utf8ToWin1252(std::string_view utf8) {
  // Checking first means each sequence iconv rejects is a whole valid character, which
  // NextCodePoint can decode for the message.
  if (!IsValidUtf8(utf8)) throw EncodingError("o texto não está em UTF-8 válido");
  thread_local Converter converter(kCodePage, "UTF-8");
  return converter.Run(utf8, [&](size_t pos, std::string& out) -> size_t {
    size_t next = pos;
    const char32_t cp = NextCodePoint(utf8, next);
    // Example: U+0080 is rejected, since byte 0x80 means €, and it is not an undefined byte, so it
    // throws. U+0081 is written back as byte 0x81.
    if (!IsUndefinedByte(cp)) {
      throw EncodingError("o caractere \"" + std::string(utf8.substr(pos, next - pos)) + "\" (" +
                          CharacterName(cp) + ") não existe no código de página Windows-1252");
    }
    out += static_cast<char>(cp);
    return next - pos;
  });
}

// Runs the whole conversion and discards the result. Errors other than EncodingError, such as an
// iconv failure, still propagate.
bool CanEncodeWin1252(std::string_view utf8) {
  try {
    Utf8ToWin1252(utf8);
    return true;
  } catch (const EncodingError&) {
    return false;
  }
}

// Valid UTF-8, plain ASCII included, is returned as is. "Ol\xE1" is not valid UTF-8, so it is read
// as Windows-1252 and gives "Olá".
std::string DecodeUnknownText(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Win1252ToUtf8(bytes);
}

}  // namespace qorm::platform::text
