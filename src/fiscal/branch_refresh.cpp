#include "fiscal/branch_refresh.h"

#include <exception>
#include <string_view>

namespace qorm::fiscal {

namespace {

namespace ds = platform::dataset;

constexpr std::string_view kSelectContabilista = "SELECT CPF, CNPJ FROM CONTABILISTA WHERE FILIAL = :FILIAL";
constexpr std::string_view kSelectDadosFiscais =
    "SELECT NFCE_AMBIENTE, SERIE_NFCE FROM DADOS_FISCAIS WHERE FILIAL = :FILIAL";
constexpr std::string_view kSelectDiversos = "SELECT UF, CPF, CNPJ FROM DIVERSOS WHERE FILIAL = :FILIAL";

// The first row's value, or NULL without a row (as the fields of an empty query read).
const ds::Value& Campo(const ds::Dataset& rows, std::string_view field) {
  static const ds::Value kNulo;
  return rows.RowCount() == 0 ? kNulo : rows.Get(0, field);
}

}  // namespace

void RefreshForEmission(frame::TServerMethodDM& dm, TDadosFilial& filial) {
  const platform::firebird::Params filial_param = {{"FILIAL", ds::Value(int64_t{filial.FCod})}};

  filial.FCNPJContab.clear();
  try {
    ds::Dataset contab = dm.Query(kSelectContabilista, filial_param);
    if (contab.RowCount() > 0) {
      std::string cnpj = ds::AsString(contab.Get(0, "CNPJ"));
      filial.FCNPJContab = !cnpj.empty() ? cnpj : ds::AsString(contab.Get(0, "CPF"));
    }
  } catch (const std::exception&) {
    // Without the accountant the NFC-e simply authorises no one to download it; the error was
    // already logged by the module.
    filial.FCNPJContab.clear();
  }

  ds::Dataset fiscais = dm.Query(kSelectDadosFiscais, filial_param);
  filial.FSerieNFCe = ds::AsString(Campo(fiscais, "SERIE_NFCE"));
  filial.FAmbNFCe = static_cast<int32_t>(ds::AsInteger(Campo(fiscais, "NFCE_AMBIENTE")));

  ds::Dataset diversos = dm.Query(kSelectDiversos, filial_param);
  filial.FUF = ds::AsString(Campo(diversos, "UF"));
  // A branch has either a CNPJ or a CPF filled.
  filial.FCNPJ = ds::AsString(Campo(diversos, "CNPJ")) + ds::AsString(Campo(diversos, "CPF"));
}

}  // namespace qorm::fiscal
