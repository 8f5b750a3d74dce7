/*
 * Unit tests for the value text helpers and the UTF-8 helpers. Each test pairs inputs that must
 * parse or format to an exact result with inputs that must throw std::invalid_argument, or for
 * NextCodePoint, must return false.
 */
#include "platform/dataset/value_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/dataset/utf8.h"

namespace qorm::platform::dataset {
namespace {

TEST(ValueTextTest, CompactDatesAndTimes) {
  using text::Date;
  using text::DateTime;
  using text::Time;
  EXPECT_EQ(ParseCompactDate("20240229"), (Date{2024, 2, 29}));
  EXPECT_EQ(ParseCompactDate("2024-02-29"), (Date{2024, 2, 29}));
  // The time part after the date is ignored by ParseCompactDate.
  EXPECT_EQ(ParseCompactDate("20240229T101010"), (Date{2024, 2, 29}));
  EXPECT_EQ(ParseCompactTime("235959"), (Time{23, 59, 59}));
  EXPECT_EQ(ParseCompactTime("23:59"), (Time{23, 59, 0}));
  EXPECT_EQ(ParseCompactTime("07:08:09.5"), (Time{7, 8, 9, 5000}));
  EXPECT_EQ(ParseCompactDateTime("20240517"), (DateTime{{2024, 5, 17}, {}}));
  // Three fraction digits after the seconds become 1230, a count of ten-thousandths of a second.
  EXPECT_EQ(ParseCompactDateTime("20240517T134507123"), (DateTime{{2024, 5, 17}, {13, 45, 7, 1230}}));
  EXPECT_EQ(ParseCompactDateTime("2024-05-17 13:45:07"), (DateTime{{2024, 5, 17}, {13, 45, 7}}));
  // Cover an empty input, too few digits, Feb 30, month 13, a letter among the digits, and no
  // digits at all.
  for (const char* bad : {"", "2024", "20240230", "20241301", "2024O101", "abcdefgh"}) {
    EXPECT_THROW(ParseCompactDate(bad), std::invalid_argument) << bad;
  }
  // "2460" and "12345" are too short for compact seconds, "240000" has hour 24, "120000x" has a
  // trailing character, and "12:00:0" has one-digit seconds.
  for (const char* bad : {"", "2460", "240000", "12345", "120000x", "12:00:0"}) {
    EXPECT_THROW(ParseCompactTime(bad), std::invalid_argument) << bad;
  }
  // Cover a bad separator, a separator with no time after it, and a compact time with no seconds.
  for (const char* bad : {"20240517X134507", "20240517T", "20240517T1345"}) {
    EXPECT_THROW(ParseCompactDateTime(bad), std::invalid_argument) << bad;
  }
  // The fraction 9999 is dropped, not rounded into a new second, and year 1 is padded to four
  // digits.
  EXPECT_EQ(FormatCompactDateTime(DateTime{{1, 1, 1}, {0, 0, 0, 9999}}), "00010101T000000");
}

TEST(ValueTextTest, Decimals) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},         {"-0.00", "0"},       {"+12.50", "12.5"},     {"007", "7"},
      {".5", "0.5"},      {"5.", "5"},          {"-0.0001", "-0.0001"}, {"1.5E-7", "0.00000015"},
      {"12E3", "12000"},  {"-1.25e+2", "-125"}, {"0e5", "0"},
      {"123456789012345678901234.00000001", "123456789012345678901234.00000001"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DecimalOfNumberText(in), out) << in;
  // A leading space, a comma decimal, a second point, or an exponent with no digits or no mantissa
  // must all be rejected.
  for (const char* bad : {"", "-", ".", "1,5", "1.2.3", "1e", "e5", "abc", " 1"}) {
    EXPECT_THROW(DecimalOfNumberText(bad), std::invalid_argument) << bad;
  }
  // Money while four decimals and the range hold the value; the digits otherwise.
  EXPECT_EQ(std::get<text::Money>(DecimalValue("12.5", 2)), text::Money::Parse("12.5"));
  // Scale 8 is above four, so the text form is kept even though the value would fit Money.
  EXPECT_EQ(std::get<std::string>(DecimalValue("12.5", 8)), "12.5");
  EXPECT_EQ(std::get<std::string>(DecimalValue("0.00001", 4)), "0.00001");
  // Scale 0 allows Money, but the value is beyond Money's range.
  EXPECT_EQ(std::get<std::string>(DecimalValue("1000000000000000", 0)), "1000000000000000");
}

