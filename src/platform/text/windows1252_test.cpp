/*
 * Checks both conversions on sample text and that all 256 bytes survive a round trip. It also
 * checks that unmappable or invalid input raises EncodingError naming the character, and that
 * DecodeUnknownText prefers UTF-8.
 */
#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace qorm::platform::text {
namespace {

TEST(Windows1252Test, ConvertsBothWays) {
  struct Case { std::string ansi; std::string utf8; };
  const Case cases[] = {
      {"P\xE3o de a\xE7\xFA" "car", "Pão de açúcar"},
      {"\x80 \x8A \x9F \xC0\xC9\xCE\xD5\xDC", "€ Š Ÿ ÀÉÎÕÜ"},
      {"\x93" "aspas\x94 \x96 \x85", "“aspas” – …"},
      {"", ""},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Win1252ToUtf8(c.ansi), c.utf8);
    EXPECT_EQ(Utf8ToWin1252(c.utf8), c.ansi);
  }
}

TEST(Windows1252Test, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Win1252ToUtf8(all);
  EXPECT_EQ(Utf8ToWin1252(utf8), all);
  // The undefined bytes stand for the C1 controls of the same number.
  EXPECT_EQ(Win1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
}

TEST(Windows1252Test, UnmappableCharacterIsAnError) {
  for (const char* text : {"ok ✓", "日本", "emoji 😀", "\u0080"}) {
    EXPECT_THROW(Utf8ToWin1252(text), EncodingError) << text;
    EXPECT_FALSE(CanEncodeWin1252(text)) << text;
  }
  try {
    Utf8ToWin1252("marca ✓ aqui");
    FAIL();
  } catch (const EncodingError& e) {
    EXPECT_NE(std::string(e.what()).find("U+2713"), std::string::npos) << e.what();
  }
  // 0xE3 followed by an ASCII letter is not UTF-8, so IsValidUtf8 rejects it before iconv runs.
  EXPECT_THROW(Utf8ToWin1252("\xE3o"), EncodingError);  // not UTF-8 at all
  EXPECT_TRUE(CanEncodeWin1252("Ação"));
}

TEST(Windows1252Test, UnknownBytesPreferUtf8) {
  EXPECT_EQ(DecodeUnknownText("Ol\xC3\xA1"), "Olá");
  EXPECT_EQ(DecodeUnknownText("Ol\xE1"), "Olá");
  EXPECT_EQ(DecodeUnknownText("pre\xE7o \x80"), "preço €");
  EXPECT_EQ(DecodeUnknownText("plain"), "plain");
}

}  // namespace
}  // namespace qorm::platform::text
