/*
 * Tests that IniDocument reads like Windows, writes only the line it must change, and keeps the
 * encoding, BOM and line endings across a Parse, Set and Serialize cycle.
 */
#include "platform/ini/ini_document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/text/windows1252.h"

namespace qorm::platform::ini {
namespace {

// Shaped like the ERP's connection file, with the quirks real files carry.
const std::string kConexao =
    "\xEF\xBB\xBF"
    "; gerado pelo GerenciadorZUBA\r\n"
    "[Params]\r\n"
    "  Server =  192.168.0.10  \r\n"
    "\r\n"
    "[outros]\r\n"
    "TipoCon=1\r\n"
    "# comentário\r\n"
    "PathServer=\"C:\\SistemaQORM\\\"\r\n"
    "Vazio=\r\n"
    "sem igual\r\n"
    "[Firebird]\r\n"
    "Porta=3050\r\n"
    "Porta=9999\r\n"
    "[PARAMS]\r\n"
    "Server=segundo\r\n";

TEST(IniDocumentTest, ReadsLikeWindows) {
  const IniDocument doc = IniDocument::Parse(kConexao);
  struct Case { const char* section; const char* key; std::optional<std::string> value; };
  // The "sem igual" line has no "=", so it is not a key. "# comentário" is a comment.
  // "Firebird"/"Server" misses because the search stops at the next header instead of reaching
  // "[PARAMS]".
  const Case cases[] = {
      {"Params", "Server", "192.168.0.10"},   // trimmed; the first of two sections wins
      {"OUTROS", "tipocon", "1"},
      {"Outros", "PathServer", "C:\\SistemaQORM\\"},  // quotes removed
      {"Outros", "Vazio", ""},
      {"Outros", "sem igual", std::nullopt},
      {"Outros", "# comentário", std::nullopt},
      {"Firebird", "Porta", "3050"},          // the first of two keys wins
      {"Firebird", "Server", std::nullopt},
      {"QORMServer", "Porta", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doc.Get(c.section, c.key), c.value) << c.section << "/" << c.key;
  }
  // Every header is listed in file order with its own spelling, so "Params" and "PARAMS" both
  // appear even though only the first is ever read.
  EXPECT_EQ(doc.Sections(), (std::vector<std::string>{"Params", "outros", "Firebird", "PARAMS"}));
  // Only key lines are listed, as written. "Vazio" counts even though its value is empty.
  EXPECT_EQ(doc.Keys("outros"), (std::vector<std::string>{"TipoCon", "PathServer", "Vazio"}));
}

TEST(IniDocumentTest, LongLinesAndLfEndings) {
  const std::string long_value(100000, 'x');
  // This covers LF endings, no final break and a 100000-character value in one input.
  const IniDocument doc = IniDocument::Parse("[A]\nlongo=" + long_value + "\nb=2");
  EXPECT_EQ(doc.Get("a", "LONGO"), long_value);
  EXPECT_EQ(doc.Get("a", "b"), "2");
  // The first LF follows "]" rather than a CR, so the document keeps "\n".
  EXPECT_FALSE(doc.uses_crlf());
}

TEST(IniDocumentTest, InPlaceWritesKeepEveryOtherLine) {
  struct Case { const char* name; const char* section; const char* key; const char* value; std::string expected; };
  // The " ; nota" after x's value is an inline remark. The replace case shows that it is dropped
  // along with the old value.
  const std::string base = "; topo\r\n[A]\r\nx = 1 ; nota\r\n; fim de A\r\n\r\n[B]\r\ny=2\r\n";
  const Case cases[] = {
      {"replace keeps key spelling and spacing", "a", "X", "5",
       "; topo\r\n[A]\r\nx = 5\r\n; fim de A\r\n\r\n[B]\r\ny=2\r\n"},
      {"new key goes after the section's last key", "A", "z", "9",
       "; topo\r\n[A]\r\nx = 1 ; nota\r\nz=9\r\n; fim de A\r\n\r\n[B]\r\ny=2\r\n"},
      {"new section goes at the end", "QORMServer", "Porta", "8050",
       base + "\r\n[QORMServer]\r\nPorta=8050\r\n"},
  };
  for (const auto& c : cases) {
    // Each case parses base again, so one case's Set cannot affect the next.
    IniDocument doc = IniDocument::Parse(base);
    doc.Set(c.section, c.key, c.value);
    EXPECT_EQ(doc.Serialize(), c.expected) << c.name;
  }
}

TEST(IniDocumentTest, KeepsLineEndingsBomAndMissingFinalBreak) {
  IniDocument lf = IniDocument::Parse("[A]\nx=1");
  lf.Set("A", "y", "2");
  // The missing final break of "x=1" is kept after the added line.
  EXPECT_EQ(lf.Serialize(), "[A]\nx=1\ny=2");

  IniDocument bom = IniDocument::Parse(kConexao);
  bom.Set("Params", "Server", "novo");
  const std::string out = bom.Serialize();
  EXPECT_EQ(out.substr(0, 3), "\xEF\xBB\xBF");
  // The spacing before and after "=" stays, while the old value's trailing spaces go with the
  // value.
  EXPECT_NE(out.find("  Server =  novo\r\n"), std::string::npos);
  EXPECT_NE(out.find("# comentário\r\n"), std::string::npos);

  // A default document has no bytes to copy from, so it writes CRLF with a final break.
  IniDocument empty;
  empty.Set("S", "k", "v");
  EXPECT_EQ(empty.Serialize(), "[S]\r\nk=v\r\n");
}

TEST(IniDocumentTest, AnsiFilesStayAnsi) {
  // The lone byte \xE9 is not valid UTF-8, which makes the file ANSI. The test expects it to read
  // as "é".
  IniDocument doc = IniDocument::Parse("[Impressora]\r\nNome=Cozinha Pr\xE9-preparo\r\n");
  EXPECT_TRUE(doc.is_ansi());
  EXPECT_EQ(doc.Get("impressora", "nome"), "Cozinha Pré-preparo");
  doc.Set("Impressora", "Local", "Balcão");
  EXPECT_EQ(doc.Serialize(), "[Impressora]\r\nNome=Cozinha Pr\xE9-preparo\r\nLocal=Balc\xE3o\r\n");
  // "✓" has no Windows-1252 form, so Set throws before it changes any line.
  EXPECT_THROW(doc.Set("Impressora", "Local", "✓"), text::EncodingError);

  // A UTF-8 file with accents stays UTF-8.
  IniDocument utf8 = IniDocument::Parse("[Seção]\nchave=ação\n");
  // The accented UTF-8 bytes are valid UTF-8 beyond ASCII, so the file is not ANSI.
  EXPECT_FALSE(utf8.is_ansi());
  // The section matches across case, including the accented letters.
  EXPECT_EQ(utf8.Get("SEÇÃO", "Chave"), "ação");
  utf8.Set("seção", "outra", "✓");
  // "✓" is accepted because the file is UTF-8, and the LF endings and final break stay.
  EXPECT_EQ(utf8.Serialize(), "[Seção]\nchave=ação\noutra=✓\n");
}

TEST(IniDocumentTest, RejectsWhatALineCannotHold) {
  IniDocument doc;
  // Each call breaks one Validate rule in turn: an empty section, a "]" in the section, an "=" in
  // the key, a comment mark at the start of the key, and a line break in the value.
  EXPECT_THROW(doc.Set("", "k", "v"), std::invalid_argument);
  EXPECT_THROW(doc.Set("a]b", "k", "v"), std::invalid_argument);
  EXPECT_THROW(doc.Set("s", "a=b", "v"), std::invalid_argument);
  EXPECT_THROW(doc.Set("s", ";k", "v"), std::invalid_argument);
  EXPECT_THROW(doc.Set("s", "k", "linha\r\noutra"), std::invalid_argument);
}

}  // namespace
}  // namespace qorm::platform::ini
