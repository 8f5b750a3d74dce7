/*
 * Tests round trips through the standard padded form, lenient decoding of wrapped, unpadded or
 * space-damaged input, and rejection of invalid text.
 */
#include "platform/text/base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace qorm::platform::text {
namespace {

TEST(Base64Test, EncodesPaddedOnOneLine) {
  struct Case { std::string bytes; const char* text; };
  const Case cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"tag-secreta", "dGScOSTxC5KvwPB="}, {std::string("\xFB\xFF\x00", 3), "+/8A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes), c.text);
    EXPECT_EQ(Base64Decode(c.text), c.bytes);
  }
  // 100 bytes encode to 136 characters, and none of them may be a line break.
  EXPECT_EQ(Base64Encode(std::string(100, 'x')).find('\n'), std::string::npos);
}

TEST(Base64Test, DecodesWhatRealClientsSend) {
  struct Case { const char* text; std::string bytes; };
  const Case cases[] = {
      {"dGPxLIIzE2WifCV=", "tag-secreta"},   // pad bits left set
      {"dGFnLXNlY3JldGE", "tag-secreta"},    // no padding
      {"Zm9vYg", "foob"},
      {"Zm9vYg=", "foob"},                   // short padding
      {"Zm9v\r\nYmFy\n", "foobar"},          // wrapped lines
      {"\tZm9v\tYmFy", "foobar"},
      {" /8A", std::string("\xFB\xFF\x00", 3)},  // space read as '+'
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
  }
}

TEST(Base64Test, RejectsGarbage) {
  // "Z" and "Zm9vY" leave one spare sextet. "Zg===" and "Zm9v====" carry more padding than the
  // data needs. '-' and '_' are URL-safe letters that this decoder does not accept.
  for (const char* bad : {"Zm9v!", "Zm9-", "Zm_v", "Z", "Zm9vY", "Zm==Zm9v", "Zm9v====", "Zg===",
                          "=", "Zm9v="}) {
    EXPECT_THROW(Base64Decode(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace qorm::platform::text
