#pragma once
// TDadosFilial: the branch record that the app sends with the sale, pre-sale and consignment
// events. The request that decodes it owns it; nothing of it lives in process-wide state.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/date_time.h"

namespace qorm::fiscal {

// Enumerations of the branch record, members in the app's order (ordinal 0 first). On the wire
// they travel by member name.
enum class TTipPessoa { tipPF, tipPJ, tipNull };
enum class TTipoVincVendedor { tpvOperador, tpvCliente };
enum class TSitLimiteDFe { tsldAbaixo, tsldIdentObrig, tsldExcedido };
enum class TServerWhatsApp { tsWhatsGW, tsWNenhum };
enum class tWSUpXML { tWSSieg, tWSNenhum };
// The fiscal component's TEF kinds; the server only asks whether it is gpNenhum.
// gpOutroTEF stands for a kind name this list does not know (a newer component): it is a TEF,
// and a sale must not be refused over a name the server never uses.
enum class TACBrTEFDTipo {
  gpNenhum, gpTefDial, gpTefDisc, gpHiperTef, gpCliSiTef, gpTefGpu, gpVeSPague, gpBanese,
  gpTefAuttar, gpGoodCard, gpFoxWin, gpCliDTEF, gpPetroCard, gpCrediShop, gpTicketCar,
  gpConvCard, gpCappta, gpPayGo, gpPayGoWeb, gpTefDirecao, gpOutroTEF,
};
// Tax regime of the issuer (CRT 1, 2, 3).
enum class TpcnCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };

class TDadosFilial {
 public:
  std::string FCNPJ;  // CNPJ, or CPF for a branch that is a person
  std::string FNome;
  std::string FFanta;
  std::string FEmail;
  std::string FCidade;
  std::string FNomeCurto;
  std::string FUF;
  std::string FIE;
  std::string FInaptaEmitNF;
  std::string FErroCert;
  std::string FErroSchema;
  std::string FImprNoTickNormal;
  std::string FPathAdic;
  std::string FDiasParcelam;
  std::string FSerieNFe;
  std::string FSerieNFCe;
  std::string FSerieNFSe;
  std::string FSerieMDFe;
  std::string FSerieCTe;
  std::string FCNPJContab;  // the accountant authorised to download the NFC-e XML
  std::string FID_UpXML;
  std::string FToken_UpXML;
  std::string FDadosProcon;
  std::string FTokenAPIWhatsApp;
  std::string FWhatsApp;
  std::string FMerchantId;
  std::string FMerchantPwd;
  std::string FAdicFilialCNPJParaArquivos;
  int16_t FCod = 0;  // FILIAL
  int16_t FQtdeOper = 0;
  int16_t FTipoPgtoCom = 0;
  int16_t FTipoPgtoTxServ = 0;
  int16_t FCampoPesqRap = 0;
  int16_t FTipoContrEstoq = 0;
  int16_t FUFCod = 0;  // IBGE code of the state (cUF)
  int16_t FNFCeContOffAuto = 0;
  bool FEmProd = false;
  bool FTabIBPTOK = false;
  bool FContrLimite = false;
  bool FVenPrazoSemCPF = false;
  bool FVendeItem2X = false;
  bool FUsaBalRetag = false;
  bool FImprTimbre = false;
  bool FFormatTdMai = false;
  bool FFormatMaiMin = false;
  bool FAutEspExigCartao = false;
  bool FPodePOS = false;
  bool FMudaPrAoMudarTabVen = false;
  bool FNFCeInfPisCofins = false;
  bool FNFCeComEnder = false;
  bool FDescICMSDeson = false;
  bool FDescICMS_BC_PIS_COFINS = false;
  bool FEhMEI = false;
  TTipPessoa FTipo = TTipPessoa::tipPF;
  int32_t FCliBalc = 0;
  int32_t FDiasPreVenda = 0;
  int32_t FDecMoedaCusto = 0;
  int32_t FDecMoedaVenda = 0;
  int32_t FDecEstoq = 0;
  int32_t FIBGE = 0;     // IBGE code of the municipality (cMunFG)
  int32_t FAmbNFCe = 0;  // 1 production, 2 homologation
  // Expiry of the digital certificate; zero (1899-12-30) until the certificate set-up writes it.
  // A value decoded from the app is held in UTC, as the app sends it.
  platform::text::DateTime FVctoCert;
  tWSUpXML FServerUpXML = tWSUpXML::tWSSieg;
  TServerWhatsApp FServerWhatsApp = TServerWhatsApp::tsWhatsGW;
  TACBrTEFDTipo FTipoTEF = TACBrTEFDTipo::gpNenhum;
  TpcnCRT FCRT = TpcnCRT::crtSimplesNacional;
  TTipoVincVendedor FTpVincVend = TTipoVincVendedor::tpvOperador;

  // "SIEG" in any case gives tWSSieg, anything else tWSNenhum.
  void StrToTipoServerUPXML(std::string_view texto);
  // "Sieg" for tWSSieg, "" for tWSNenhum.
  static std::string TipoServerUPXMLToStr(tWSUpXML tipo);
};

}  // namespace qorm::fiscal
