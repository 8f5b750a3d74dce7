/*
 * Table-driven tests for the ERP's text helpers: digit extraction, last-character replacement on
 * UTF-8 text, Firebird date literals, document masks and formatting, the version string, and the
 * development-mode marker file.
 */
#include "frame/routines/text_routines.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "frame/routines/development_mode.h"
#include "frame/routines/document_masks.h"
#include "frame/routines/program_version.h"
#include "qorm_version.h"
#include "support/test_support.h"

namespace qorm::frame::routines {
namespace {

TEST(TextRoutinesTest, SomenteDigitos) {
  EXPECT_EQ(SomenteDigitos("12.345.678/0001-90"), "12345678000190");
  // The superscript two and the letters are dropped, leaving the 11 digits.
  EXPECT_EQ(SomenteDigitos("(11) 9 8765-4321 ramal ²"), "11987654321");
  EXPECT_EQ(SomenteDigitos("abc"), "");
}

TEST(TextRoutinesTest, TrocaUltimoCaractere) {
  struct Case { const char* text; const char* old_c; const char* new_c; bool only_if_old; const char* expected; };
  // The last two cases replace a multibyte last character as a whole, and with an empty text,
  // replacement without so_se_antigo yields just the new character.
  const Case cases[] = {
      {"C:\\Dados\\", "\\", "/", true, "C:\\Dados/"},
      {"C:\\Dados", "\\", "/", true, "C:\\Dados"},
      {"C:\\Dados", "\\", "/", false, "C:\\Dado/"},
      {"", "\\", "/", true, ""},
      {"", "\\", "/", false, "/"},
      {"Ação", "o", "!", true, "Açã!"},
      {"maçã", "ã", "a", true, "maça"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrocaUltimoCaractere(c.text, c.old_c, c.new_c, c.only_if_old), c.expected) << c.text;
  }
}

TEST(TextRoutinesTest, DataSQL) {
  EXPECT_EQ(DataSQL({2026, 12, 14}), "'14.12.2026'");
  EXPECT_EQ(DataSQL({2024, 2, 1}), "'01.02.2024'");
}

TEST(DocumentMasksTest, AplicaMascara) {
  struct Case { const char* mask; const char* value; const char* expected; };
  // The mask stops where the value runs out: "123456" gives "(12)3456" without the trailing "-".
  // Extra characters are dropped. Non-digit characters such as "ãé" still fill "#", and an empty
  // mask yields "".
  const Case cases[] = {
      {"(##)####-####", "123456", "(12)3456"},
      {"(##)####-####", "1234567890", "(12)3456-7890"},
      {"(##)####-####", "123456789012", "(12)3456-7890"},
      {"(##)####-####", "1", "(1"},
      {"(##)####-####", "", ""},
      {"#####-###", "01310100", "01310-100"},
      {"##/##", "ãé", "ãé"},
      {"", "123", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AplicaMascara(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

TEST(DocumentMasksTest, FormataDocto) {
  struct Case { int kind; const char* text; const char* expected; };
  // kDoctoCnpjOuCpf chooses by digit count: 11 digits format as CPF and 14 as CNPJ, while 12
  // digits fill the CNPJ mask only partly. Punctuated input is reformatted, and an unknown kind
  // (7) gives "".
  const Case cases[] = {
      {kDoctoCnpj, "12345678000190", "12.345.678/0001-90"},
      {kDoctoCpf, "123.456.789-01", "123.456.789-01"},
      {kDoctoCnpjOuCpf, "12345678901", "123.456.789-01"},
      {kDoctoCnpjOuCpf, "12345678000190", "12.345.678/0001-90"},
      {kDoctoCnpjOuCpf, "123456789012", "12.345.678/9012"},
      {kDoctoTelefone, "1133334444", "(11)3333-4444"},
      {kDoctoCelular, "11 98765-4321", "(11)98765-4321"},
      {kDoctoCep, "01310-100", "01310-100"},
      {kDoctoChaveAcesso, "35240512345678000190650010000001231000001234",
       "3524-0512-3456-7800-0190-6500-1000-0001-2310-0000-1234"},
      {7, "123", ""},
      {kDoctoCpf, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormataDocto(c.kind, c.text), c.expected) << c.kind << " " << c.text;
}

TEST(ProgramTest, VersaoExeHasFourNumbers) {
  const std::string version = VersaoExe();
  EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << version;
  // rfind at position 0 tests that the version starts with QORM_VERSION_TEXT.
  EXPECT_EQ(version.rfind(QORM_VERSION_TEXT, 0), 0u) << version;
}

TEST(ProgramTest, ModoDesenvolvimento) {
  qorm::testing::TempDir dir;
  const auto marker = dir.path() / "dev.ini";
  // The flag needs the expected key under [Geral]. A missing file, a different key, or the same
  // key in another section all give false.
  EXPECT_FALSE(ModoDesenvolvimento(marker));  // absent
  qorm::testing::WriteFile(marker, "[Geral]\r\nchaveIdent=QRMdv7#k2\r\n");
  EXPECT_TRUE(ModoDesenvolvimento(marker));
  qorm::testing::WriteFile(marker, "[Geral]\r\nchaveIdent=QRMdv7#k3\r\n");
  EXPECT_FALSE(ModoDesenvolvimento(marker));
  qorm::testing::WriteFile(marker, "[Outra]\r\nchaveIdent=QRMdv7#k2\r\n");
  EXPECT_FALSE(ModoDesenvolvimento(marker));
}

}  // namespace
}  // namespace qorm::frame::routines
