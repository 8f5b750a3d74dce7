/*
 * Tests AlimentaFilial through both its Base64 text and its request-parameter entry points. Cases
 * cover the order of the code, UF and CNPJ checks, the message left on success, decoding failures
 * that must empty an earlier record, and the blob and text forms of the parameter.
 */
#include "fiscal/alimenta_filial.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/base64.h"

namespace qorm::fiscal {
namespace {

using platform::text::Base64Encode;

TEST(AlimentaFilialTest, ChecksCodeThenUfThenCnpj) {
  struct Case { std::string json; bool ok; std::string msg; };
  // Code is checked first: the third case fails on the code although UF and CNPJ are empty too. An
  // absent cod stays 0 and fails, while -1 passes because only 0 is refused.
  const Case cases[] = {
      {R"({"cod": 1, "uF": "SP", "cNPJ": "12345678000195"})", true, kErroAlimentaFilial},
      {R"({"uF": "SP", "cNPJ": "12345678000195"})", false, kCodigoFilialInvalido},
      {R"({"cod": 0, "uF": "", "cNPJ": ""})", false, kCodigoFilialInvalido},
      {R"({"cod": 1, "uF": "", "cNPJ": ""})", false, kUFFilialInvalida},
      {R"({"cod": 1, "uF": "SP"})", false, kCNPJFilialInvalido},
      {R"({"cod": -1, "uF": "SP", "cNPJ": "1"})", true, kErroAlimentaFilial},
  };
  for (const Case& c : cases) {
    std::optional<TDadosFilial> filial;
    // Seeded with another text so the check shows the message is overwritten even when the call
    // succeeds.
    std::string msg = "anterior";
    EXPECT_EQ(AlimentaFilial(Base64Encode(c.json), filial, msg), c.ok) << c.json;
    EXPECT_EQ(msg, c.msg) << c.json;
    // A failed check keeps the decoded record; only a decoding failure leaves it empty.
    EXPECT_TRUE(filial.has_value()) << c.json;
  }
}

TEST(AlimentaFilialTest, DecodingFailuresKeepTheUndefinedErrorMessage) {
  const std::string valid = Base64Encode(R"({"cod": 1, "uF": "SP", "cNPJ": "1"})");
  // The empty and null texts decode to no record without throwing, yet they end with the same
  // message as the texts that throw.
  const std::string bad_texts[] = {
      "***",                                   // not Base64
      Base64Encode("[1]"),                     // not an object
      Base64Encode("{\"cod\": "),              // not JSON
      Base64Encode(""),                        // no record
      Base64Encode("null"),                    // no record
      Base64Encode("{\"nome\": \"\xC3\x28\"}"),  // not UTF-8
      Base64Encode(R"({"cod": "1"})"),         // a member of the wrong kind
  };
  for (const std::string& text : bad_texts) {
    std::optional<TDadosFilial> filial;
    std::string msg;
    // Fills the record first, so the failing call below must drop it.
    ASSERT_TRUE(AlimentaFilial(valid, filial, msg));
    // The record of the earlier decoding does not survive a failed one.
    EXPECT_FALSE(AlimentaFilial(text, filial, msg)) << text;
    EXPECT_EQ(msg, kErroAlimentaFilial) << text;
    EXPECT_FALSE(filial.has_value()) << text;
  }
}

TEST(AlimentaFilialTest, ReadsTheRequestParameter) {
  const std::string json = R"({"cod": 2, "uF": "SP", "cNPJ": "12345678000276", "nome": "Boa Esperança"})";
  platform::restdw::Param blob{"filial"};
  blob.SetBlob(json);
  platform::restdw::Param base64_text{"filial"};
  base64_text.SetString(Base64Encode(json));
  for (const auto* p : {&blob, &base64_text}) {
    std::optional<TDadosFilial> filial;
    std::string msg;
    ASSERT_TRUE(AlimentaFilial(*p, filial, msg));
    EXPECT_EQ(filial->FCod, 2);
    EXPECT_EQ(filial->FNome, "Boa Esperança");
  }
  // A text parameter holding the JSON itself is not the Base64 form the routine reads.
  platform::restdw::Param plain_text{"filial"};
  plain_text.SetString(json);
  std::optional<TDadosFilial> filial;
  std::string msg;
  EXPECT_FALSE(AlimentaFilial(plain_text, filial, msg));
  EXPECT_EQ(msg, kErroAlimentaFilial);
}

}  // namespace
}  // namespace qorm::fiscal
