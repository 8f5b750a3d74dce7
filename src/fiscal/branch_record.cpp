/*
 * Maps FServerUpXML to and from text; reading "sieg" and then writing gives "Sieg", and any other
 * text comes back as an empty string.
 */
#include "fiscal/branch_record.h"

#include "platform/text/ascii_case.h"

namespace qorm::fiscal {

void TDadosFilial::StrToTipoServerUPXML(std::string_view texto) {
  FServerUpXML = platform::text::EqualsIgnoreCase(texto, "SIEG") ? tWSUpXML::tWSSieg : tWSUpXML::tWSNenhum;
}

std::string TDadosFilial::TipoServerUPXMLToStr(tWSUpXML tipo) {
  return tipo == tWSUpXML::tWSSieg ? "Sieg" : "";
}

}  // namespace qorm::fiscal
