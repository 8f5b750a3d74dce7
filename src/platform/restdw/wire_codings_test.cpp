// The small codings of the wire: quoted-printable decoding, reason phrases, compression framing,
// url items, dates, multipart splitting, content types by file name.
#include <gtest/gtest.h>

#include <vector>

#include "platform/restdw/compression.h"
#include "platform/restdw/multipart.h"
#include "platform/restdw/quoted_printable.h"
#include "platform/restdw/reason_phrase.h"
#include "platform/restdw/service.h"
#include "platform/restdw/url_coding.h"
#include "platform/restdw/wire_date.h"

namespace qorm::platform::restdw {
namespace {

// Each case pairs an input with its decoded bytes. "=XX" becomes that byte whether the hex is
// upper or lower case. An "=" followed by optional blanks and then CRLF or a bare LF is a soft
// break and disappears. An "=" without a valid pair or line end after it stays as written.
TEST(WireCodingsTest, QuotedPrintableDecode) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"ObjectType\":\"toParam\", \"Direction\":\"odINOUT\", \"Encoded\":\"true\", \"Va=\r\nlueType\"",
       "{\"ObjectType\":\"toParam\", \"Direction\":\"odINOUT\", \"Encoded\":\"true\", \"ValueType\""},
      {"MTIz=3D", "MTIz="},
      {"Ol=C3=A1 =e9", "Olá \xe9"},
      {"soft =\nbreak with LF", "soft break with LF"},
      {"trailing blanks =  \r\nok", "trailing blanks ok"},
      {"stray = and =G1 and =", "stray = and =G1 and ="},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(QuotedPrintableDecode(in), out) << in;
}

TEST(WireCodingsTest, ReasonPhraseEscaping) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Não foi possível conectar", "N\\u00E3o foi poss\\u00EDvel conectar"},
      {"Invalid Access tag...", "Invalid Access tag..."},
      {"a/b </c> \"q\" \\ x", "a/b \\u003C\\/c\\u003E \\\"q\\\" \\\\ x"},
      {"linha\r\nnova\t:,#", "linha\\r\\nnova\\t\\u003A\\u002C\\u0023"},
      {"Ok * @ . _ - $ ! ' ( )", "Ok * @ . _ - $ ! ' ( )"},
      {"emoji \xF0\x9F\x98\x80", "emoji \\uD83D\\uDE00"},
  };
  for (const auto& [message, escaped] : cases) {
    EXPECT_EQ(EscapeReasonPhrase(message), escaped);
    EXPECT_EQ(UnescapeReasonPhrase(escaped), message);
  }
}

TEST(WireCodingsTest, CompressionFraming) {
  // Empty, tiny and large texts, the last ending in a non-ASCII character, must each start with
  // the same fixed two-byte prefix and come back unchanged.
  for (const std::string& text : std::vector<std::string>{"", "{}", std::string(5000, 'x') + "ç"}) {
    const std::string packed = CompressReply(text);
    EXPECT_EQ(packed.substr(0, 2), "\x78\x01");
    EXPECT_EQ(DecompressReply(packed), text);
  }
  // One flipped byte mid-stream, and plain uncompressed JSON, must each make DecompressReply throw
  // rather than return garbage.
  std::string damaged = CompressReply("texto qualquer");
  damaged[damaged.size() / 2] ^= 0x55;
  EXPECT_THROW(DecompressReply(damaged), std::runtime_error);
  EXPECT_THROW(DecompressReply("{\"PARAMS\":[null]}"), std::runtime_error);
}

TEST(WireCodingsTest, UrlItems) {
  // This query is decoded with plus_is_space off, so "1+2" keeps its plus and "%2B" gives '+'.
  // "%26%3D" decodes to "&=" only after splitting, so it does not split the item. The empty item
  // from "&&" and the nameless "=semnome" are dropped, "d" gets an empty value, and "%zz" stays
  // literal.
  const auto query = ParseUrlPairs("a=1+2&b=x%2By&c=%26%3D&&=semnome&d&e=%zz", false);
  const NameValues expected = {{"a", "1+2"}, {"b", "x+y"}, {"c", "&="}, {"d", ""}, {"e", "%zz"}};
  EXPECT_EQ(query, expected);
  EXPECT_EQ(ParseUrlPairs("a=1+2", true), (NameValues{{"a", "1 2"}}));
  EXPECT_EQ(PercentDecode(PercentEncode("a+b/c= ç&"), false), "a+b/c= ç&");
}

