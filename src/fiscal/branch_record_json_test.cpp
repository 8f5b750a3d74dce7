/*
 * Tests the branch record's JSON form and its XML upload service names. Cases cover name matching
 * with and without the F, a full encode and decode round trip, enumeration names, certificate
 * expiry parsing with offsets, and the inputs that give no record or throw.
 */
#include "fiscal/branch_record_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qorm::fiscal {
namespace {

using platform::text::Date;
using platform::text::DateTime;
using platform::text::Time;

// Turns a no-record result into a logic_error so each case can read fields directly.
TDadosFilial Decode(const std::string& json) {
  std::optional<TDadosFilial> filial = DecodeBranchRecord(json);
  if (!filial) throw std::logic_error("no record from " + json);
  return *filial;
}

TEST(BranchRecordJsonTest, MemberNamesMatchWithoutCaseWithOrWithoutTheF) {
  struct Case { std::string json; std::function<std::string(const TDadosFilial&)> field; std::string expected; };
  auto cod = [](const TDadosFilial& f) { return std::to_string(f.FCod); };
  auto cnpj = [](const TDadosFilial& f) { return f.FCNPJ; };
  auto serie = [](const TDadosFilial& f) { return f.FSerieNFCe; };
  auto id_up = [](const TDadosFilial& f) { return f.FID_UpXML; };
  auto fanta = [](const TDadosFilial& f) { return f.FFanta; };
  auto contab = [](const TDadosFilial& f) { return f.FCNPJContab; };
  // cNPJContab must fill only FCNPJContab and leave FCNPJ empty, since lookup is by the whole
  // name.
  const std::vector<Case> cases = {
      {R"({"cod": 7})", cod, "7"},           {R"({"COD": 7})", cod, "7"},
      {R"({"Cod": 7})", cod, "7"},           {R"({"FCod": 7})", cod, "7"},
      {R"({"fcod": 7})", cod, "7"},          {R"({"cNPJ": "1"})", cnpj, "1"},
      {R"({"CNPJ": "1"})", cnpj, "1"},       {R"({"FCNPJ": "1"})", cnpj, "1"},
      {R"({"serieNFCe": "2"})", serie, "2"}, {R"({"SERIENFCE": "2"})", serie, "2"},
      {R"({"iD_UpXML": "x"})", id_up, "x"},  {R"({"id_upxml": "x"})", id_up, "x"},
      // Fields whose name after the F begins with an F again.
      {R"({"fanta": "Loja"})", fanta, "Loja"}, {R"({"FFanta": "Loja"})", fanta, "Loja"},
      // A similar name is another field, not a prefix match.
      {R"({"cNPJContab": "9"})", cnpj, ""},  {R"({"cNPJContab": "9"})", contab, "9"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.field(Decode(c.json)), c.expected) << c.json;
}

// Sets every field away from its default, so the round trip at the end shows that each one is
// written and read back.
TEST(BranchRecordJsonTest, WritesTheAppsNamesAndReadsEveryFieldBack) {
  TDadosFilial f;
  f.FCNPJ = "12345678000195"; f.FNome = "Mercearia Boa Esperança"; f.FFanta = "Empório"; f.FEmail = "a@b.c";
  f.FCidade = "São Paulo"; f.FNomeCurto = "Boa"; f.FUF = "SP"; f.FIE = "110042490114"; f.FInaptaEmitNF = "N";
  f.FErroCert = "e1"; f.FErroSchema = "e2"; f.FImprNoTickNormal = "i"; f.FPathAdic = "p"; f.FDiasParcelam = "30/60";
  f.FSerieNFe = "1"; f.FSerieNFCe = "2"; f.FSerieNFSe = "3"; f.FSerieMDFe = "4"; f.FSerieCTe = "5";
  f.FCNPJContab = "98765432000198"; f.FID_UpXML = "id"; f.FToken_UpXML = "tok"; f.FDadosProcon = "PROCON";
  f.FTokenAPIWhatsApp = "w1"; f.FWhatsApp = "w2"; f.FMerchantId = "m1"; f.FMerchantPwd = "m2";
  f.FAdicFilialCNPJParaArquivos = "S";
  f.FCod = 2; f.FQtdeOper = 3; f.FTipoPgtoCom = 4; f.FTipoPgtoTxServ = 5; f.FCampoPesqRap = 6;
  // -1 checks that a negative int16_t value survives the round trip.
  f.FTipoContrEstoq = 7; f.FUFCod = 35; f.FNFCeContOffAuto = -1;
  f.FEmProd = f.FTabIBPTOK = f.FContrLimite = f.FVenPrazoSemCPF = f.FVendeItem2X = f.FUsaBalRetag = true;
  f.FImprTimbre = f.FFormatTdMai = f.FFormatMaiMin = f.FAutEspExigCartao = f.FPodePOS = true;
  f.FMudaPrAoMudarTabVen = f.FNFCeInfPisCofins = f.FNFCeComEnder = f.FDescICMSDeson = true;
  f.FDescICMS_BC_PIS_COFINS = f.FEhMEI = true;
  f.FTipo = TTipPessoa::tipPJ;
  f.FCliBalc = 1; f.FDiasPreVenda = 3; f.FDecMoedaCusto = 4; f.FDecMoedaVenda = 2; f.FDecEstoq = 3;
  f.FIBGE = 3550308; f.FAmbNFCe = 2;
  // A fraction of 1230 is in ten-thousandths of a second and prints as .123 below.
  f.FVctoCert = DateTime{Date{2026, 1, 31}, Time{23, 59, 58, 1230}};
  f.FServerUpXML = tWSUpXML::tWSNenhum; f.FServerWhatsApp = TServerWhatsApp::tsWNenhum;
  f.FTipoTEF = TACBrTEFDTipo::gpPayGoWeb; f.FCRT = TpcnCRT::crtRegimeNormal;
  f.FTpVincVend = TTipoVincVendedor::tpvCliente;

  std::string json = EncodeBranchRecord(f);
  nlohmann::json doc = nlohmann::json::parse(json);
  EXPECT_EQ(doc["cNPJ"], "12345678000195");
  EXPECT_EQ(doc["serieNFCe"], "2");
  EXPECT_EQ(doc["iD_UpXML"], "id");
  EXPECT_EQ(doc["cod"], 2);
  EXPECT_EQ(doc["nFCeInfPisCofins"], true);
  EXPECT_EQ(doc["tipo"], "tipPJ");
  EXPECT_EQ(doc["cRT"], "crtRegimeNormal");
  EXPECT_EQ(doc["tipoTEF"], "gpPayGoWeb");
  EXPECT_EQ(doc["vctoCert"], "2026-01-31T23:59:58.123Z");
  // Compares the position of the first quote with that of "cNPJ", so cNPJ must be the document's
  // first member.
  EXPECT_EQ(json.find("\"cNPJ\""), json.find('"'));  // first member: fields in declared order

  // Decoding the encoder's output and encoding it again must give the same text byte for byte.
  EXPECT_EQ(EncodeBranchRecord(Decode(json)), json);
  // An empty object leaves every field at its initializer.
  EXPECT_EQ(EncodeBranchRecord(Decode("{}")), EncodeBranchRecord(TDadosFilial{}));
}

TEST(BranchRecordJsonTest, EnumerationsTravelByMemberName) {
  // Absent enumeration members keep the defaults from TDadosFilial, including tWSSieg for the XML
  // service.
  TDadosFilial absent = Decode("{}");
  EXPECT_EQ(absent.FTipo, TTipPessoa::tipPF);
  EXPECT_EQ(absent.FServerUpXML, tWSUpXML::tWSSieg);
  EXPECT_EQ(absent.FTipoTEF, TACBrTEFDTipo::gpNenhum);
  EXPECT_EQ(absent.FCRT, TpcnCRT::crtSimplesNacional);

  // The all-caps cRT value shows that enumeration names match without regard to case.
  TDadosFilial f = Decode(R"({"tipo": "tipNull", "cRT": "CRTSIMPLESEXCESSORECEITA", "tipoTEF": "gpCliSiTef",
                              "serverUpXML": "tWSNenhum", "serverWhatsApp": "tsWNenhum", "tpVincVend": "tpvCliente"})");
  EXPECT_EQ(f.FTipo, TTipPessoa::tipNull);
  EXPECT_EQ(f.FCRT, TpcnCRT::crtSimplesExcessoReceita);
  EXPECT_EQ(f.FTipoTEF, TACBrTEFDTipo::gpCliSiTef);
  // A TEF kind of a newer component is some TEF, not a reason to refuse the record.
  EXPECT_EQ(Decode(R"({"tipoTEF": "gpTefNovoQualquer"})").FTipoTEF, TACBrTEFDTipo::gpOutroTEF);
  EXPECT_EQ(f.FServerUpXML, tWSUpXML::tWSNenhum);
  EXPECT_EQ(f.FServerWhatsApp, TServerWhatsApp::tsWNenhum);
  EXPECT_EQ(f.FTpVincVend, TTipoVincVendedor::tpvCliente);
}

TEST(BranchRecordJsonTest, CertificateExpiryIsAnIsoDateTimeInUtc) {
  struct Case { const char* text; DateTime expected; };
  // Offsets are folded into UTC: 21:30 at -03:00 moves to the next day at 00:30, and 01:00 at
  // +0200 moves back into the previous year. ".5" is 5000 ten-thousandths, and an empty text is
  // the zero DateTime.
  const Case cases[] = {
      {"2025-03-31T23:59:59.000Z", {{2025, 3, 31}, {23, 59, 59, 0}}},
      {"2025-03-31T21:30:00-03:00", {{2025, 4, 1}, {0, 30, 0, 0}}},
      {"2025-01-01T01:00:00+0200", {{2024, 12, 31}, {23, 0, 0, 0}}},
      {"2025-03-31T10:20:30.5Z", {{2025, 3, 31}, {10, 20, 30, 5000}}},
      {"2025-03-31T10:20", {{2025, 3, 31}, {10, 20, 0, 0}}},
      {"2025-03-31", {{2025, 3, 31}, {0, 0, 0, 0}}},
      {"", DateTime{}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(std::string(R"({"vctoCert": ")") + c.text + "\"}").FVctoCert, c.expected) << c.text;
  }
  // These are rejected for the wrong layout, an impossible day, an hour of 24, trailing text and a
  // one-digit month.
  for (const char* bad : {"31/03/2025", "2025-02-30T00:00:00Z", "2025-03-31T24:00:00Z", "2025-03-31T10:20:30X",
                          "2025-3-31"}) {
    EXPECT_THROW(ParseIsoDateTimeUtc(bad), BranchRecordJsonError) << bad;
  }
}

TEST(BranchRecordJsonTest, WhatIsNotARecord) {
  EXPECT_FALSE(DecodeBranchRecord("").has_value());
  EXPECT_FALSE(DecodeBranchRecord("null").has_value());
  // cod still decodes to 3, although the array under naoExiste would fail any field's reader.
  EXPECT_EQ(Decode(R"({"naoExiste": [1], "cod": 3, "uF": null})").FCod, 3);  // unknown and null members ignored

  // The message for a non-object is checked word for word.
  try {
    DecodeBranchRecord("[1, 2]");
    FAIL() << "an array decoded";
  } catch (const BranchRecordJsonError& e) {
    EXPECT_STREQ(e.what(), "The input value is not a valid Object");
  }
  // In order: two non-objects, broken JSON, a string for a number, 40000 past int16_t, a fraction,
  // 3000000000 past int32_t, a string for a Boolean, a number for a text, an unknown enum name, a
  // number for an enum name, and an unparsable date.
  for (const char* bad : {"\"texto\"", "12", "{", R"({"cod": "7"})", R"({"cod": 40000})", R"({"cod": 1.5})",
                          R"({"iBGE": 3000000000})", R"({"nFCeInfPisCofins": "S"})", R"({"uF": 35})",
                          R"({"tipo": "tipXX"})", R"({"tipo": 1})", R"({"vctoCert": "ontem"})"}) {
    EXPECT_THROW(DecodeBranchRecord(bad), BranchRecordJsonError) << bad;
  }
}

TEST(BranchRecordTest, XmlStorageServiceByName) {
  TDadosFilial f;
  for (const char* sieg : {"sieg", "Sieg", "SIEG"}) {
    // Reset before each call so the check shows that the call itself sets tWSSieg.
    f.FServerUpXML = tWSUpXML::tWSNenhum;
    f.StrToTipoServerUPXML(sieg);
    EXPECT_EQ(f.FServerUpXML, tWSUpXML::tWSSieg) << sieg;
  }
  // The whole text is compared without case, so a trailing space gives tWSNenhum.
  for (const char* other : {"", "Sieg ", "Outro"}) {
    f.StrToTipoServerUPXML(other);
    EXPECT_EQ(f.FServerUpXML, tWSUpXML::tWSNenhum) << other;
  }
  EXPECT_EQ(TDadosFilial::TipoServerUPXMLToStr(tWSUpXML::tWSSieg), "Sieg");
  EXPECT_EQ(TDadosFilial::TipoServerUPXMLToStr(tWSUpXML::tWSNenhum), "");
}

}  // namespace
}  // namespace qorm::fiscal
