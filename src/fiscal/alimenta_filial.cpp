#include "fiscal/alimenta_filial.h"

#include <exception>

#include "fiscal/branch_record_json.h"
#include "platform/text/base64.h"

namespace qorm::fiscal {

namespace {

// The checks, in order; nullptr when the record passes.
const char* ConfereFilial(const TDadosFilial& filial) {
  if (filial.FCod == 0) return kCodigoFilialInvalido;
  if (filial.FUF.empty()) return kUFFilialInvalida;
  if (filial.FCNPJ.empty()) return kCNPJFilialInvalido;
  return nullptr;
}

bool Confere(const std::optional<TDadosFilial>& VDadosFilial, std::string& VMsg) {
  if (!VDadosFilial) return false;
  if (const char* erro = ConfereFilial(*VDadosFilial)) {
    VMsg = erro;
    return false;
  }
  return true;
}

}  // namespace

bool AlimentaFilial(std::string_view VTextoFilial, std::optional<TDadosFilial>& VDadosFilial, std::string& VMsg) {
  VMsg = kErroAlimentaFilial;
  VDadosFilial.reset();
  try {
    VDadosFilial = DecodeBranchRecord(platform::text::Base64Decode(VTextoFilial));
  } catch (const std::exception&) {
    // The events report every decoding failure with the one message set above.
    return false;
  }
  return Confere(VDadosFilial, VMsg);
}

bool AlimentaFilial(const platform::restdw::Param& filial, std::optional<TDadosFilial>& VDadosFilial,
                    std::string& VMsg) {
  // A blob read as text gives the Base64 of its bytes, which is what the routine decodes.
  if (platform::restdw::IsBlobLike(filial.type)) {
    return AlimentaFilial(platform::text::Base64Encode(filial.AsBytes()), VDadosFilial, VMsg);
  }
  return AlimentaFilial(filial.AsString(), VDadosFilial, VMsg);
}

}  // namespace qorm::fiscal