TEST(ValueTextTest, Integers) {
  EXPECT_EQ(std::get<int64_t>(ParseIntegerValue("-128", DataType::kSByte)), -128);
  EXPECT_EQ(std::get<int64_t>(ParseIntegerValue("12.00", DataType::kInt32)), 12);
  // The int64 minimum is one step further from zero than the int64 maximum, and must still parse.
  EXPECT_EQ(std::get<int64_t>(ParseIntegerValue("-9223372036854775808", DataType::kInt64)),
            INT64_MIN);
  EXPECT_EQ(std::get<std::string>(ParseIntegerValue("18446744073709551615", DataType::kUInt64)),
            "18446744073709551615");
  // Each entry is one step past its type's range, or not a whole number.
  const std::pair<const char*, DataType> bad[] = {
      {"128", DataType::kSByte},     {"-1", DataType::kUInt32},
      {"4294967296", DataType::kUInt32}, {"9223372036854775808", DataType::kInt64},
      {"18446744073709551616", DataType::kUInt64}, {"1.5", DataType::kInt32},
      {"1e3", DataType::kInt32},     {"", DataType::kInt32},
      {"12a", DataType::kInt32},
  };
  for (const auto& [text, type] : bad) {
    EXPECT_THROW(ParseIntegerValue(text, type), std::invalid_argument) << text;
  }
}

TEST(ValueTextTest, FloatsHexAndGuids) {
  EXPECT_EQ(FormatFloat(0.5), "0.5");
  EXPECT_EQ(FormatFloat(-1234.5), "-1234.5");
  EXPECT_EQ(FormatFloat(1e20), "1E20");
  // The literal is the same double as 12.34, so the shortest round-trip text is "12.34".
  EXPECT_EQ(FormatFloat(12.3399999999999999), "12.34");
  // Shortest text of the float itself, not of its double widening.
  EXPECT_EQ(FormatSingle(1.1f), "1.1");
  EXPECT_EQ(FormatFloatGeneral(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(FormatFloatGeneral(1e-5), "1E-5");
  EXPECT_EQ(FormatFloatGeneral(0.0001), "0.0001");
  EXPECT_EQ(FormatFloatGeneral(1e15), "1E15");
  EXPECT_DOUBLE_EQ(ParseFloat("1.10000002384185791"), 1.10000002384185791);
  EXPECT_THROW(ParseFloat("1,5"), std::invalid_argument);

  EXPECT_EQ(HexToBytes("00ff10A0"), std::string("\x00\xFF\x10\xA0", 4));
  EXPECT_EQ(HexToBytes("abc"), "\xAB");  // an odd last digit is ignored, as FireDAC does
  // "zz" has no valid pair, so the first nibble throws.
  EXPECT_THROW(HexToBytes("zz"), std::invalid_argument);
  EXPECT_EQ(BytesToHex(std::string("\x00\xFF", 2)), "00FF");

  EXPECT_EQ(CanonicalGuid("6f9619ff-8b86-d011-b42d-00c04fc964ff"),
            "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
  // Only the last character, 'g', is not a hex digit.
  EXPECT_THROW(CanonicalGuid("{6f9619ff-8b86-d011-b42d-00c04fc964fg}"), std::invalid_argument);
}

TEST(Utf8Test, Cesu8AndLengths) {
  // U+1F600 as Delphi writes it (two 3-byte surrogates) and as UTF-8.
  EXPECT_EQ(NormaliseCesu8("a\xED\xA0\xBD\xED\xB8\x80z"), "a\xF0\x9F\x98\x80z");
  EXPECT_EQ(NormaliseCesu8("\xED\xA0\xBD"), "\xED\xA0\xBD");  // a lone half stays (and fails later)
  // One ASCII, one two-byte and one four-byte character: 1 + 1 + 2 UTF-16 units, because the last
  // one needs a surrogate pair, but three code points.
  EXPECT_EQ(Utf16Length("a\xC3\xA7\xF0\x9F\x98\x80"), 4u);
  EXPECT_EQ(CodePointCount("a\xC3\xA7\xF0\x9F\x98\x80"), 3u);
  // A truncated sequence, an overlong encoding, a surrogate, a code point past U+10FFFF, and a
  // byte that UTF-8 never uses.
  for (const char* bad : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
    size_t pos = 0;
    char32_t cp = 0;
    EXPECT_FALSE(NextCodePoint(bad, pos, cp)) << bad;
  }
}

}  // namespace
}  // namespace qorm::platform::dataset