// Numbers follow the magnitude rules of WireDateToDelphiMillis. Text dates need a real dd/mm/yyyy
// day and an hour within range, or the result is nullopt.
TEST(WireCodingsTest, DatesAsClientsSendThem) {
  const std::vector<std::pair<std::string, std::optional<int64_t>>> cases = {
      {"3925108800000", 3925108800000},  // 1899 ms
      {"1715947200000", 3925108800000},  // Unix ms
      {"1715947200", 3925108800000},     // Unix s
      {"0", 0},                          // the empty Delphi date
      {"-86400000", -86400000},          // before 1900
      {"17/05/2024 12:00:00", 3925108800000},
      {"17/05/2024", 3925065600000},
      {"17/05/2024 25:00", std::nullopt},
      {"31/02/2024", std::nullopt},
      {"amanhã", std::nullopt},
  };
  for (const auto& [text, ms] : cases) EXPECT_EQ(wire::WireDateToDelphiMillis(text), ms) << text;
}

TEST(WireCodingsTest, MultipartParts) {
  using namespace std::string_literals;  // the blob part holds a NUL byte
  // The body covers a preamble before the first delimiter, and a quoted-printable part that is
  // decoded. It has a part declared multipart whose bytes, a delimiter-like line and a NUL
  // included, are kept as a leaf. It also has a part with bare-LF line ends and an empty body, and
  // a last part with no closing delimiter whose body runs to the end.
  const std::string body =
      "preamble\r\n--B\r\nContent-Disposition: form-data; name=\"TEXTO\"\r\nContent-Type: text/plain\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n\r\nOl=E1 =\r\nmundo\r\n"
      "--B\r\nContent-Disposition: form-data; name=\"DADOS\"\r\n"
      "Content-Type: multipart/form-data; charset=\"utf-8\"\r\nContent-Transfer-Encoding: binary\r\n\r\n"
      "--not-the-boundary\r\n\x00\xff\r\n"
      "--B\nContent-Disposition: form-data; name=vazio\n\n\n"
      "--B\r\nContent-Disposition: form-data; name=\"SEMFIM\"\r\n\r\nresto"s;
  // The explicit size keeps the embedded NUL in the view.
  const auto parts = ParseMultipart(std::string_view(body.data(), body.size()), "B");
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].name, "TEXTO");
  EXPECT_EQ(parts[0].body, "Ol\xe1 mundo");
  EXPECT_EQ(parts[1].name, "DADOS");  // a leaf, not a nested multipart
  EXPECT_EQ(parts[1].body, "--not-the-boundary\r\n\x00\xff"s);
  EXPECT_EQ(parts[2].name, "vazio");
  EXPECT_EQ(parts[2].body, "");
  EXPECT_EQ(parts[3].body, "resto");
  // Parameter names match without regard to case, and a quoted value keeps its semicolon.
  EXPECT_EQ(HeaderParam("multipart/form-data; boundary=--------051724103015123; charset=Utf-8", "BOUNDARY"),
            "--------051724103015123");
  EXPECT_EQ(HeaderParam("multipart/form-data; boundary=\"a;b\"", "boundary"), "a;b");
  // The first line is the delimiter, and its two leading dashes are removed, so ten dashes give an
  // eight-dash boundary.
  EXPECT_EQ(BoundaryFromFirstLine("----------0517\r\nContent-Disposition: x"), "--------0517");
}

TEST(WireCodingsTest, ContentTypeForFile) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Orcamento_12.PDF", "application/pdf"},
      {"dados.json", "application/javascript"},  // the ".JS" substring comes first
      {"foto.jpg", "image/jpg"},
      {"foto.jpeg", "image/jpeg"},
      {"nota.xml", "text/xml"},
      {"leia.txt", "text/plain"},
      {"pagina.html", "text/html"},
      {"C:\\Temp\\x.js\\arquivo.xml", "text/xml"},  // only the name counts
      {"/tmp/pasta.png/arquivo", "application/octet-stream"},
      {"semextensao", "application/octet-stream"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(ContentTypeForFile(name), type) << name;
}

}  // namespace
}  // namespace qorm::platform::restdw
