// Small text helpers: case-insensitive names, trimming, upper-casing and UTF-8 checks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/text/ascii_case.h"
#include "platform/text/trim.h"
#include "platform/text/upper_case.h"
#include "platform/text/utf8.h"

namespace qorm::platform::text {
namespace {

TEST(AsciiCaseTest, ComparesNamesWithoutCase) {
  EXPECT_TRUE(EqualsIgnoreCase("gravaVenda", "GRAVAVENDA"));
  EXPECT_FALSE(EqualsIgnoreCase("gravaVenda", "gravaVendas"));
  EXPECT_FALSE(EqualsIgnoreCase("ação", "AÇÃO"));  // names are ASCII; accents are not folded
  EXPECT_LT(CompareIgnoreCase("abc", "ABD"), 0);
  EXPECT_GT(CompareIgnoreCase("abcd", "ABC"), 0);
  EXPECT_EQ(CompareIgnoreCase("Porta", "pORTA"), 0);
  EXPECT_TRUE(StartsWithIgnoreCase("DWSEGravaDadosBD", "dwse"));
  EXPECT_TRUE(EndsWithIgnoreCase("foto.PNG", ".png"));
  // A suffix longer than the text never matches.
  EXPECT_FALSE(EndsWithIgnoreCase("png", ".png"));

  // A std::string_view key works with find only because LessIgnoreCase allows heterogeneous lookup
  // in std::map; the key in a different case still finds the entry.
  std::map<std::string, int, LessIgnoreCase> params{{"VIDBanco", 1}};
  EXPECT_EQ(params.count("vidbanco"), 1u);
  EXPECT_EQ(params.find(std::string_view("VIDBANCO"))->second, 1);
}

TEST(TrimTest, RemovesBlanksAndControls) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  // In UTF-8 every byte of an accented letter is above 32, so none of them is trimmed.
  EXPECT_EQ(Trim(" ação "), "ação");
}

TEST(UpperCaseTest, UpperCasesLatinLetters) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"pão de açúcar", "PÃO DE AÇÚCAR"}, {"àéîõü ñ ÿ œ š ž", "ÀÉÎÕÜ Ñ Ÿ Œ Š Ž"},
      {"straße µ ÷ 1", "STRAßE µ ÷ 1"},   {"ΑΒΓ αβγ", "ΑΒΓ αβγ"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCase(c.text), c.expected) << c.text;
  EXPECT_EQ(UpperCase("a\xE1" "b"), "A\xE1" "B");  // stray bytes are kept
}

TEST(Utf8Test, Validation) {
  EXPECT_TRUE(IsValidUtf8("ação 😀"));
  // The strings cover a cut-off two-byte sequence, an overlong form, a surrogate, a value above
  // U+10FFFF, a three-byte lead with nothing after it, and a lone continuation byte.
  for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE1", "\x80"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
  }
}

}  // namespace
}  // namespace qorm::platform::text
