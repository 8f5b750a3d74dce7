/*
 * Lays a document's digits into a display mask. FormataDocto keeps only the digits, MaskOf picks
 * the mask from the kind (and, for kDoctoCnpjOuCpf, from the digit count), and AplicaMascara
 * places them. For example, CEP digits 01310100 become 01310-100.
 */
#include "frame/routines/document_masks.h"

#include "frame/routines/text_routines.h"
#include "platform/text/utf8.h"

namespace qorm::frame::routines {
namespace {

constexpr std::string_view kMascaraCnpj = "##.###.###/####-##";
constexpr std::string_view kMascaraCpf = "###.###.###-##";

std::string_view MaskOf(int tipo, size_t digits) {
  switch (tipo) {
    case kDoctoCnpj: return kMascaraCnpj;
    case kDoctoCpf: return kMascaraCpf;
    // 11 digits or fewer take the CPF mask, so a 14-digit CNPJ gets the CNPJ mask.
    case kDoctoCnpjOuCpf: return digits > 11 ? kMascaraCnpj : kMascaraCpf;
    case kDoctoTelefone: return "(##)####-####";
    case kDoctoCelular: return "(##)#####-####";
    case kDoctoCep: return "#####-###";
    case kDoctoChaveAcesso: return "####-####-####-####-####-####-####-####-####-####-####";
    default: return "";
  }
}

}  // namespace

std::string AplicaMascara(std::string_view mascara, std::string_view valor) {
  std::string out;
  size_t value_pos = 0;
  for (size_t mask_pos = 0; mask_pos < mascara.size() && value_pos < valor.size();) {
    const size_t start = mask_pos;
    // Mask and value advance by whole UTF-8 code points, so a multi-byte character is copied
    // intact. The loop ends when either runs out, so four CEP digits give 0131 with no hyphen.
    const char32_t c = platform::text::NextCodePoint(mascara, mask_pos);
    if (c == '#') {
      const size_t value_start = value_pos;
      platform::text::NextCodePoint(valor, value_pos);
      out.append(valor.substr(value_start, value_pos - value_start));
    } else {
      out.append(mascara.substr(start, mask_pos - start));
    }
  }
  return out;
}

std::string FormataDocto(int tipo, std::string_view texto) {
  const std::string digits = SomenteDigitos(texto);
  return AplicaMascara(MaskOf(tipo, digits.size()), digits);
}

}  // namespace qorm::frame::routines
