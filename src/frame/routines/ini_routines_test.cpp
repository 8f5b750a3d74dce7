/*
 * Tests the ini routines on a Windows-style file with CRLF line ends, which SetUp writes fresh
 * into a temporary folder for each test. The cases cover section and key names in any case,
 * defaults for missing files, keys and non-numeric text, and the integer forms and range. They
 * also cover reading booleans, writes that keep the existing lines, creating nested folders, and
 * the MsgErro report when a write is impossible.
 */
#include "frame/routines/ini_routines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/routines/message_boxes.h"
#include "support/test_support.h"

namespace qorm::frame::routines {
namespace {

using qorm::testing::ReadFile;
using qorm::testing::TempDir;
using qorm::testing::WriteFile;

class IniRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_.path() / "Conexao.ini";
    WriteFile(file_,
              "[Params]\r\nServer=10.0.0.5\r\n[Firebird]\r\nPorta=3050\r\n[Testes]\r\n"
              "Negativo=-5\r\nTexto=abc\r\nHex=$1F\r\nHex2=0x10\r\nMais=+7\r\nGrande=2147483648\r\n"
              "Vazio=\r\nZero=0\r\nUm=1\r\nDois=2\r\n");
  }
  TempDir dir_;
  std::filesystem::path file_;
};

TEST_F(IniRoutinesTest, LeIniString) {
  EXPECT_EQ(LeIniString(file_, "params", "SERVER", "127.0.0.1"), "10.0.0.5");
  EXPECT_EQ(LeIniString(file_, "Params", "Outro", "127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(LeIniString(dir_.path() / "nao_existe.ini", "Params", "Server", "127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(LeIniString(file_, "Testes", "Vazio", "x"), "");  // present but empty is not absent
}

TEST_F(IniRoutinesTest, LeIniInteiro) {
  struct Case { const char* key; int padrao; bool negatives; int expected; };
  // Each row gives the key, the default, whether negatives are allowed and the expected result.
  // "Grande" is one past the 32-bit range and falls back to its default 1.
  const Case cases[] = {
      {"Negativo", 9, false, 0},   {"Negativo", 9, true, -5},   {"Texto", 9, true, 9},
      {"Hex", 0, true, 31},        {"Hex2", 0, true, 16},       {"Mais", 0, true, 7},
      {"Grande", 1, true, 1},      {"Vazio", 4, true, 4},       {"Ausente", 8050, true, 8050},
      {"Ausente", -3, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeIniInteiro(file_, "Testes", c.key, c.padrao, c.negatives), c.expected) << c.key;
  }
  // Section and key match here despite a different case, and the file's CRLF line ends do not
  // reach the number.
  EXPECT_EQ(LeIniInteiro(file_, "FIREBIRD", "porta", 0, false), 3050);
}

TEST_F(IniRoutinesTest, LeIniBool) {
  EXPECT_FALSE(LeIniBool(file_, "Testes", "Zero", true));
  EXPECT_TRUE(LeIniBool(file_, "Testes", "Um", false));
  EXPECT_TRUE(LeIniBool(file_, "Testes", "Dois", false));
  EXPECT_TRUE(LeIniBool(file_, "Testes", "Negativo", false));
  // "Texto" is not a number, so the default true comes back.
  EXPECT_TRUE(LeIniBool(file_, "Testes", "Texto", true));
  EXPECT_FALSE(LeIniBool(file_, "Testes", "Ausente", false));
}

TEST_F(IniRoutinesTest, GravaIniInteiroWritesInPlace) {
  GravaIniInteiro(file_, "firebird", "porta", 3051);
  GravaIniInteiro(file_, "QORMServer", "Porta", 8060);
  EXPECT_EQ(LeIniInteiro(file_, "Firebird", "Porta", 0, false), 3051);
  EXPECT_EQ(LeIniInteiro(file_, "QORMServer", "Porta", 0, false), 8060);
  const std::string text = ReadFile(file_);
  // rfind with position 0 only matches at the start of the text. This checks that the opening
  // lines are unchanged apart from the new port, and that the new section was not placed before
  // them.
  EXPECT_EQ(text.rfind("[Params]\r\nServer=10.0.0.5\r\n[Firebird]\r\nPorta=3051\r\n", 0), 0u);

  const auto nested = dir_.path() / "a" / "b" / "Novo.ini";
  // Two missing folder levels must be created for this write to succeed, and -1 must come back
  // because negatives are allowed.
  GravaIniInteiro(nested, "S", "K", -1);
  EXPECT_EQ(LeIniInteiro(nested, "S", "K", 0, true), -1);
}

TEST_F(IniRoutinesTest, GravaIniInteiroReportsFailureWithMsgErro) {
  std::vector<std::string> shown;
  // The handler records each message instead of showing it, and checks that it is an error box
  // with the expected title.
  SetMessageBoxHandler([&](MessageBoxKind kind, std::string_view title, std::string_view text) {
    EXPECT_EQ(kind, MessageBoxKind::kErro);
    EXPECT_EQ(title, "Houve um erro");
    shown.emplace_back(text);
    return false;
  });
  WriteFile(dir_.path() / "arquivo", "x");
  // A folder cannot be made where a file already exists, so this write has to fail.
  const auto impossible = dir_.path() / "arquivo" / "dentro.ini";  // a file where a folder must be
  GravaIniInteiro(impossible, "S", "K", 1);
  // Reset so that later tests do not call a handler that refers to this test's local vector.
  SetMessageBoxHandler(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  const std::string prefix = "O sistema não conseguiu gravar no arquivo " + impossible.string() +
                             ". Ou esse caminho não existe ou então seu Windows não permitiu a "
                             "gravação. Solicite ao seu técnico para analisar o que ocorre. O erro gerado: ";
  EXPECT_EQ(shown[0].rfind(prefix, 0), 0u) << shown[0];
  // The text from the failing write must follow the fixed prefix.
  EXPECT_GT(shown[0].size(), prefix.size());
}

}  // namespace
}  // namespace qorm::frame::routines
