/*
 * Tests of the parameter list: merging definitions with what the client sent, case-insensitive
 * lookup with in-place replacement, and the readers and setters of one Param, including their null
 * results and the type and Encoded changes each setter makes.
 */
#include "platform/restdw/params.h"

#include <gtest/gtest.h>

namespace qorm::platform::restdw {
namespace {

TEST(ParamsTest, MergeKeepsWhatTheClientSentAndFillsTheRest) {
  Params params;
  Param sent;
  sent.name = "RETORNO";
  sent.direction = Direction::kInOut;
  sent.type = ValueType::kInteger;  // the client's kind wins over the definition's
  sent.value = "5";
  // The client's entry goes in first, as in a real call, so that the merge sees it and leaves it
  // alone.
  params.Add(sent);
  // "retorno" matches RETORNO ignoring case and is skipped, despite its different type, direction
  // and default; the other four are appended, giving five entries.
  params.MergeDefinitions({
      {"retorno", ValueType::kString, Direction::kOut, true, "x"},
      {"umUnico", ValueType::kBlob, Direction::kInOut, true, "false"},
      {"texto", ValueType::kString, Direction::kIn, false, std::nullopt},
      {"numero", ValueType::kInteger, Direction::kInOut, true, std::nullopt},
      {"flag", ValueType::kBoolean, Direction::kInOut, true, "true"},
  });
  ASSERT_EQ(params.items().size(), 5u);
  EXPECT_EQ(params.Get("retorno").type, ValueType::kInteger);
  EXPECT_EQ(params.Get("retorno").AsInteger(), 5);
  EXPECT_TRUE(params.Get("umUnico").IsNull());  // defaults never reach blobs
  // Text value is "" rather than null, which the next check shows does not happen for an integer.
  EXPECT_EQ(params.Get("texto").value, "");       // a text without default reads empty
  EXPECT_TRUE(params.Get("numero").IsNull());
  // Lookup by "FLAG" finds "flag", whose "true" default was applied because a boolean is not
  // blob-like.
  EXPECT_TRUE(params.Get("FLAG").AsBoolean());
  EXPECT_EQ(params.Get("flag").direction, Direction::kInOut);
}

TEST(ParamsTest, LookupIsCaseInsensitive) {
  Params params;
  Param p;
  p.name = "codigoMestre";
  params.Add(p);
  EXPECT_NE(params.Find("CODIGOMESTRE"), nullptr);
  // A prefix does not match; names must be equal apart from case.
  EXPECT_EQ(params.Find("codigo"), nullptr);
  try {
    params.Get("filial");
    FAIL();
  } catch (const std::out_of_range& e) {
    // The message text is matched exactly, accented characters included.
    EXPECT_STREQ(e.what(), "Parâmetro filial não encontrado");
  }
  p.value = "2";
  params.Add(p);  // same name: replaced, not duplicated
  EXPECT_EQ(params.items().size(), 1u);
  EXPECT_EQ(params.Get("CodigoMestre").AsString(), "2");
}

TEST(ParamsTest, ReadersAndSetters) {
  Param p;
  EXPECT_EQ(p.AsString(), "");
  EXPECT_EQ(p.AsInteger(), 0);
  EXPECT_FALSE(p.AsBoolean());
  // Each reader returns its zero on a fresh, null parameter instead of throwing.
  EXPECT_EQ(p.AsDateTime(), text::DateTime{});
  p.value = " 12 ";
  EXPECT_EQ(p.AsInteger(), 12);
  p.value = "12a";
  EXPECT_THROW(p.AsInteger(), std::invalid_argument);
  p.value = "17/05/2024 12:00";
  EXPECT_EQ(p.AsDateTime(), (text::DateTime{{2024, 5, 17}, {12, 0, 0}}));

  p.type = ValueType::kDateTime;
  p.type_name = "ovDate";
  // The parameter starts with a date kind and the "ovDate" alias to show that SetDateTime drops
  // the alias anyway.
  p.SetDateTime(text::DateTime{{2024, 5, 17}, {12, 0, 0}});
  EXPECT_EQ(p.value, "3925108800000");
  EXPECT_EQ(p.type_name, "");  // an assigned date travels as ovDateTime
  EXPECT_FALSE(p.encoded);

  p.encoded = true;
  // The type moves from date to text, because a date is neither text nor blob-like, while the
  // Encoded flag set just before stays.
  p.SetString("texto");
  EXPECT_EQ(p.type, ValueType::kString);
  EXPECT_TRUE(p.encoded);  // SetString keeps the flag
  p.SetInteger(-3);
  EXPECT_EQ(p.type, ValueType::kInteger);
  EXPECT_FALSE(p.encoded);
  p.SetBoolean(true);
  EXPECT_EQ(p.value, "true");

  Param blob;
  blob.type = ValueType::kStream;
  // A stream given text keeps its kind.
  blob.SetString("bytes");
  EXPECT_EQ(blob.type, ValueType::kStream);  // text into a blob keeps the blob kind
  blob.SetBlob(std::string("\0\1", 2));
  EXPECT_EQ(blob.type, ValueType::kStream);
  EXPECT_TRUE(blob.encoded);
  EXPECT_EQ(blob.AsBytes(), std::string("\0\1", 2));
}

}  // namespace
}  // namespace qorm::platform::restdw
