#include "platform/restdw/param_json.h"

#include <gtest/gtest.h>

#include <vector>

namespace qorm::platform::restdw {
namespace {

std::string Obj(const std::string& dir, const std::string& enc, const std::string& type, const std::string& value,
                const std::string& name = "P") {
  return "{\"ObjectType\":\"toParam\", \"Direction\":\"" + dir + "\", \"Encoded\":\"" + enc +
         "\", \"ValueType\":\"" + type + "\", \"" + name + "\":" + value + "}";
}

TEST(ParamJsonTest, DecodesValuesByType) {
  struct Case {
    const char* what;
    std::string json;
    ValueType type;
    std::optional<std::string> value;
  };
  const std::vector<Case> cases = {
      {"encoded text", Obj("odIN", "true", "ovString", "\"w6cgw6M=\""), ValueType::kString, "ç ã"},
      {"stray pad bits", Obj("odIN", "true", "ovString", "\"dGFnLXNlY3JldGF=\""), ValueType::kString, "tag-secreta"},
      {"missing padding, wrapped", Obj("odIN", "true", "ovString", "\"w6cg\\r\\nw6M\""), ValueType::kString, "ç ã"},
      {"space read as plus", Obj("odIN", "true", "ovString", "\"Pz8 \""), ValueType::kString, "??>"},
      {"plain text unescaped", Obj("odIN", "false", "ovString", "\"a\\/b \\\"c\\\"\\n\""), ValueType::kString, "a/b \"c\"\n"},
      {"text null reads empty", Obj("odINOUT", "true", "ovString", "null"), ValueType::kString, ""},
      {"integer bare", Obj("odIN", "false", "ovInteger", "-12"), ValueType::kInteger, "-12"},
      {"integer quoted", Obj("odIN", "false", "ovLargeint", "\"9007199254740993\""), ValueType::kInteger, "9007199254740993"},
      {"integer null stays null", Obj("odIN", "true", "ovInteger", "null"), ValueType::kInteger, std::nullopt},
      {"boolean bare", Obj("odIN", "false", "ovBoolean", "true"), ValueType::kBoolean, "true"},
      {"boolean 1", Obj("odIN", "false", "ovBoolean", "1"), ValueType::kBoolean, "true"},
      {"boolean text", Obj("odIN", "false", "ovBoolean", "\"TRUE\""), ValueType::kBoolean, "true"},
      {"date 1899 ms", Obj("odIN", "false", "ovDateTime", "\"3923683200000\""), ValueType::kDateTime, "3923683200000"},
      {"date Unix ms", Obj("odIN", "false", "ovDateTime", "\"1714521600000\""), ValueType::kDateTime, "3923683200000"},
      {"date Unix s", Obj("odIN", "false", "ovDateTime", "1714521600"), ValueType::kDateTime, "3923683200000"},
      {"date as text", Obj("odIN", "false", "ovDate", "\"01/05/2024\""), ValueType::kDateTime, "3923683200000"},
      {"float with D", Obj("odIN", "false", "ovFloat", "\"12D5\""), ValueType::kFloat, "12.5"},
      {"blob bytes", Obj("odIN", "true", "ovBlob", "\"AP8=\""), ValueType::kBlob, std::string("\0\xff", 2)},
      {"memo as blob", Obj("odIN", "true", "ovMemo", "\"w6c=\""), ValueType::kBlob, "ç"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = DecodeParamJson(c.json);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->name, "P");
    EXPECT_EQ(p->type, c.type);
    EXPECT_EQ(p->value, c.value);
  }
}

TEST(ParamJsonTest, ReadsHeaderMembers) {
  auto p = DecodeParamJson(Obj("odOUT", "false", "ovDate", "null", "dataInicial"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "dataInicial");
  EXPECT_EQ(p->direction, Direction::kOut);
  EXPECT_FALSE(p->encoded);
  EXPECT_EQ(p->type_name, "ovDate");  // echoed as received
  EXPECT_EQ(DecodeParamJson(Obj("qualquer", "true", "ovString", "null"))->direction, Direction::kOut);
}

TEST(ParamJsonTest, NotAParameter) {
  for (const char* text : {"", "true", "MTIz", "{\"a\":1}", "{\"ObjectType\":\"toParam\"}", "{\"ObjectType\":",
                           "[1]"}) {
    EXPECT_FALSE(DecodeParamJson(text).has_value()) << text;
  }
}

TEST(ParamJsonTest, EncodesTheFiveMemberLayout) {
  struct Case {
    Param p;
    std::string json;
  };
  const auto make = [](std::string name, Direction d, bool enc, ValueType t, std::optional<std::string> v) {
    Param p;
    p.name = std::move(name);
    p.direction = d;
    p.encoded = enc;
    p.type = t;
    p.value = std::move(v);
    return p;
  };
  const std::vector<Case> cases = {
      {make("retorno", Direction::kInOut, true, ValueType::kString, "2.10.3"),
       Obj("odINOUT", "true", "ovString", "\"Mi4xMC4z\"", "RETORNO")},
      {make("retMsg", Direction::kInOut, false, ValueType::kString, "Pré \"x\"/\\\t\x01"),
       Obj("odINOUT", "false", "ovString", "\"Pré \\\"x\\\"\\/\\\\\\t\\u0001\"", "RETMSG")},
      {make("n", Direction::kOut, false, ValueType::kInteger, "+42"), Obj("odOUT", "false", "ovInteger", "42", "N")},
      {make("n", Direction::kOut, false, ValueType::kInteger, "abc"), Obj("odOUT", "false", "ovInteger", "null", "N")},
      {make("ok", Direction::kOut, true, ValueType::kBoolean, "true"), Obj("odOUT", "true", "ovBoolean", "true", "OK")},
      {make("d", Direction::kIn, false, ValueType::kDateTime, "3923683200000"),
       Obj("odIN", "false", "ovDateTime", "\"3923683200000\"", "D")},
      {make("v", Direction::kIn, false, ValueType::kFloat, "12.5"), Obj("odIN", "false", "ovFloat", "\"12D5\"", "V")},
      {make("b", Direction::kInOut, true, ValueType::kStream, std::string("\0\xff", 2)),
       Obj("odINOUT", "true", "ovStream", "\"AP8=\"", "B")},
      {make("b", Direction::kInOut, true, ValueType::kBlob, std::nullopt), Obj("odINOUT", "true", "ovBlob", "null", "B")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeParamJson(c.p), c.json);
  }
}

}  // namespace
}  // namespace qorm::platform::restdw
