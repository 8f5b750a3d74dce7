#pragma once
// AlimentaFilial: decodes the "filial" parameter of the sale, pre-sale and consignment events
// into the request's branch record and checks code, UF and CNPJ.

#include <optional>
#include <string>
#include <string_view>

#include "fiscal/branch_record.h"
#include "platform/restdw/params.h"

namespace qorm::fiscal {

inline constexpr const char* kErroAlimentaFilial = "Erro não definido no alimenta filial.";
inline constexpr const char* kCodigoFilialInvalido = "Código da filial inválido.";
inline constexpr const char* kUFFilialInvalida = "UF da filial inválida.";
inline constexpr const char* kCNPJFilialInvalido = "CNPJ da filial inválido.";

// `VTextoFilial` is the parameter's text: the Base64 form of the record's UTF-8 JSON. Any record
// left in `VDadosFilial` is dropped first. Returns false with `VMsg` set to the first failed
// check's message, or to kErroAlimentaFilial when the text does not decode to a record (then
// `VDadosFilial` stays empty). On true `VMsg` still holds kErroAlimentaFilial: the caller clears
// it, as the sale events do with VMsgErroApply.
bool AlimentaFilial(std::string_view VTextoFilial, std::optional<TDadosFilial>& VDadosFilial, std::string& VMsg);

// The same for the request's "filial" parameter: a blob's bytes are the JSON itself (its text
// form on the wire is their Base64); a text parameter holds the Base64 form.
bool AlimentaFilial(const platform::restdw::Param& filial, std::optional<TDadosFilial>& VDadosFilial,
                    std::string& VMsg);

}  // namespace qorm::fiscal
